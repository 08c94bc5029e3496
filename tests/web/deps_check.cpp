// Uses each third-party library the browser build links and prints what it produced, one
// line per result. Built twice by tests/web/check-deps, against the desktop's Debian
// libraries and against the wasm prefix of scripts/web-deps, and the two outputs must be
// the same: the source versions are the same, so a difference is a fault of the web build
// (a library built wrongly, ICU data filtered too far). Exits 1 when a result is plainly
// wrong on its own (a Thai line with no break, an empty date).
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <fribidi.h>
#include <ft2build.h>
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb.h>
#include <spng.h>
#include <sqlite3.h>
#include <turbojpeg.h>
#include <unicode/brkiter.h>
#include <unicode/datefmt.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <zlib.h>
#include FT_FREETYPE_H
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#ifndef DEPS_CHECK_FIXTURES
#define DEPS_CHECK_FIXTURES "/fixtures"
#endif
#ifndef DEPS_CHECK_FONTS
#define DEPS_CHECK_FONTS "/fonts"
#endif

namespace {

int failures = 0;

void Print(const std::string& what, const std::string& result) {
    std::printf("%s: %s\n", what.c_str(), result.c_str());
}

void Expect(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Fnv(const unsigned char* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

void Zlib() {
    const std::string text(1000, 'h');
    uLongf packedSize = compressBound(text.size());
    std::vector<Bytef> packed(packedSize);
    compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size());
    std::string back(text.size(), '\0');
    uLongf backSize = back.size();
    const int rc =
        uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packedSize);
    Expect(rc == Z_OK && back == text, "zlib round trip");
    Print("zlib", fmt::format("{} bytes -> {}, crc32 {:08x}", text.size(), packedSize,
                              crc32(0, reinterpret_cast<const Bytef*>(text.data()), text.size())));
}

void SmallLibraries() {
    Print("fmt", fmt::format("[{:>8.3f}|{:<4}|{:#x}]", 3.14159, "ab", 255));

    pugi::xml_document doc;
    doc.load_string("<shoe kind='boots'><part n='2'/><part n='5'/></shoe>");
    int sum = 0;
    for (pugi::xml_node part : doc.child("shoe").children("part"))
        sum += part.attribute("n").as_int();
    Print("pugixml",
          fmt::format("{} parts sum {}", doc.child("shoe").attribute("kind").value(), sum));
    Expect(sum == 7, "pugixml parse");

    const auto json = nlohmann::json::parse(R"({"coins": 120, "parts": ["heel", "sole"]})");
    Print("nlohmann_json", json.dump());

    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::vec4 v = turn * glm::vec4(1, 0, 0, 1);
    Print("glm", fmt::format("{:.3f} {:.3f} {:.3f}", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f));

    double parsed = 0;
    const char number[] = "3.25e2";
    fast_float::from_chars(number, number + sizeof number - 1, parsed);
    Print("fast_float", fmt::format("{}", parsed));
    Expect(parsed == 325.0, "fast_float parse");

    SDL_version sdl;
    SDL_GetVersion(&sdl);
    Expect(SDL_Init(SDL_INIT_TIMER) == 0, "SDL_Init");
    Print("sdl2", fmt::format("{}.{}.{}", sdl.major, sdl.minor, sdl.patch));
    SDL_Quit();
}

void Sqlite() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE design(name TEXT, coins INT);"
                 "INSERT INTO design VALUES('pump', 30), ('boot', 45), ('sandal', 25);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(name, ','), sum(coins) FROM design ORDER BY name",
                       -1, &st, nullptr);
    std::string result = "no row";
    if (sqlite3_step(st) == SQLITE_ROW)
        result = fmt::format("{} {}", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    Print("sqlite", fmt::format("{} {}", sqlite3_libversion(), result));
    Expect(result.find("100") != std::string::npos, "sqlite sum");
}

