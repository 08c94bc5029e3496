// Text as a label shows it: a UI Text of some size, style, wrapping and alignment lays
// out the bytes (rich-text tags, any script, bidi, Arabic joining) and builds its mesh;
// the same bytes pre-shaped as the Arabic fixers shape them are laid out in display
// order. Any input must lay out; a fault or an exception is a finding.
//
// Input: four setting bytes, then the text.
//   0: bit 0 rich text, 1 bidi, 2 wrap, 3 best fit, 4 truncate, 5-6 font style
//   1: font size 1..96    2: width / 8 (0: no width)    3: alignment, language, font
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/text/ArabicShaping.h"
#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kLanguages[] = {"", "ja", "zh-Hant", "zh-Hans", "ko", "ar", "ru", "en-GB"};
const char* const kFonts[] = {"regular", "fallback", "korean"};
constexpr int kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    for (const char* name : kFonts)
        if (!engine::FontLibrary::Get(name)) __builtin_trap();  // the build copies the fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint8_t flags = data[0], fontSize = data[1], width = data[2], choice = data[3];
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    engine::Scene scene;
    engine::GameObject* object = engine::GameObject::Create("Label");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({width * 8.0f, 40.0f + fontSize * 2.0f});
    auto* label = object->AddComponent<engine::Text>();
    label->SetFont(engine::FontLibrary::Get(kFonts[(choice / 9 / kLanguageCount) % 3]));
    label->supportRichText = flags & 1;
    label->bidi = flags & 2;
    label->horizontalOverflow = flags & 4 ? engine::Text::HorizontalWrapMode::Wrap
                                          : engine::Text::HorizontalWrapMode::Overflow;
    label->resizeTextForBestFit = flags & 8;
    label->verticalOverflow = flags & 16 ? engine::Text::VerticalWrapMode::Truncate
                                         : engine::Text::VerticalWrapMode::Overflow;
    label->fontStyle = static_cast<engine::Text::FontStyle>((flags >> 5) & 3);
    label->fontSize = 1 + fontSize % 96;
    label->alignment = static_cast<engine::TextAnchor>(choice % 9);
    label->language = kLanguages[(choice / 9) % kLanguageCount];

    label->SetText(std::string(text));
    label->preferredWidth();
    label->preferredHeight();
    engine::UiMesh mesh;
    label->PopulateMesh(mesh);

    // The fixers' path: joined forms in display order, drawn without reordering.
    label->SetText(engine::ArabicShaping::Fix(text, flags & 32, flags & 64));
    label->bidi = false;
    label->PopulateMesh(mesh);

    // Glyphs stay in the shared atlas; start again before it grows without end.
    if (engine::Text::atlas().pageCount() > 4) engine::Text::atlas().Clear();
    return 0;
}
