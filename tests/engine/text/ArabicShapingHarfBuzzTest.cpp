// The presentation forms of ArabicShaping against what HarfBuzz makes of the same
// vocalised words with the shipped Noto Sans Arabic. That font's substitutions land on
// the presentation-form glyphs themselves (their glyph names are "uniFExx"), so both
// sides can be read back as code points and compared letter by letter, each letter with
// the marks that sit on it.
#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/ArabicShaping.h"
#include "engine/text/Font.h"
#include "engine/text/FontFace.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

struct Letter {
    char32_t base = 0;
    std::u32string marks;  // sorted: the two sides may stack them in another order
    bool operator==(const Letter&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Letter& l) {
    os << std::hex << "U+" << static_cast<unsigned>(l.base);
    for (char32_t m : l.marks) os << "+" << static_cast<unsigned>(m);
    return os << std::dec;
}

// An isolated presentation form is the plain letter, as the font draws it.
char32_t Isolated(char32_t c) {
    if (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE) != U_DT_ISOLATED)
        return c;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    UChar decomposed[8];
    const int32_t n =
        unorm2_getRawDecomposition(nfkd, static_cast<UChar32>(c), decomposed, 8, &status);
    return U_SUCCESS(status) && n == 1 ? decomposed[0] : c;
}

// The font draws some pairs of marks as one glyph (shadda with fatha, U+FC60): its
// compatibility decomposition, spaces left out, gives the marks back.
std::u32string MarksOf(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    UChar decomposed[8];
    const int32_t n =
        unorm2_getRawDecomposition(nfkd, static_cast<UChar32>(c), decomposed, 8, &status);
    if (U_FAILURE(status) || n <= 0) return std::u32string(1, c);
    std::u32string out;
    for (int32_t i = 0; i < n; ++i)
        if (decomposed[i] != u' ') out += static_cast<char32_t>(decomposed[i]);
    return out;
}

// "uni0651064E" -> U+0651 U+064E; anything else is returned empty.
std::u32string CodePointsOfGlyphName(const std::string& name) {
    std::u32string out;
    if (name.rfind("uni", 0) != 0 || (name.size() - 3) % 4 != 0) return out;
    for (std::size_t i = 3; i < name.size(); i += 4)
        out += static_cast<char32_t>(std::stoul(name.substr(i, 4), nullptr, 16));
    return out;
}

// Left to right; a mark belongs to the letter before it.
std::vector<Letter> LettersOfShapedText(std::u32string_view visual) {
    std::vector<Letter> letters;
    for (char32_t c : visual) {
        if (ArabicShaping::IsTashkeel(c) && !letters.empty()) letters.back().marks += c;
        else letters.push_back({Isolated(c), {}});
    }
    for (auto& l : letters) std::sort(l.marks.begin(), l.marks.end());
    return letters;
}

// HarfBuzz lists glyphs left to right with each mark before the letter it sits on.
std::vector<Letter> LettersOfHarfBuzz(hb_font_t* font, const std::string& logical,
                                      std::string& problem) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, logical.c_str(), -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    hb_face_t* face = hb_font_get_face(font);
    std::vector<Letter> letters;
    std::u32string pending;
    for (unsigned i = 0; i < count; ++i) {
        char name[64] = "";
        hb_font_get_glyph_name(font, glyphs[i].codepoint, name, sizeof name);
        const std::u32string cps = CodePointsOfGlyphName(name);
        if (cps.empty()) problem += std::string(" unreadable glyph ") + name;
        if (hb_ot_layout_get_glyph_class(face, glyphs[i].codepoint) ==
            HB_OT_LAYOUT_GLYPH_CLASS_MARK) {
            for (char32_t c : cps) pending += MarksOf(c);
            continue;
        }
        if (cps.size() != 1) problem += std::string(" letter glyph ") + name;
        letters.push_back({cps.empty() ? 0 : Isolated(cps[0]), pending});
        pending.clear();
    }
    if (!pending.empty()) problem += " marks with no letter";
    for (auto& l : letters) std::sort(l.marks.begin(), l.marks.end());
    hb_buffer_destroy(buffer);
    return letters;
}

// Vocalised words, many of them with a vowel, shadda or sukun between lam and alef.
const char* const kWords[] = {
    "لَا",    "لَآ",     "لِأَنَّ",    "سَلَامٌ",  "كَلَامٌ", "صَلَاةٌ",    "بِلَادٌ",    "غِلَافٌ",  "خِلَالَ",   "مَلَابِسُ",
    "فَلَاحٌ",  "عِلَاجٌ",   "إِسْلَامِيٌّ", "عَلَّامَةٌ", "أَهْلًا", "الْأَلْوَانُ", "لِلْأَطْفَالِ", "لَآلِئُ",  "الْإِطَارُ", "كِلَاهُمَا",
    "لِمَاذَا", "مَرْحَبًا",  "شُكْرًا",   "حِذَاءٌ",  "كَعْبٌ",  "جِلْدٌ",     "نَعْلٌ",     "فُسْتَانٌ", "حَقِيبَةٌ",  "لُؤْلُؤٌ",
    "تَصْمِيمٌ", "أَصْدِقَاءُ", "زَهْرَةٌ",   "جَمِيلَةٌ", "اِخْتَرْ", "ظِلَالٌ",    "هِلَالٌ",    "طِلَاءٌ",  "مُلَاءَمَةٌ", "تَلَأْلَأَ",
};

class AgainstHarfBuzz : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        face = FontFace::Load(FontLibrary::FontsFolder() + "/NotoSansArabic-Regular.ttf");
    }
    static void TearDownTestSuite() { face.reset(); }
    static inline std::shared_ptr<FontFace> face;
};

TEST_P(AgainstHarfBuzz, SameLettersFormsAndMarks) {
    ASSERT_TRUE(face) << "the shipped Noto Sans Arabic";
    const std::string word = GetParam();
    std::string problem;
    const auto expected = LettersOfHarfBuzz(face->hbFont(), word, problem);
    ASSERT_TRUE(problem.empty()) << word << ":" << problem;
    const auto shaped = DecodeUtf8(ArabicShaping::Fix(word, true, false)).chars;
    EXPECT_EQ(LettersOfShapedText(shaped), expected) << word;
}

INSTANTIATE_TEST_SUITE_P(VocalisedWords, AgainstHarfBuzz, ::testing::ValuesIn(kWords));

// The same words without their marks: the routine drops them and still joins alike.
TEST_P(AgainstHarfBuzz, SameLettersWithoutMarks) {
    ASSERT_TRUE(face);
    std::u32string bare;
    for (char32_t c : DecodeUtf8(GetParam()).chars)
        if (!ArabicShaping::IsTashkeel(c)) bare += c;
    const std::string word = EncodeUtf8(bare);
    std::string problem;
    const auto expected = LettersOfHarfBuzz(face->hbFont(), word, problem);
    ASSERT_TRUE(problem.empty()) << word << ":" << problem;
    EXPECT_EQ(LettersOfShapedText(DecodeUtf8(ArabicShaping::Fix(GetParam(), false, false)).chars),
              expected)
        << word;
}

}  // namespace
