// Pixels of headless frames: clearing, silhouettes, lighting, texturing, blending,
// layer masks, camera order and render targets, the 2D batch and the capture path.
#include "RenderFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics2D.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ModelLoader.h"
#include "engine/scene/ModelWriter.h"

#include <set>

namespace {

using namespace engine;
using test::Near;

// Helpers for scenes that can be worked out by hand. On the 160 x 120 frame, world (x, y) lands at
// pixel (80 + 60x, 60 + 60y), with y counted upwards; the pixel positions in the orthographic
// tests come from this.
class FrameTest : public test::RenderTest {
protected:
    // Orthographic camera looking along +z, one world unit = height / 2 pixels.
    Camera* OrthoCamera(const Color& background = Colors::black) {
        Camera* c = AddCamera({0, 0, -5}, background);
        c->orthographic = true;
        // Half the view's height in world units, so 2 units fill the frame's height whatever the
        // distance to the camera.
        c->orthographicSize = 1;
        return c;
    }
    // A square of the given side centred on the point. The material is shared, so a test that
    // keeps its pointer can change the look between frames.
    GameObject* Quad(const char* name, const Vector3& at, float size, std::shared_ptr<Material> m) {
        GameObject* go = Primitives::CreateObject(name, Primitives::Quad(size), std::move(m));
        go->transform()->SetPosition(at);
        return go;
    }
};

TEST_F(FrameTest, ClearColourFillsTheCornersAndAModelCoversTheCentre) {
    AddCamera({0, 0, -5}, {0.2f, 0.4f, 0.6f, 1});
    Primitives::CreateObject("Cube", Primitives::Cube(1),
                             MakeMaterial("UnlitTransparent", Colors::red));
    Texture2D frame = Frame();
    // The last valid column and row, not the size; used for the corners and, halved, for the
    // centre.
    const int w = frame.width() - 1, h = frame.height() - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
        EXPECT_TRUE(Near(frame.GetPixel(x, y), {0.2f, 0.4f, 0.6f, 1})) << x << "," << y;
    EXPECT_TRUE(Near(frame.GetPixel(w / 2, h / 2), Colors::red));
}

TEST_F(FrameTest, CubeSilhouetteCoversExactlyItsProjectedSquare) {
    // 160 x 120 frame, 60 pixels per unit: the unit cube spans x 50..110, y 30..90.
    OrthoCamera();
    Primitives::CreateObject("Cube", Primitives::Cube(1),
                             MakeMaterial("UnlitTransparent", Colors::green));
    Texture2D frame = Frame();
    struct Case {
        int x, y;
        bool inside;
    };
    // The inside points lie one or two pixels within the edges, the outside ones three pixels
    // beyond, so a silhouette off by a few pixels fails while rounding at the edge itself does not
    // matter.
    const Case cases[] = {{51, 31, true},  {108, 88, true},  {80, 60, true},  {51, 88, true},
                          {47, 60, false}, {113, 60, false}, {80, 27, false}, {80, 93, false}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(frame.GetPixel(c.x, c.y), c.inside ? Colors::green : Colors::black))
            << "pixel " << c.x << "," << c.y;
}

TEST_F(FrameTest, FaceTowardsTheLightIsBrighterThanTheFaceAwayFromIt) {
    // From (-3, 0, -3) the camera sees the cube's -x face on the left, -z on the right.
    AddCamera({-3, 0, -3});
    GameObject* sun = GameObject::Create("Sun");
    // The light shines along its forward axis, so turning that axis to +x makes it meet the -x
    // face head on.
    sun->transform()->SetRotation(LookRotation({1, 0, 0}));  // shines along +x onto -x
    sun->AddComponent<Light>();
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    Primitives::CreateObject("Cube", Primitives::Cube(1.5f), MakeMaterial("Lit", Colors::white));
    Texture2D frame = Frame();
    // The -z face is side-on to the light: its normal (0, 0, -1) and the direction (1, 0, 0) have
    // a dot product of 0, so just the ambient 0.2 is left there.
    const Color lit = frame.GetPixel(60, 60), unlit = frame.GetPixel(100, 60);
    EXPECT_TRUE(Near(lit, Colors::white, 0.03f));
    EXPECT_TRUE(Near(unlit, {0.2f, 0.2f, 0.2f, 1}, 0.03f));
}

TEST_F(FrameTest, MaterialWithoutAShaderDrawsLit) {
    // Model files name materials but no shaders.
    OrthoCamera();
    RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    // Given a name and no shader; the frame must still draw it, with the lit look and the colour
    // set below.
    auto material = std::make_shared<Material>("FromAModelFile");
    material->SetColor("_Color", Colors::green);
    Quad("Model", {0, 0, 0}, 1, material);
    // No light exists in this scene, so the result is the green colour times the ambient 0.5.
    EXPECT_TRUE(Near(Frame().GetPixel(80, 60), {0, 0.5f, 0, 1}));
}

TEST_F(FrameTest, TextureAppearsWhereItsTexelsAreMappedWithScaleAndOffset) {
    // 2 x 2 texture: red, green along the bottom row, blue, white along the top.
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    texture->SetPixels(std::vector<Color>{Colors::red, Colors::green, Colors::blue, Colors::white});
    // Takes the nearest texel, so each sampled pixel has one pure colour and not a mix of
    // neighbours.
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    OrthoCamera();
    auto material = MakeMaterial("UnlitTransparent", Colors::white);
    material->SetMainTexture(texture);
    Quad("Picture", {0, 0, 0}, 2, material);  // fills x 20..140, y 0..120

    struct Case {
        Vector2 scale, offset;
        Color bottomLeft, bottomRight, topLeft, topRight;
    };
    // Pixel (50, 30) has u = (50 - 20) / 120 = 0.25 and v = 30 / 120 = 0.25, the red texel. An
    // offset of 0.5 moves u to 0.75, green; at pixel 110 it gives 1.25, which wraps to 0.25, red.
    // A scale of 0.5 keeps all four points below 0.5, so all are red.
    const Case cases[] = {
        {{1, 1}, {0, 0}, Colors::red, Colors::green, Colors::blue, Colors::white},
        {{1, 1}, {0.5f, 0}, Colors::green, Colors::red, Colors::white, Colors::blue},
        {{1, 1}, {0, 0.5f}, Colors::blue, Colors::white, Colors::red, Colors::green},
        {{0.5f, 0.5f}, {0, 0}, Colors::red, Colors::red, Colors::red, Colors::red},
    };
    for (const Case& c : cases) {
        // The same material is changed between frames, so each frame must pick up the current
        // scale and offset.
        material->SetTextureScale("_MainTex", c.scale);
        material->SetTextureOffset("_MainTex", c.offset);
        Texture2D frame = Frame();
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
        EXPECT_TRUE(Near(frame.GetPixel(50, 30), c.bottomLeft));
        EXPECT_TRUE(Near(frame.GetPixel(110, 30), c.bottomRight));
        EXPECT_TRUE(Near(frame.GetPixel(50, 90), c.topLeft));
        EXPECT_TRUE(Near(frame.GetPixel(110, 90), c.topRight));
    }
}

// The vertex shader of the test shaders below: the quad where the engine puts it.
constexpr const char* kPlacedVertexShader =
    "#version 300 es\n"
    "layout(location = 0) in vec3 a_Position;\n"
    "uniform mat4 engine_Model;\n"
    "uniform mat4 engine_ViewProjection;\n"
    "void main() { gl_Position = engine_ViewProjection * engine_Model * vec4(a_Position, 1.0); }\n";

TEST_F(FrameTest, AlphaCutIsLeftOutOnlyWhereTheCutTextureHasNoAlpha) {
    // A shader whose cut, when compiled in, hides everything.
    auto shader =
        std::make_shared<Shader>("CutEverything", kPlacedVertexShader,
                                 "#version 300 es\n"
                                 "// cut: _Diffuse\n"
                                 "precision mediump float;\n"
                                 "uniform sampler2D _Diffuse;\n"
                                 "out vec4 fragColor;\n"
                                 "void main() {\n"
                                 "#ifndef ENGINE_NO_CUT\n"
                                 "    discard;\n"
                                 "#endif\n"
                                 "    fragColor = vec4(texture(_Diffuse, vec2(0.5)).rgb, 1.0);\n"
                                 "}\n");
    OrthoCamera();
    auto material = std::make_shared<Material>("Cut", shader);
    Quad("Cut", {0, 0, 0}, 1, material);
    // The cut depends on the texture's format: RGB24 cannot hold alpha, so the discard is compiled
    // out, while RGBA32 and Alpha8 keep it. With no texture, white is sampled and the quad is
    // drawn.
    const struct {
        const char* name;
        std::shared_ptr<Texture2D> texture;
        bool drawn;
    } cases[] = {
        {"RGB", std::make_shared<Texture2D>(2, 2, TextureFormat::RGB24, false), true},
        {"RGBA", std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false), false},
        {"alpha only", std::make_shared<Texture2D>(2, 2, TextureFormat::Alpha8, false), false},
        {"none (white)", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.texture) {
            // The texels are opaque green in each case, so the RGBA quad vanishes because of its
            // format and not because of its contents.
            c.texture->SetPixels(std::vector<Color>(4, Colors::green));
            c.texture->Apply();
        }
        // Material and shader stay the same while the texture changes, so the choice of the
        // compiled form must follow the texture bound for the frame.
        material->SetTexture("_Diffuse", c.texture);
        const Color expected = !c.drawn ? Colors::black : c.texture ? Colors::green : Colors::white;
        EXPECT_TRUE(Near(Frame().GetPixel(80, 60), expected));
    }
}