void Pictures() {
    const auto png = ReadFile(DEPS_CHECK_FIXTURES "/gradient.png");
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<unsigned char> pixels(size);
    const int rc = spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, 0);
    spng_ihdr ihdr{};
    spng_get_ihdr(ctx, &ihdr);
    spng_ctx_free(ctx);
    Expect(rc == 0, "spng decode");
    Print("spng", fmt::format("{}x{} fnv {:08x}", ihdr.width, ihdr.height,
                              Fnv(pixels.data(), pixels.size())));

    int w = 0, h = 0, n = 0;
    unsigned char* stb =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    Expect(stb && std::vector<unsigned char>(stb, stb + w * h * 4) == pixels, "stb and spng agree");
    stbi_image_free(stb);

    for (const char* name : {"baseline.jpg", "progressive.jpg", "grey.jpg"}) {
        const auto jpeg = ReadFile(std::string(DEPS_CHECK_FIXTURES "/") + name);
        tjhandle tj = tjInitDecompress();
        int width = 0, height = 0, sub = 0, space = 0;
        tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &width, &height, &sub, &space);
        std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
        const int jrc =
            tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, 0);
        tjDestroy(tj);
        Expect(jrc == 0 && width > 0, std::string("turbojpeg decode ") + name);
        Print(std::string("turbojpeg ") + name,
              fmt::format("{}x{} fnv {:08x}", width, height, Fnv(rgb.data(), rgb.size())));
    }
}

std::string Shape(FT_Library ft, const char* font, const char* text, hb_direction_t dir,
                  hb_script_t script) {
    FT_Face face = nullptr;
    if (FT_New_Face(ft, font, 0, &face) != 0) return "no font";
    FT_Set_Pixel_Sizes(face, 0, 32);
    hb_font_t* hb = hb_ft_font_create_referenced(face);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text, -1, 0, -1);
    hb_buffer_set_direction(buf, dir);
    hb_buffer_set_script(buf, script);
    hb_shape(hb, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    std::string out;
    for (unsigned i = 0; i < count; ++i)
        out += fmt::format("{}{}+{}", i ? " " : "", info[i].codepoint, pos[i].x_advance);
    hb_buffer_destroy(buf);
    hb_font_destroy(hb);
    FT_Done_Face(face);
    return out;
}

void Text() {
    FT_Library ft = nullptr;
    FT_Init_FreeType(&ft);
    FT_Face face = nullptr;
    Expect(FT_New_Face(ft, DEPS_CHECK_FONTS "/NotoSans-Regular.ttf", 0, &face) == 0,
           "freetype opens the font");
    if (face) {
        FT_Set_Pixel_Sizes(face, 0, 32);
        FT_Load_Char(face, 'H', FT_LOAD_RENDER);
        Print("freetype", fmt::format("{} glyphs, H {}x{} advance {}", face->num_glyphs,
                                      face->glyph->bitmap.width, face->glyph->bitmap.rows,
                                      face->glyph->advance.x >> 6));
        FT_Done_Face(face);
    }
    const std::string latin = Shape(ft, DEPS_CHECK_FONTS "/NotoSans-Regular.ttf", "Heelcraft ffi",
                                    HB_DIRECTION_LTR, HB_SCRIPT_LATIN);
    const std::string arabic = Shape(ft, DEPS_CHECK_FONTS "/NotoSansArabic-Regular.ttf",
                                     "مرحبا بالعالم", HB_DIRECTION_RTL, HB_SCRIPT_ARABIC);
    Print("harfbuzz latin", latin);
    Print("harfbuzz arabic", arabic);
    Expect(latin.find("+0") == std::string::npos, "harfbuzz latin advances");
    FT_Done_FreeType(ft);

    // Visual order of a mixed line, as code points.
    const std::string mixed = "shoe \xd8\xad\xd8\xb0\xd8\xa7\xd8\xa1 42";
    std::vector<FriBidiChar> logical(mixed.size());
    const FriBidiStrIndex len =
        fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, mixed.data(),
                                   static_cast<FriBidiStrIndex>(mixed.size()), logical.data());
    std::vector<FriBidiChar> visual(len + 1);
    FriBidiParType base = FRIBIDI_PAR_ON;
    fribidi_log2vis(logical.data(), len, &base, visual.data(), nullptr, nullptr, nullptr);
    std::string order;
    for (FriBidiStrIndex i = 0; i < len; ++i)
        order += fmt::format("{}{:x}", i ? " " : "", visual[i]);
    Print("fribidi", order);
}

