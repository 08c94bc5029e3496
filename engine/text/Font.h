// Font: a fall-back chain of faces, and the named fonts the game's texts use.
//
// Each link of the chain is one family with up to four styles. Text is set in the first
// family whose face has the character; a style the family lacks is made synthetically
// (emboldened or slanted outlines) from its regular face.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"

namespace engine {

// A face of the chain, opened on its first use: the later families (Arabic, the CJK
// collections of 20 MB each) are wanted only by texts that have their characters.
class LazyFace {
public:
    LazyFace() = default;
    LazyFace(std::string path, int index) : path_(std::move(path)), index_(index) {}
    explicit LazyFace(std::shared_ptr<FontFace> face) : face_(std::move(face)), opened_(true) {}
    // The face, opened now if it is not yet; null when none is named or it does not open
    // (logged once).
    FontFace* get() const;

private:
    std::string path_;
    int index_ = 0;
    mutable std::shared_ptr<FontFace> face_;
    mutable bool opened_ = false;
};

struct FontFamily {
    LazyFace regular;  // required
    LazyFace bold, italic, boldItalic;
};

// A face picked for a character in a style, with what must be faked on top of it.
struct StyledFace {
    FontFace* face = nullptr;
    bool fakeBold = false;
    bool fakeItalic = false;
    bool operator==(const StyledFace&) const = default;
};

class Font {
public:
    Font(std::string name, std::vector<FontFamily> families);

    const std::string& name() const { return name_; }
    const std::vector<FontFamily>& families() const { return families_; }
    // The first family's regular face: line metrics come from it.
    FontFace& primary() const { return *families_.front().regular.get(); }

    // Index of the first family that has `c`, or -1.
    int FamilyFor(char32_t c) const;
    // The face of `family` for the style, falling back to synthetic styles.
    StyledFace Resolve(int family, char32_t c, bool bold, bool italic) const;
    // True when every character of `text` has a glyph somewhere in the chain
    // (controls and default-ignorable characters need none).
    bool Covers(std::u32string_view text) const;

    // A chain from files, e.g. {{"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}}: the first
    // family whose regular face opens leads (those before it are logged and left out);
    // every other face opens when a text first needs it, and one that does not open then
    // is logged and has no glyphs. nullptr if no family opens.
    struct FamilyFiles {
        std::string regular, bold, italic, boldItalic;
        int index = 0;  // face index inside collections (.ttc)
    };
    static std::shared_ptr<Font> FromFiles(std::string name, const std::vector<FamilyFiles>& files,
                                           const std::string& folder = {});

private:
    std::string name_;
    std::vector<FontFamily> families_;
};

// The named fonts: "regular" (Latin first), "fallback" (Latin first, Chinese forms for
// ideographs) and "korean" (Korean forms first). Every one of them covers Latin,
// Cyrillic, Greek, Arabic, Chinese, Japanese and Korean.
class FontLibrary {
public:
    // nullptr (logged) for an unknown name or when the font files are missing.
    static std::shared_ptr<Font> Get(std::string_view name);
    static void Register(std::shared_ptr<Font> font);
    // Where the font files are; default the build's assets folder + "/fonts".
    static const std::string& FontsFolder();
    static void SetFontsFolder(std::string folder);
};

}  // namespace engine