TEST_F(FrameTest, ShadersThatCountLightsAreCompiledForTheActiveLights) {
    // Red says how many lights the shader was compiled for, in quarters.
    auto shader = std::make_shared<Shader>(
        "CountLights", kPlacedVertexShader,
        "#version 300 es\n"
        "precision mediump float;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = vec4(float(ENGINE_LIGHT_COUNT) / 4.0, 0.0, 0.0, 1.0); }\n");
    OrthoCamera();
    Quad("Counted", {0, 0, 0}, 1, std::make_shared<Material>("Counted", shader));
    std::vector<Light*> lights;
    // Made once and switched on or off below, so the count changes without any object being
    // created or destroyed.
    for (int i = 0; i < 3; ++i)
        lights.push_back(GameObject::Create("Light")->AddComponent<Light>());
    const struct {
        int active;
        float red;
    } cases[] = {{2, 0.5f}, {3, 0.75f}, {0, 0}};
    // The count goes 2, 3, 0 with one shader: 2 / 4 = 0.5, then 0.75, then 0. A form compiled for
    // an earlier count and used again would show the wrong red.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        // Enables the first c.active lights and disables the rest.
        for (int i = 0; i < 3; ++i) lights[static_cast<std::size_t>(i)]->SetEnabled(i < c.active);
        EXPECT_TRUE(Near(Frame().GetPixel(80, 60), {c.red, 0, 0, 1}));
    }
}

