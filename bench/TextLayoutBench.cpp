// Laying out one UI paragraph: the first time (every glyph shaped and rasterised), with
// the glyphs already in the atlas but new words, and again (the usual re-layout of a UI
// text for a new width, alignment or colour).
#include <benchmark/benchmark.h>

#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// The bold, colour and italic tags are part of the input, so handling them is part of each
// measurement.
const char* kParagraph =
    "<b>Design the shoe of your dreams.</b> Pick a type, a heel height and the parts, then "
    "give every slot a <color=#c03070>material</color> and a colour combination. Stick "
    "rhinestones and ribbons on with a finger, move, turn, scale or copy them, and save the "
    "pair to show your friends. <i>Daily rewards</i> bring more coins for five days in a row.";

// Shared by the benchmarks so that font size, width and alignment stay equal and only the font
// name can differ.
TextSettings Settings(const char* font) {
    TextSettings s;
    s.font = FontLibrary::Get(font);
    s.size = 32;
    s.width = 900;
    s.alignment = TextAnchor::MiddleCenter;
    return s;
}

void LayoutColdAtlas(benchmark::State& state) {
    const auto settings = Settings("regular");
    for (auto _ : state) {
        ClearShapeCache();
        // A new atlas each time leaves no glyph to reuse; creating and destroying it is inside the
        // measured time.
        GlyphAtlas atlas(1024);
        benchmark::DoNotOptimize(LayoutText(kParagraph, settings, atlas));
    }
}
BENCHMARK(LayoutColdAtlas)->Unit(benchmark::kMicrosecond);

void LayoutWarmAtlasNewWords(benchmark::State& state) {
    const auto settings = Settings("regular");
    GlyphAtlas atlas(1024);
    // Untimed, this puts the paragraph's glyphs into the atlas that the loop keeps.
    LayoutText(kParagraph, settings, atlas);
    for (auto _ : state) {
        // Only the shaping results are dropped here, so the same paragraph stands in for new words
        // while its glyphs stay in the atlas.
        ClearShapeCache();
        benchmark::DoNotOptimize(LayoutText(kParagraph, settings, atlas));
    }
}
BENCHMARK(LayoutWarmAtlasNewWords)->Unit(benchmark::kMicrosecond);

void LayoutWarmAtlas(benchmark::State& state) {
    const auto settings = Settings("regular");
    GlyphAtlas atlas(1024);
    // Fills both the atlas and the shape cache before timing, so the result does not depend on
    // which benchmark ran earlier and cleared the cache.
    LayoutText(kParagraph, settings, atlas);
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(kParagraph, settings, atlas));
}
BENCHMARK(LayoutWarmAtlas)->Unit(benchmark::kMicrosecond);

void MeasureWarm(benchmark::State& state) {
    const auto settings = Settings("regular");
    // Measuring takes no atlas, so this first call only has to warm what measuring itself reuses.
    MeasureText(kParagraph, settings);
    for (auto _ : state) benchmark::DoNotOptimize(MeasureText(kParagraph, settings));
}
BENCHMARK(MeasureWarm)->Unit(benchmark::kMicrosecond);

// Right-to-left text with joined letters and Arabic-Indic digits, and without markup tags.
const char* kArabicParagraph =
    "صمّم حذاء أحلامك: اختر النوع وارتفاع الكعب والأجزاء، ثم أعطِ كل جزء مادة ولوناً. "
    "ألصق الأحجار اللامعة والشرائط بإصبعك، واحفظ الزوج لتريه لأصدقائك. ١٢٣ مكافأة يومية.";

void LayoutWarmAtlasArabic(benchmark::State& state) {
    // Font, script and text length all differ from LayoutWarmAtlas, so a gap between the two times
    // cannot be put down to the script alone.
    const auto settings = Settings("fallback");
    GlyphAtlas atlas(1024);
    LayoutText(kArabicParagraph, settings, atlas);
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(kArabicParagraph, settings, atlas));
}
BENCHMARK(LayoutWarmAtlasArabic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
