/*
 * Chooses which font face draws a character in a given style, and builds and keeps the named
 * fonts. A caller asks FamilyFor for a family index and hands it to Resolve, which looks for the
 * styled face and otherwise says what to fake. Both go through LazyFace, so a font file is opened
 * by the first question put to it. FontLibrary keeps finished fonts in one shared state that also
 * holds the folder they load from.
 */
#include "engine/text/Font.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/Log.h"

namespace engine {

Font::Font(std::string name, std::vector<FontFamily> families)
    : name_(std::move(name)), families_(std::move(families)) {}

FontFace* LazyFace::get() const {
    if (!opened_) {
        // Set before loading, so a face that fails to open stays null and is not tried, or logged,
        // again.
        opened_ = true;
        if (!path_.empty()) face_ = FontFace::Load(path_, index_);
    }
    return face_.get();
}

// Only regular faces are asked, in chain order, and the search stops at the first hit, so a letter
// found in family 0 leaves the later files unopened.
int Font::FamilyFor(char32_t c) const {
    for (std::size_t i = 0; i < families_.size(); ++i)
        if (const FontFace* regular = families_[i].regular.get(); regular && regular->HasGlyph(c))
            return static_cast<int>(i);
    return -1;
}

// A negative family, FamilyFor's answer for a character no family has, becomes family 0, so the
// caller still gets a face to draw with.
StyledFace Font::Resolve(int family, char32_t c, bool bold, bool italic) const {
    const FontFamily& f = families_[family < 0 ? 0 : family];
    const LazyFace* wanted = &f.regular;
    if (bold && italic) wanted = &f.boldItalic;
    else if (bold) wanted = &f.bold;
    else if (italic) wanted = &f.italic;
    auto has = [c](FontFace* face) { return face && face->HasGlyph(c); };
    if (FontFace* face = wanted->get(); has(face)) return {face, false, false};
    // Bold-italic without such a face: a real bold face slanted beats a faked bold.
    if (bold && italic && has(f.bold.get())) return {f.bold.get(), false, true};
    if (bold && italic && has(f.italic.get())) return {f.italic.get(), true, false};
    // The last resort is returned without asking whether it has the character; with neither style
    // wanted, both flags are false.
    return {f.regular.get(), bold, italic};
}

namespace {

bool NeedsNoGlyph(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x00AD || c == 0x034F ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

}  // namespace

bool Font::Covers(std::u32string_view text) const {
    for (char32_t c : text)
        if (!NeedsNoGlyph(c) && FamilyFor(c) < 0) return false;
    return true;
}

std::shared_ptr<Font> Font::FromFiles(std::string name, const std::vector<FamilyFiles>& files,
                                      const std::string& folder) {
    // An empty name gives a LazyFace with no path, whose get() is null, so Resolve moves on to a
    // fake style.
    auto face = [&](const std::string& file, int index) {
        return file.empty() ? LazyFace()
                            : LazyFace(folder.empty() ? file : folder + "/" + file, index);
    };
    std::vector<FontFamily> families;
    for (const auto& f : files) {
        FontFamily family{face(f.regular, f.index), face(f.bold, f.index), face(f.italic, f.index),
                          face(f.boldItalic, f.index)};
        // The leading family gives the line metrics: it must open now.
        if (families.empty() && !family.regular.get()) continue;
        families.push_back(std::move(family));
    }
    if (families.empty()) {
        Log::Error(fmt::format("Font {} has no face that opens", name));
        return nullptr;
    }
    return std::make_shared<Font>(std::move(name), std::move(families));
}

namespace {

struct LibraryState {
    std::string folder = HEELCRAFT_ASSETS_DIR "/fonts";
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

// Face order inside the CJK collection: JP, KR, SC, TC, HK.
constexpr int kCjkJapanese = 0, kCjkKorean = 1, kCjkSimplifiedChinese = 2;

// Any name other than the first two builds the Korean chain, so Get must filter names first.
std::shared_ptr<Font> MakeStandard(std::string_view name) {
    const Font::FamilyFiles latin{"NotoSans-Regular.ttf", "NotoSans-Bold.ttf",
                                  "NotoSans-Italic.ttf", "NotoSans-BoldItalic.ttf"};
    const Font::FamilyFiles arabic{"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", {}, {}};
    auto cjk = [](int index) {
        return Font::FamilyFiles{"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", {}, {}, index};
    };
    const auto& folder = State().folder;
    if (name == "regular")
        return Font::FromFiles("regular", {latin, arabic, cjk(kCjkJapanese)}, folder);
    if (name == "fallback")
        return Font::FromFiles("fallback", {latin, arabic, cjk(kCjkSimplifiedChinese)}, folder);
    return Font::FromFiles("korean", {cjk(kCjkKorean), latin, arabic}, folder);
}

}  // namespace

std::shared_ptr<Font> FontLibrary::Get(std::string_view name) {
    auto& fonts = State().fonts;
    // Looked up before the name check, so a font put in by Register can carry a new name or stand
    // in for a standard one.
    if (auto it = fonts.find(name); it != fonts.end()) return it->second;
    if (name != "regular" && name != "fallback" && name != "korean") {
        Log::Error(fmt::format("Unknown font {}", name));
        return nullptr;
    }
    auto font = MakeStandard(name);
    // A failure is not stored, so the next call tries the files again.
    if (font) fonts.emplace(std::string(name), font);
    return font;
}

void FontLibrary::Register(std::shared_ptr<Font> font) {
    if (font) State().fonts[font->name()] = std::move(font);
}

const std::string& FontLibrary::FontsFolder() { return State().folder; }

// Registered fonts are dropped along with the standard ones and have to be registered again.
void FontLibrary::SetFontsFolder(std::string folder) {
    State().folder = std::move(folder);
    // Fonts made from the old folder would keep pointing there.
    State().fonts.clear();
}

}  // namespace engine