TEST_F(FrameTest, TransparentQuadsBlendBackToFrontOverOpaqueOnes) {
    OrthoCamera();
    // Made nearest first, so only sorting puts them in the right order.
    auto blue = MakeMaterial("UnlitTransparent", {0, 0, 1, 0.5f});
    auto green = MakeMaterial("UnlitTransparent", {0, 1, 0, 0.5f});
    Quad("Near", {0, 0, -1}, 2, blue);
    Quad("Far", {0, 0, 0}, 2, green);
    auto red = MakeMaterial("Lit", Colors::red);
    RenderSettings::SetAmbientLight(Colors::white);  // no light: plain ambient red
    // Spans x 80..140, so pixel 110 has red behind the glassy quads and pixel 40 has the black
    // background. It is made last but has to be drawn before them.
    Quad("Opaque", {0.5f, 0, 1}, 1, red);            // behind both, right half
    Texture2D frame = Frame();
    // Left: black behind; right: red behind.
    EXPECT_TRUE(Near(frame.GetPixel(40, 60), {0, 0.25f, 0.5f, 1}, 0.03f));
    // Red (1, 0, 0) under half green gives (0.5, 0.5, 0), and half blue over that gives (0.25,
    // 0.25, 0.5). Drawn the other way round, green would come out stronger than blue.
    EXPECT_TRUE(Near(frame.GetPixel(110, 60), {0.25f, 0.25f, 0.5f, 1}, 0.03f));
}