// Line break offsets, as the game's text layout asks for them.
std::string Breaks(const char* locale, const char* text, int& interior) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
    if (U_FAILURE(status)) return std::string("error ") + u_errorName(status);
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    it->setText(s);
    std::string out;
    interior = 0;
    for (int32_t at = it->first(); at != icu::BreakIterator::DONE; at = it->next()) {
        out += fmt::format("{}{}", out.empty() ? "" : " ", at);
        if (at > 0 && at < s.length()) ++interior;
    }
    return out;
}

void Icu() {
    struct Line {
        const char* locale;
        const char* text;
    };
    const Line lines[] = {
        {"th", "ภาษาไทยเป็นภาษาที่สวยงามมาก"},
        {"ja", "日本語の文章を改行します。「靴」を作る。"},
        {"zh", "设计一双漂亮的鞋子。"},
        {"ko", "새 디자인을 만드세요"},
        {"en", "A shoe that looks like a shoe."},
    };
    for (const Line& line : lines) {
        int interior = 0;
        Print(std::string("icu line ") + line.locale, Breaks(line.locale, line.text, interior));
        Expect(interior >= 2, std::string("icu breaks a ") + line.locale + " line");
    }

    // The culture names the game formats and parses dates in, a few regions whose dates
    // read differently from their language's, and a long German date.
    const char* cultures[] = {"de_DE", "en_US", "fr_FR", "el_GR", "id_ID", "it_IT",
                              "ja_JP", "ko_KR", "ms_MY", "pl_PL", "pt_BR", "ru_RU",
                              "ar_SA", "es_ES", "sr_RS", "sv_SE", "zh_CN", "zh_TW",
                              "tr_TR", "uk_UA", "en_GB", "es_MX", "pt_PT", "de_CH"};
    const UDate when = 1767225600000.0 + 13.5 * 3600 * 1000;  // 2026-01-01 13:30 UTC
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
    for (const char* culture : cultures) {
        const icu::Locale locale(culture);
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
            icu::DateFormat::kShort, icu::DateFormat::kMedium, locale));
        icu::UnicodeString text;
        if (format) format->format(when, text);
        UErrorCode status = U_ZERO_ERROR;
        const UDate back = format ? format->parse(text, status) : 0;
        Print(std::string("icu date ") + culture, Utf8(text));
        Expect(text.length() > 0 && U_SUCCESS(status) && back == when,
               std::string("icu date round trip ") + culture);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat german(icu::UnicodeString("EEEE, d. MMMM y, HH:mm zzzz"),
                                 icu::Locale("de_DE"), status);
    icu::UnicodeString longDate;
    german.format(when, longDate);
    Print("icu long date de", Utf8(longDate));
    Expect(U_SUCCESS(status) && longDate.indexOf(icu::UnicodeString("Januar")) >= 0,
           "icu German month name");

    std::unique_ptr<icu::NumberFormat> number(
        icu::NumberFormat::createInstance(icu::Locale("de_DE"), status));
    icu::UnicodeString formatted;
    if (number) number->format(1234567.5, formatted);
    Print("icu number de", Utf8(formatted));
    icu::UnicodeString upper = icu::UnicodeString::fromUTF8("istanbul");
    upper.toUpper(icu::Locale("tr"));
    Print("icu upper tr", Utf8(upper));
}

}  // namespace

int main() {
    Zlib();
    SmallLibraries();
    Sqlite();
    Pictures();
    Text();
    Icu();
    std::printf("%s\n", failures ? "deps check FAILED" : "deps check ok");
    return failures ? 1 : 0;
}
