// Who holds a texture's pixels: a picture still as its file decodes it gives its CPU copy
// back once the GPU has it and decodes the same bytes again when read; pixels made or
// changed by code are the only copy and stay. Past the GPU budget, textures left undrawn
// give their GPU copies back and draw the same when they come back. Read-backs land the
// same in every format, whatever part of the frame they take.
#include "RenderFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Gpu.h"
#include "engine/render/Primitives.h"

namespace {

using namespace engine;
using test::Near;

constexpr Color kMagenta{1, 0, 1, 1};

// A 3 x 2 picture with a different colour in each pixel, as a file's bytes.
std::shared_ptr<const std::string> PictureFile() {
    // SetPixels takes the bottom row first, so red, green and blue form the bottom row and white,
    // black and yellow the top one. The frame test below relies on this order.
    Texture2D t(3, 2, TextureFormat::RGBA32, false);
    t.SetPixels(std::vector<Color>{Colors::red, Colors::green, Colors::blue, Colors::white,
                                   Colors::black, Color(1, 1, 0, 1)});
    const auto png = t.EncodeToPNG();
    return std::make_shared<const std::string>(png.begin(), png.end());
}

// The bytes go through a texture of their own, so the tests compare with what the decoder yields
// and not with the colours the file was made from.
std::vector<std::uint8_t> DecodedNow(const std::string& bytes) {
    Texture2D t(1, 1);
    EXPECT_TRUE(t.LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    return t.GetRawTextureData();
}

TEST(PixelOwnership, OnlyPixelsStillAsTheirFileDecodesThemAreGivenBack) {
    const auto file = PictureFile();
    const std::vector<std::uint8_t> decoded = DecodedNow(*file);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and get the file as
        // an argument.
        std::unique_ptr<Texture2D> (*make)(std::shared_ptr<const std::string>);
        bool released;
    };
    const Case cases[] = {
        {"from a file, read once",
         [](std::shared_ptr<const std::string> f) {
             auto t = std::make_unique<Texture2D>(1, 1);
             t->LoadImageDeferred(f);
             // Reading forces the decode, so this case has decoded pixels to give back and not
             // just a pending file.
             t->GetRawTextureData();
             return t;
         },
         true},
        {"a copy of a picture from a file",
         [](std::shared_ptr<const std::string> f) {
             // The original dies when the lambda returns, so the copy must be able to decode the
             // file again without it.
             Texture2D original(1, 1);
             original.LoadImageDeferred(f);
             return std::make_unique<Texture2D>(original);
         },
         true},
        {"from a file, one pixel set",
         [](std::shared_ptr<const std::string> f) {
             auto t = std::make_unique<Texture2D>(1, 1);
             t->LoadImageDeferred(f);
             // The file has red here. Decoding it again would lose the magenta, so these pixels
             // may not be given back.
             t->SetPixel(0, 0, kMagenta);
             return t;
         },
         false},
        {"from a file, resized",
         [](std::shared_ptr<const std::string> f) {
             auto t = std::make_unique<Texture2D>(1, 1);
             t->LoadImageDeferred(f);
             t->Resize(6, 4);
             return t;
         },
         false},
        {"from a file, then loaded from bytes",
         [](std::shared_ptr<const std::string> f) {
             auto t = std::make_unique<Texture2D>(1, 1);
             t->LoadImageDeferred(f);
             // The bytes are the very same, yet the pixels stay: what counts is that the last load
             // was not a deferred one, not whether the contents match the file.
             t->LoadImage({reinterpret_cast<const std::uint8_t*>(f->data()), f->size()});
             return t;
         },
         false},
        {"made by code",
         [](std::shared_ptr<const std::string>) { return std::make_unique<Texture2D>(3, 2); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Texture2D> t = c.make(file);
        // Kept by value for the comparison after the release. The version is taken only after this
        // read, so whatever the first decode does cannot blur the check that the release leaves
        // the version alone.
        const std::vector<std::uint8_t> before = t->GetRawTextureData();
        const std::uint64_t version = t->version();
        EXPECT_EQ(t->ReleasePixels(), c.released);
        EXPECT_EQ(t->pixelsDeferred(), c.released);
        EXPECT_EQ(t->version(), version) << "giving pixels back is no change to upload";
        // For a released texture this read decodes the file a second time; for the others it
        // returns the pixels that never left.
        EXPECT_EQ(t->GetRawTextureData(), before) << "read again, the pixels are the same";
        if (c.released) {
            // Compared only for released cases, since an edited, resized or code-made picture need
            // not match the file.
            EXPECT_EQ(before, decoded);
        }
    }
}

// With an orthographic size of 1 the view is 2 units high, so the fixture's 120 rows give 60
// pixels a unit and x = 0 falls on column 80. A quad at -0.5 is centred on column 50 and spans 20
// to 80.
class PixelOwnershipFrameTest : public test::RenderTest {
protected:
    // A unit quad showing `texture` at x (world units); one unit is 60 pixels.
    void Show(std::shared_ptr<Texture2D> texture, float x) {
        auto material = MakeMaterial("UnlitTransparent", Colors::white);
        material->SetMainTexture(std::move(texture));
        GameObject* go = Primitives::CreateObject("Picture", Primitives::Quad(1), material);
        go->transform()->SetPosition({x, 0, 0});
    }
};

TEST_F(PixelOwnershipFrameTest, APictureDrawnFromItsFileKeepsOnlyTheGpuCopyAndDrawsTheSame) {
    Camera* c = AddCamera({0, 0, -5});
    c->orthographic = true;
    c->orthographicSize = 1;
    auto picture = std::make_shared<Texture2D>(1, 1);
    ASSERT_TRUE(picture->LoadImageDeferred(PictureFile()));
    // Point filtering makes each texel a flat block, so the samples below do not pick up a share
    // of the neighbouring texels.
    picture->SetFilterMode(FilterMode::Point);
    auto edited = std::make_shared<Texture2D>(1, 1);
    ASSERT_TRUE(edited->LoadImageDeferred(PictureFile()));
    edited->SetFilterMode(FilterMode::Point);
    edited->SetPixel(0, 0, kMagenta);
    edited->Apply();
    Show(picture, -0.5f);  // x 20..80, y 30..90: texels of 20 x 30 pixels
    Show(edited, 0.5f);    // x 80..140

    const Texture2D first = Frame();
    // Column 30 is (30 - 20) / 20 = 0.5 and row 45 is (45 - 30) / 30 = 0.5, inside texel (0, 0),
    // the red one. Pixel (70, 75) gives 2.5 and 1.5, so texel (2, 1), the yellow one.
    EXPECT_TRUE(Near(first.GetPixel(30, 45), Colors::red));
    EXPECT_TRUE(Near(first.GetPixel(70, 75), Color(1, 1, 0, 1)));
    EXPECT_TRUE(Near(first.GetPixel(90, 45), kMagenta));
    EXPECT_TRUE(Near(first.GetPixel(130, 75), Color(1, 1, 0, 1)));
    // Asked before anything reads the picture's own pixels, because such a read decodes the file
    // again.
    EXPECT_TRUE(picture->pixelsDeferred()) << "the GPU holds the picture now";
    EXPECT_FALSE(edited->pixelsDeferred()) << "changed pixels are their only copy";
    EXPECT_EQ(edited->GetPixel(0, 0), kMagenta);

    const Texture2D second = Frame();
    EXPECT_EQ(second.GetRawTextureData(), first.GetRawTextureData());
    EXPECT_TRUE(picture->pixelsDeferred()) << "drawing again decodes nothing";
    // Left to the end for the same reason: this read brings the CPU pixels back.
    EXPECT_EQ(picture->GetRawTextureData(), DecodedNow(*PictureFile()));
}

// A 16 x 16 picture of one colour, as a file's bytes.
std::shared_ptr<const std::string> PlainFile(const Color& color) {
    Texture2D t(16, 16, TextureFormat::RGBA32, false);
    t.SetPixels(std::vector<Color>(256, color));
    const auto png = t.EncodeToPNG();
    return std::make_shared<const std::string>(png.begin(), png.end());
}

class TextureBudgetTest : public PixelOwnershipFrameTest {
protected:
    // The budget is global to the renderer, so it is put back for later tests, before the base
    // class closes the display.
    void TearDown() override {
        gpu::SetTextureBudget(budget_, idle_);
        PixelOwnershipFrameTest::TearDown();
    }
    // Member initialisers run when the fixture is built, before the test body sets its own budget,
    // so this holds the earlier value.
    std::size_t budget_ = gpu::TextureBudget();
    double idle_ = 2.0;
};

TEST_F(TextureBudgetTest, TexturesLeftUndrawnGiveTheirCopiesBackPastTheBudgetAndDrawTheSameAgain) {
    // The test moves this clock by hand, so idle times do not depend on how fast the machine runs.
    Runtime::ResetClock();
    Camera* c = AddCamera({0, 0, -5});
    c->orthographic = true;
    c->orthographicSize = 1;
    const Color colors[3] = {Colors::red, Colors::green, Colors::blue};
    std::vector<std::shared_ptr<Texture2D>> pictures;
    std::vector<GameObject*> quads;
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_shared<Texture2D>(1, 1);
        ASSERT_TRUE(t->LoadImageDeferred(PlainFile(colors[i])));
        pictures.push_back(t);
        auto material = MakeMaterial("UnlitTransparent", Colors::white);
        material->SetMainTexture(t);
        quads.push_back(Primitives::CreateObject("Picture", Primitives::Quad(0.5f), material));
        // Half a unit is 30 pixels, so the quads span columns 17 to 47, 65 to 95 and 113 to 143
        // and never overlap.
        quads.back()->transform()->SetPosition({-0.8f + 0.8f * i, 0, 0});  // x 32, 80, 128
        // Only the first quad is drawn in the first frame, so the byte count taken after it
        // measures a single picture.
        quads.back()->SetActive(i == 0);
    }
    Frame();
    const std::size_t one = gpu::TextureBytes();
    // The base level alone is 16 x 16 x 4 = 1024 bytes, so a larger count shows that the smaller
    // levels are included.
    ASSERT_GT(one, 16u * 16 * 4) << "the picture with its levels";
    // Room for two pictures and an idle limit of one second. Once the other two come in, the total
    // would be three, and only the first has gone undrawn for 1.5 seconds.
    gpu::SetTextureBudget(2 * one, 1.0);

    // The first left undrawn for longer than the idle time; the other two come in.
    Runtime::StepSeconds(1.5f);
    quads[0]->SetActive(false);
    quads[1]->SetActive(true);
    quads[2]->SetActive(true);
    Frame();
    EXPECT_LE(gpu::TextureBytes(), 2 * one);
    EXPECT_FALSE(gpu::TouchCopy(*pictures[0])) << "the idle one gave its copy back";
    EXPECT_TRUE(gpu::TouchCopy(*pictures[1]));
    EXPECT_TRUE(gpu::TouchCopy(*pictures[2]));

    // All three drawn at once: none is idle, so all stay, past the budget.
    quads[0]->SetActive(true);
    // The clock has not moved since the last frame, so the other two pictures are not idle either.
    // The first has to be uploaded again, which needs its file decoded once more.
    const Texture2D frame = Frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(frame.GetPixel(32 + 48 * i, 60), colors[i])) << i;
        EXPECT_TRUE(gpu::TouchCopy(*pictures[i])) << i;
    }
    // The budget is a soft limit: 3 pictures stay against room for 2, since dropping one that is
    // being drawn would only force another upload.
    EXPECT_EQ(gpu::TextureBytes(), 3 * one);
}

class ReadBackTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The base class has opened a 160 x 120 display. It is closed first, because the
        // assignment in OpenDisplay would otherwise build the new one while the old one still
        // lives.
        display_.reset();
        OpenDisplay(700, 300);  // more rows than one read-back band holds
    }
};

TEST_F(ReadBackTest, EveryFormatAndRectangleReadsTheSamePixelsAsAFullRgbaRead) {
    Camera* c = AddCamera({0, 0, -5}, Colors::clear);
    c->orthographic = true;
    c->orthographicSize = 1;
    // Four colours in quarters, and translucent ones, so alpha varies too.
    const std::pair<Vector3, Color> quads[] = {{{-0.6f, -0.5f, 0}, Colors::red},
                                               {{0.6f, -0.5f, 0}, Color(0, 1, 0, 0.5f)},
                                               {{-0.6f, 0.5f, 0}, Color(0, 0, 1, 0.25f)},
                                               {{0.6f, 0.5f, 0}, Colors::white}};
    for (const auto& [at, color] : quads) {
        GameObject* go = Primitives::CreateObject("Quad", Primitives::Quad(1),
                                                  MakeMaterial("UnlitTransparent", color));
        go->transform()->SetPosition(at);
    }
    // The reference for every case. Nothing is drawn after it, so each ReadPixels below reads this
    // same frame.
    const Texture2D all = Frame();
    struct Case {
        const char* what;
        TextureFormat format;
        Rect source;
        int destX, destY, width, height;
    };
    // The last two cases leave a margin in the target. The square fills columns 5 to 285 and rows
    // 7 to 287 of 300 x 300, and the rows fill 20 to 270 of 300.
    const Case cases[] = {
        {"the whole frame as RGB", TextureFormat::RGB24, {0, 0, 700, 300}, 0, 0, 700, 300},
        {"the whole frame as alpha", TextureFormat::Alpha8, {0, 0, 700, 300}, 0, 0, 700, 300},
        {"a square as RGBA, placed inside",
         TextureFormat::RGBA32,
         {200, 10, 280, 280},
         5,
         7,
         300,
         300},
        {"rows of RGBA into a taller texture",
         TextureFormat::RGBA32,
         {0, 40, 700, 250},
         0,
         20,
         700,
         300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Texture2D part(k.width, k.height, k.format, false);
        part.ReadPixels(k.source, k.destX, k.destY);
        const int sx = static_cast<int>(k.source.x), sy = static_cast<int>(k.source.y);
        int checked = 0;
        for (int y = 0; y < k.height; y += 3)
            for (int x = 0; x < k.width; x += 3) {
                // Maps a target pixel back to the frame. For the square, target (5, 7) gives frame
                // (200, 10), the first source pixel, while target x = 0 gives 195, left of the
                // source and so untouched.
                const int fx = sx + x - k.destX, fy = sy + y - k.destY;
                const bool inside =
                    fx >= sx && fy >= sy && fx < sx + k.source.width && fy < sy + k.source.height;
                Color want = inside ? all.GetPixel(fx, fy) : Color(0, 0, 0, 1);
                if (k.format == TextureFormat::RGB24) want.a = 1;
                // Alpha8 stores no colour and reads back as white. Pixels the read-back did not
                // touch keep the zero alpha of a new texture, in RGBA32 as well, while RGB24 reads
                // as opaque.
                if (k.format == TextureFormat::Alpha8) want = Color(1, 1, 1, inside ? want.a : 0);
                if (k.format == TextureFormat::RGBA32 && !inside) want.a = 0;
                // Compared as 8-bit values without tolerance. The assertion ends the test at the
                // first mismatch instead of reporting thousands of pixels.
                ASSERT_EQ(Color32::FromColor(part.GetPixel(x, y)), Color32::FromColor(want))
                    << "at " << x << ", " << y;
                ++checked;
            }
        // Guards against loops that check nothing: every third pixel of 300 x 300 makes 100 x 100
        // = 10000 checks.
        EXPECT_GT(checked, 1000);
    }
}

}  // namespace