TEST_F(FrameTest, CullingMaskDrawsOnlyTheLayersItNames) {
    Camera* camera = OrthoCamera();
    // The quads are centred on pixels 50 and 110 and, at 0.8 wide, leave a gap between them. This
    // one stays on the default layer, which bit 0 of the mask names.
    Quad("Default", {-0.5f, 0, 0}, 0.8f, MakeMaterial("UnlitTransparent", Colors::red));
    Quad("Layer8", {0.5f, 0, 0}, 0.8f, MakeMaterial("UnlitTransparent", Colors::green))
        ->SetLayer(8);
    struct Case {
        int mask;
        bool left, right;
    };
    // Bit n stands for layer n: -1 has all bits set, 1 names the default layer alone, and ~(1 <<
    // 8) is everything but layer 8.
    const Case cases[] = {{-1, true, true},
                          {1 << 8, false, true},
                          {1, true, false},
                          {0, false, false},
                          {~(1 << 8), true, false}};
    for (const Case& c : cases) {
        // Read anew for each frame; one camera serves all five masks.
        camera->cullingMask = c.mask;
        Texture2D frame = Frame();
        SCOPED_TRACE(testing::Message() << "mask " << c.mask);
        EXPECT_TRUE(Near(frame.GetPixel(50, 60), c.left ? Colors::red : Colors::black));
        EXPECT_TRUE(Near(frame.GetPixel(110, 60), c.right ? Colors::green : Colors::black));
    }
}

TEST_F(FrameTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    OrthoCamera();
    GameObject* a = Quad("A", {-0.5f, 0, 0}, 0.8f, MakeMaterial("UnlitTransparent", Colors::red));
    GameObject* b = Quad("B", {0.5f, 0, 0}, 0.8f, MakeMaterial("UnlitTransparent", Colors::red));
    // Two separate switches: one turns off the whole object, the other just the renderer on an
    // object that stays active.
    a->SetActive(false);
    b->GetComponent<MeshRenderer>()->SetEnabled(false);
    Texture2D frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(50, 60), Colors::black));
    EXPECT_TRUE(Near(frame.GetPixel(110, 60), Colors::black));
}

TEST_F(FrameTest, CamerasDrawInDepthOrderIntoTheirRects) {
    Camera* overlay = AddCamera({0, 0, -5}, Colors::blue);
    // Made first but drawn last because of its higher depth. In order of creation, the red
    // camera's clear would paint over it.
    overlay->depth = 1;
    overlay->rect = {0.5f, 0, 0.5f, 1};
    AddCamera({0, 0, -5}, Colors::red);  // depth 0, whole screen, made second
    Texture2D frame = Frame();
    // Pixel 20 lies outside the overlay's right half, so this also shows that a camera's clear
    // stays inside its rect.
    EXPECT_TRUE(Near(frame.GetPixel(20, 60), Colors::red));
    EXPECT_TRUE(Near(frame.GetPixel(140, 60), Colors::blue));
}

TEST_F(FrameTest, CameraWithATargetTextureLeavesTheScreenAlone) {
    Camera* camera = OrthoCamera(Colors::green);
    auto target = std::make_shared<RenderTexture>(32, 32, 4);
    camera->targetTexture = target;
    Texture2D screen = Frame();
    // The one camera draws into the texture, so nothing gives the screen its green.
    EXPECT_TRUE(Near(screen.GetPixel(80, 60), Colors::black));
    // ReadPixels takes its pixels from the active target. It is set back to null afterwards so
    // that later reads come from the screen again.
    RenderTexture::SetActive(target.get());
    Texture2D picture(32, 32);
    picture.ReadPixels({0, 0, 32, 32}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(picture.GetPixel(16, 16), Colors::green));
}

