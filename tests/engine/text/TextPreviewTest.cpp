// Renders layouts through the atlas the way the renderer draws them and checks the ink.
// Set HEELCRAFT_TEXT_PREVIEW=<folder> to also write the pictures there to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TextRaster.h"
#include "engine/text/TextLayout.h"

using namespace engine;
using testing_text::Image;

namespace {

// Does nothing when the variable is unset. When it is set, a picture that cannot be written fails
// the calling test, for example because the folder does not exist.
void MaybeWrite(const Image& image, const std::string& name) {
    if (const char* folder = std::getenv("HEELCRAFT_TEXT_PREVIEW")) {
        EXPECT_TRUE(testing_text::WritePng(image, std::string(folder) + "/" + name + ".png"));
    }
}

TEST(TextPreview, ArabicReadsFromTheRight) {
    GlyphAtlas atlas(512);
    TextSettings settings;
    settings.font = FontLibrary::Get("fallback");
    ASSERT_TRUE(settings.font);
    settings.size = 40;
    // The first word in reading order is coloured: it must be the right-hand one.
    const auto layout = LayoutText("<color=#d02060>حذاء</color> جميل", settings, atlas);
    // The origin of 10, 10 leaves a margin, so a glyph reaching slightly past the layout's edge
    // still shows in the image and is not clipped.
    const Image image = testing_text::Rasterise(layout, atlas, 300, 80, 10, 10);
    MaybeWrite(image, "arabic_order");
    float redLeft = 1e9f, blackRight = -1e9f;
    for (const auto& q : layout.quads) {
        // The tag's red is 0xd0, or 208 / 255, about 0.82, so the 0.5 threshold tells the tagged
        // word from the rest.
        if (q.color.r > 0.5f) redLeft = std::min(redLeft, q.rect.x);
        else blackRight = std::max(blackRight, q.rect.xMax());
    }
    // Two pixels of slack, because the bitmaps of neighbouring words may reach a little into the
    // space between them.
    EXPECT_GT(redLeft, blackRight - 2);
    const auto [lo, hi] = image.InkColumns(0, 0, 300, 80);
    EXPECT_GE(lo, 10);
    // Ink is measured from the first to the last dark column, while the line width also counts the
    // blank space beside the outer glyphs. Hence the tolerance of 6.
    EXPECT_NEAR(hi - lo, layout.lines[0].width, 6);
}

TEST(TextPreview, MixedScriptsParagraph) {
    GlyphAtlas atlas(1024);
    TextSettings settings;
    settings.font = FontLibrary::Get("regular");
    ASSERT_TRUE(settings.font);
    settings.size = 26;
    settings.width = 560;
    settings.height = 420;
    settings.alignment = TextAnchor::MiddleCenter;
    settings.lineSpacing = 1.1f;
    const char* text =
        "<b>Heelcraft</b> — <i>design</i> <color=#c03070>your</color> <size=34>shoe</size>\n"
        "Привет, Ελληνικά, Größe\n"
        "صمّم حذاء أحلامك 123 والألوان\n"
        "设计你梦想中的鞋子，选择颜色与材质。夢の靴をデザインしよう！\n"
        "꿈의 신발을 디자인하세요 <b>굵게</b>";
    const auto layout = LayoutText(text, settings, atlas);
    // One font name has to serve Latin, Cyrillic, Greek, Arabic, Chinese, Japanese and Korean, so
    // this checks the fallback for each script.
    EXPECT_EQ(layout.missingGlyphs, 0);
    EXPECT_LE(layout.preferredHeight, settings.height);
    // The 560 x 420 rectangle plus a margin of 20 on every side gives 600 x 460.
    const Image image = testing_text::Rasterise(layout, atlas, 600, 460, 20, 20);
    MaybeWrite(image, "mixed_scripts");
    // Every line put ink inside its own box, and nothing spilled past the rectangle.
    for (const auto& line : layout.lines) {
        // Line positions are relative to the layout, so the image's margin of 20 is added.
        const int top = static_cast<int>(line.y) + 20,
                  bottom = static_cast<int>(line.y + line.height) + 20;
        const auto [lo, hi] = image.InkColumns(0, top, 600, bottom);
        // The rectangle spans columns 20 to 580, with one pixel of slack at each end. InkColumns
        // gives -1 for a blank band, so a line that drew nothing fails here too.
        EXPECT_GE(lo, 19);
        EXPECT_LE(hi, 581);
    }
    if (const char* folder = std::getenv("HEELCRAFT_TEXT_PREVIEW")) {
        const auto& page = atlas.page(0);
        Image sheet(page.width, page.height);
        // Pages hold one coverage byte per texel. Inverting it gives dark ink on white: coverage
        // 200 becomes grey 55 in all three channels.
        for (int i = 0; i < page.width * page.height; ++i)
            for (int c = 0; c < 3; ++c)
                sheet.rgb[i * 3 + c] = static_cast<std::uint8_t>(255 - page.pixels[i]);
        testing_text::WritePng(sheet, std::string(folder) + "/atlas_page0.png");
    }
}

TEST(TextPreview, WrappedParagraphsStayInsideTheirColumn) {
    // Shared by all cases, so later texts are drawn from an atlas that already holds the glyphs of
    // earlier ones.
    GlyphAtlas atlas(1024);
    const struct {
        const char* name;
        const char* font;
        const char* text;
        TextAnchor alignment;
    } cases[] = {
        {"wrap_latin", "regular",
         "Stick <i>rhinestones</i> and <b>ribbons</b> on with a finger, then move, turn, scale or "
         "copy them.",
         TextAnchor::UpperLeft},
        {"wrap_arabic", "fallback",
         "ألصق الأحجار اللامعة والشرائط بإصبعك، ثم حرّكها أو أدرها أو انسخها ١٢٣.",
         TextAnchor::UpperRight},
        {"wrap_cjk", "fallback",
         "选择颜色与材质，然后保存你的设计。<i>夢の靴をデザインしよう！</"
         "i>ヒールの高さを選んでください。",
         TextAnchor::MiddleCenter},
    };
    for (const auto& c : cases) {
        TextSettings settings;
        settings.font = FontLibrary::Get(c.font);
        ASSERT_TRUE(settings.font);
        settings.size = 28;
        settings.width = 260;
        settings.height = 320;
        settings.alignment = c.alignment;
        const auto layout = LayoutText(c.text, settings, atlas);
        // Makes sure the text really wrapped, since the column check below would say little about
        // a single short line.
        EXPECT_GE(layout.lines.size(), 3u) << c.name;
        const Image image = testing_text::Rasterise(layout, atlas, 300, 360, 20, 20);
        MaybeWrite(image, c.name);
        // Slanted and hanging glyphs may overshoot by a few pixels, no more.
        const auto [lo, hi] = image.InkColumns(0, 0, 300, 360);
        // The column runs from 20 to 280, so ink may lie between 17 and 283. A blank image gives
        // -1 and fails this check.
        EXPECT_GE(lo, 20 - 3) << c.name;
        EXPECT_LE(hi, 20 + 260 + 3) << c.name;
    }
}

}  // namespace
