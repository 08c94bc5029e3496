/*
 * Turns times into text and back with an ICU date format for the culture in use. The culture name
 * is resolved lazily from the explicit setting or the environment, and the format is rebuilt when
 * that name no longer matches the one it was made for. Formatting, parsing and the pattern query
 * share that one cached format, so text written under a culture is read back with the same pattern
 * while the culture stays the same.
 */
#include "engine/platform/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kInvariantPattern = "MM/dd/yyyy HH:mm:ss";

struct State {
    std::optional<std::string> setting;  // none: the environment's
    std::string name;                    // in use
    // Separate from `name`, because an empty name is a valid answer: the invariant culture.
    bool resolved = false;
    std::string formatFor;  // the culture `format` was made for
    std::unique_ptr<icu::SimpleDateFormat> format;
};

State& Current() {
    static State state;
    return state;
}

// "M/d/yy h:mm:ss a" → "M/d/y h:mm:ss a": only a run of exactly two y outside quotes.
icu::UnicodeString WidenYear(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        const char16_t c = pattern[i];
        // A doubled '' flips the flag twice and so leaves it as it was.
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u'y') {
            int32_t run = 0;
            while (i + run < pattern.length() && pattern[i + run] == u'y') ++run;
            // The arguments are capacity, character and count: yy becomes y, while y and yyyy keep
            // their length.
            out.append(icu::UnicodeString(run == 2 ? 1 : run, u'y', run == 2 ? 1 : run));
            i += run;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

std::unique_ptr<icu::SimpleDateFormat> MakeFormat(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::SimpleDateFormat> format;
    if (!name.empty()) {
        const icu::Locale locale(name.c_str());
        std::unique_ptr<icu::DateFormat> general(icu::DateFormat::createDateTimeInstance(
            icu::DateFormat::kShort, icu::DateFormat::kMedium, locale));
        if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(general.get())) {
            icu::UnicodeString pattern;
            simple->toPattern(pattern);
            format = std::make_unique<icu::SimpleDateFormat>(WidenYear(pattern), locale, status);
        }
        if (!format || U_FAILURE(status)) {
            Log::Warning("Culture: no date pattern for '" + name + "'; the invariant one is used");
            format.reset();
            // ICU calls do nothing when handed a failed status, so it is cleared before the
            // fallback format is made.
            status = U_ZERO_ERROR;
        }
    }
    if (!format)
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(kInvariantPattern),
                                                         icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) throw std::runtime_error("Culture: ICU cannot make a date format");
    // Strict parsing refuses a date such as 31 February instead of rolling it over into March.
    format->setLenient(false);
    return format;
}

icu::SimpleDateFormat& Format() {
    State& s = Current();
    const std::string& name = Culture::Name();
    if (!s.format || s.formatFor != name) {
        s.format = MakeFormat(name);
        s.formatFor = name;
    }
    return *s.format;
}

UDate ToUDate(Clock::TimePoint time) {
    return static_cast<UDate>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// "de_DE.UTF-8@euro" → "de_DE"; "C" and "POSIX" → "" (the invariant culture).
std::string Normalised(std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
}

}  // namespace

std::string Culture::FromEnvironment() {
    // The first non-empty variable decides, even when it is C: LC_ALL=C with LANG=de_DE gives the
    // invariant culture.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return Normalised(value);
    return {};
}

const std::string& Culture::Name() {
    State& s = Current();
    if (!s.resolved) {
        s.name = s.setting ? *s.setting : FromEnvironment();
        s.resolved = true;
    }
    return s.name;
}

void Culture::Set(std::string name) {
    State& s = Current();
    // "C" is stored as a present but empty setting, which keeps the environment out; an empty name
    // stores none and lets it back in.
    s.setting = name.empty() ? std::nullopt : std::optional<std::string>(Normalised(name));
    s.resolved = false;
}

std::string Culture::GeneralPattern() {
    icu::UnicodeString pattern;
    Format().toPattern(pattern);
    std::string out;
    return pattern.toUTF8String(out);
}

std::string Culture::FormatGeneralDateTime(Clock::TimePoint time) {
    icu::UnicodeString text;
    Format().format(ToUDate(time), text);
    std::string out;
    return text.toUTF8String(out);
}

std::optional<Clock::TimePoint> Culture::ParseGeneralDateTime(std::string_view text) {
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (input.isEmpty()) return std::nullopt;
    icu::ParsePosition position(0);
    const UDate date = Format().parse(input, position);
    // The returned date alone cannot signal failure, so the position does: a mismatch sets the
    // error index, and trailing text leaves the index short of the end.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::duration<double, std::milli>(date)));
}

}  // namespace engine