// Present keeps a frame in flight while the next is drawn; what is read back is still
// the frame drawn last, with the look its objects had when it was drawn.
TEST_F(FrameTest, FramesPresentedBackToBackReadBackAsEachWasDrawn) {
    Camera* camera = OrthoCamera();
    auto look = MakeMaterial("UnlitTransparent", Colors::red);
    Quad("Quad", {0, 0, 0}, 1, look);
    // Neighbouring frames differ in both background and quad colour, so a frame mixed up with the
    // one before it cannot pass.
    const std::pair<Color, Color> frames[] = {
        {Colors::black, Colors::red}, {Colors::blue, Colors::green}, {Colors::white, Colors::blue}};
    for (const auto& [background, colour] : frames) {
        camera->backgroundColor = background;
        look->SetColor(colour);
        Texture2D frame = Frame();
        display_->Present();
        // Done after the frame was handed over and before its pixels are checked; the white must
        // not show up in it.
        look->SetColor(Colors::white);  // while the frame may still be drawing
        // Pixel (2, 2) is clear of the quad, which spans x 50..110 and y 30..90.
        EXPECT_TRUE(Near(frame.GetPixel(2, 2), background));
        EXPECT_TRUE(Near(frame.GetPixel(80, 60), colour));
    }
    // This frame is not read back, so nothing in the test waits for it before the display goes
    // away.
    Graphics::RenderFrame();
    display_->Present();
    display_.reset();  // with the last frame still in flight
}

TEST_F(FrameTest, MasterTextureLimitHalvesWhatTheGpuSamples) {
    // A 2 x 2 black and white checker shrinks to one grey texel at half size.
    auto checker = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    checker->SetPixels(
        std::vector<Color>{Colors::black, Colors::white, Colors::white, Colors::black});
    checker->SetFilterMode(FilterMode::Point);
    OrthoCamera();
    auto m = MakeMaterial("UnlitTransparent", Colors::white);
    m->SetMainTexture(checker);
    Quad("Checker", {0, 0, 0}, 2, m);
    // Pixel (50, 30) falls into the bottom left texel, the first in the list, which is black.
    EXPECT_TRUE(Near(Frame().GetPixel(50, 30), Colors::black));
    QualitySettings::SetMasterTextureLimit(1);
    // The four texels average to (0 + 1 + 1 + 0) / 4 = 0.5. The colour is kept in a variable so
    // that the limit, a global setting, is put back before the check.
    const Color grey = Frame().GetPixel(50, 30);
    QualitySettings::SetMasterTextureLimit(0);
    EXPECT_TRUE(Near(grey, {0.5f, 0.5f, 0.5f, 1}, 0.03f));
    // Full detail returns with the limit at 0, so the smaller size must not replace the texture's
    // own pixels.
    EXPECT_TRUE(Near(Frame().GetPixel(50, 30), Colors::black));
}

TEST_F(FrameTest, MultisamplingSoftensEdges) {
    // Counts the different red levels along row 60, which crosses the middle of the quad.
    auto distinctValues = [this] {
        Texture2D frame = Frame();
        std::set<int> reds;
        for (int x = 0; x < frame.width(); ++x)
            reds.insert(Color32::FromColor(frame.GetPixel(x, 60)).r);
        return reds.size();
    };
    OrthoCamera();
    GameObject* q = Quad("Tilted", {0, 0, 0}, 1, MakeMaterial("UnlitTransparent", Colors::red));
    // The tilt makes the edges cross pixels at a slant. Without it they would run along pixel
    // borders, and there would be nothing to soften.
    q->transform()->SetEulerAngles({0, 0, 30});
    // Without multisampling a pixel is either background or quad, which gives the two levels 0 and
    // 255; partly covered edge pixels add more.
    EXPECT_EQ(distinctValues(), 2u);
    QualitySettings::SetAntiAliasing(4);
    const std::size_t smoothed = distinctValues();
    // Also a global setting, put back before the check so that later tests do not inherit it.
    QualitySettings::SetAntiAliasing(0);
    EXPECT_GT(smoothed, 2u);
}

TEST_F(FrameTest, TwoDimensionalLayersDrawInOrderInsideTheirScissor) {
    AddCamera({0, 0, -5}, Colors::black);
    // The function is called while a frame is drawn, not here. The returned number is what
    // RemoveLayer needs later.
    const int under = Graphics2D::AddLayer(0, [] {
        Graphics2D::DrawRect({0, 0, 160, 120}, Colors::red);
    });
    // The higher order puts this layer on top, so its half blue over the red gives (0.5, 0, 0.5)
    // where the scissor lets it through.
    const int over = Graphics2D::AddLayer(1, [] {
        Graphics2D::PushScissor({0, 0, 80, 120});
        // Values are x, y, width and height. A nested scissor can just narrow the outer one: the
        // right edge 40 + 200 = 240 is held to 80.
        Graphics2D::PushScissor({40, 0, 200, 60});  // intersects to x 40..80, y 0..60
        Graphics2D::DrawRect({0, 0, 160, 120}, {0, 0, 1, 0.5f});
        Graphics2D::PopScissor();
        Graphics2D::PopScissor();
        // Lies outside both scissors, so it appears only if the two pops have really lifted them.
        Graphics2D::DrawRect({120, 100, 10, 10}, Colors::green);
    });
    Texture2D frame = Frame();
    Graphics2D::RemoveLayer(under);
    Graphics2D::RemoveLayer(over);
    EXPECT_TRUE(Near(frame.GetPixel(60, 30), {0.5f, 0, 0.5f, 1}, 0.03f));
    EXPECT_TRUE(Near(frame.GetPixel(20, 30), Colors::red));  // left of the inner scissor
    EXPECT_TRUE(Near(frame.GetPixel(60, 90), Colors::red));  // above it
    EXPECT_TRUE(Near(frame.GetPixel(125, 105), Colors::green));
    // Needs a new frame, since removing layers does not alter the picture already taken.
    EXPECT_TRUE(Near(Frame().GetPixel(60, 30), Colors::black));  // layers removed
}

// Plain colours and pictures with nothing to blend are written without blending, the rest
// blended; batches of either kind still draw in the order asked.
TEST_F(FrameTest, TwoDimensionalDrawsBlendWhatShowsThroughInTheirOrder) {
    AddCamera({0, 0, -5}, Colors::black);
    Texture2D halfSeeThrough(2, 1, TextureFormat::RGBA32, false);  // its right texel half
    halfSeeThrough.SetFilterMode(FilterMode::Point);
    halfSeeThrough.SetPixel(0, 0, Colors::white);
    halfSeeThrough.SetPixel(1, 0, {1, 1, 1, 0.5f});
    halfSeeThrough.Apply();
    Texture2D blue(1, 1, TextureFormat::RGB24, false);
    blue.SetPixel(0, 0, Colors::blue);
    blue.Apply();
    const Color halfGreen{0, 1, 0, 0.5f};
    const int layer = Graphics2D::AddLayer(0, [&] {
        Graphics2D::DrawRect({0, 0, 160, 120}, Colors::red);
        Graphics2D::DrawRect({0, 0, 40, 60}, halfGreen);
        Graphics2D::DrawRect({40, 0, 40, 60}, Colors::white, &halfSeeThrough);
        Graphics2D::DrawRect({80, 0, 40, 60}, Colors::white, &blue);
        Graphics2D::DrawRect({80, 0, 20, 60}, halfGreen);  // over the blue just drawn
        Graphics2D::DrawRect({120, 0, 40, 60}, halfGreen, &blue);
        Graphics2D::DrawRect({0, 100, 20, 20}, Colors::green);
    });
    Texture2D frame = Frame();
    Graphics2D::RemoveLayer(layer);
    const struct {
        int x, y;
        Color expected;
        const char* what;
    } cases[] = {
        {20, 30, {0.5f, 0.5f, 0, 1}, "a see-through plain colour over red"},
        {45, 30, Colors::white, "a picture's opaque texel"},
        {75, 30, {1, 0.5f, 0.5f, 1}, "a picture's see-through texel over red"},
        {90, 30, {0, 0.5f, 0.5f, 1}, "a see-through colour over an opaque picture drawn before"},
        {110, 30, Colors::blue, "an opaque picture"},
        {140, 30, {0.5f, 0, 0, 1}, "an opaque picture tinted see-through, over red"},
        {10, 110, Colors::green, "an opaque plain colour over red"},
        {100, 90, Colors::red, "the opaque plain colour below them all"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(frame.GetPixel(c.x, c.y), c.expected, 0.03f))
            << c.what << " at " << c.x << ", " << c.y;
}

// Runs the same scene helpers on a full HD display. With the orthographic camera one unit is now
// 540 pixels.
class CaptureTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The base set-up has already opened the small display; it is let go before the large one
        // is opened.
        display_.reset();
        OpenDisplay(1920, 1080);
    }
};

TEST_F(CaptureTest, CentredSquareOfAFullHdFrameResizesToTheThumbnail) {
    // Four coloured quarters exactly fill the centred 1080 x 1080 square; the rest stays black.
    OrthoCamera();
    // Each quad is 1 unit, or 540 pixels, wide. Together they reach from -1 to 1, which is x 960 -
    // 540 = 420 to 1500 and the full height.
    const std::pair<Vector3, Color> quarters[] = {{{-0.5f, -0.5f, 0}, Colors::red},
                                                  {{0.5f, -0.5f, 0}, Colors::green},
                                                  {{-0.5f, 0.5f, 0}, Colors::blue},
                                                  {{0.5f, 0.5f, 0}, Colors::white}};
    for (auto& [at, color] : quarters)
        Quad("Quarter", at, 1, MakeMaterial("UnlitTransparent", color));
    Graphics::RenderFrame();
    Texture2D thumbnail(1080, 1080, TextureFormat::RGB24, false);
    // Leaves out 420 columns on either side: 420 + 1080 + 420 = 1920.
    thumbnail.ReadPixels({420, 0, 1080, 1080}, 0, 0);
    // Each thumbnail pixel covers about 1080 / 256 = 4.2 pixels of the square, so the resize has
    // to blend without shifting the picture.
    ASSERT_TRUE(thumbnail.Resize(256, 256));
    ASSERT_EQ(thumbnail.width(), 256);
    EXPECT_TRUE(Near(thumbnail.GetPixel(0, 0), Colors::red));
    EXPECT_TRUE(Near(thumbnail.GetPixel(255, 0), Colors::green));
    EXPECT_TRUE(Near(thumbnail.GetPixel(0, 255), Colors::blue));
    EXPECT_TRUE(Near(thumbnail.GetPixel(255, 255), Colors::white));
    EXPECT_TRUE(Near(thumbnail.GetPixel(64, 192), Colors::blue));
    // Across the middle the quarters mix over a pixel or two, no more.
    EXPECT_TRUE(Near(thumbnail.GetPixel(125, 64), Colors::red));
    EXPECT_TRUE(Near(thumbnail.GetPixel(130, 64), Colors::green));

    Texture2D decoded(1, 1);
    const auto png = thumbnail.EncodeToPNG();
    ASSERT_TRUE(decoded.LoadImage(png));
    // PNG is lossless, so the comparison is exact and has no tolerance. LoadImage also replaces
    // the 1 x 1 size given above.
    EXPECT_EQ(decoded.GetPixels32(), thumbnail.GetPixels32());
}

}  // namespace

namespace {

using namespace engine;
using test::Near;

class ModelFileFrameTest : public test::RenderTest {};

TEST_F(ModelFileFrameTest, ModelWrittenAndLoadedBackDrawsTheSamePicture) {
    // The file format mirrors z and reverses the winding; drawn back, nothing may turn
    // inside out.
    Camera* camera = AddCamera({-2, 1.5f, -3});
    camera->backgroundColor = Colors::black;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, 60, 0});
    sun->AddComponent<Light>();
    GameObject* root = GameObject::Create("Model");
    GameObject* cube = Primitives::CreateObject(
        "Cube", Primitives::Cube(1), MakeMaterial("Lit", {0.9f, 0.3f, 0.5f, 1}), root->transform());
    // Turned about two axes so that mirroring or winding errors on the way through the file would
    // change the picture.
    cube->transform()->SetLocalEulerAngles({10, 35, 0});
    const Texture2D before = Frame();

    const std::vector<std::uint8_t> file = SaveModelToMemory(*root);
    // Takes the child cube with it. The black centre checked next proves that the second picture
    // comes from the loaded model and not from what was left in the scene.
    Object::DestroyImmediate(root);
    EXPECT_TRUE(Near(Frame().GetPixel(80, 60), Colors::black));
    LoadModelFromMemory(file.data(), file.size(), "model.glb");
    const Texture2D after = Frame();
    const auto a = before.GetPixels32(), b = after.GetPixels32();
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].r - b[i].r) > 3 || std::abs(a[i].g - b[i].g) > 3 ||
            std::abs(a[i].b - b[i].b) > 3)
            ++differing;
    EXPECT_EQ(differing, 0);
    // Two empty pictures would also match, so this makes sure that the model is there.
    EXPECT_FALSE(Near(after.GetPixel(80, 60), Colors::black));
}

}  // namespace
