#include "engine/automation/Script.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextValues.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetPacks.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// How each command reads its arguments.
enum class Shape {
    Nothing,
    Numbers,
    Word,
    // The rest of the line as one text, with the blanks between its words kept.
    Text,
    WordText,      // PATH TEXT, KEY VALUE
    WordWordText,  // send
    WordNumber,    // wait-for PATH [SECONDS]
    WordNumbers,   // drag-object PATH DX DY [FRAMES]
    DataPath,      // a path inside the data folder
    DateTime,      // clock
};
struct Form {
    Shape shape;
    // Both limits are read only by ReadNumbers, so they count for Numbers and WordNumbers alone;
    // the other shapes leave them at 0 and check their own arguments.
    int minNumbers = 0;
    int maxNumbers = 0;
};

const std::map<std::string, Form, std::less<>>& Forms() {
    static const std::map<std::string, Form, std::less<>> forms = {
        {"frames", {Shape::Numbers, 1, 1}},
        {"seconds", {Shape::Numbers, 1, 1}},
        {"move", {Shape::Numbers, 2, 2}},
        {"press", {Shape::Numbers, 2, 2}},
        {"release", {Shape::Numbers, 2, 2}},
        {"tap", {Shape::Numbers, 2, 2}},
        {"drag", {Shape::Numbers, 4, 5}},
        {"pinch", {Shape::Numbers, 4, 5}},
        {"advance-clock", {Shape::Numbers, 1, 1}},
        {"key", {Shape::Word}},
        {"tap-object", {Shape::Word}},
        {"tap-near", {Shape::WordNumbers, 2, 2}},
        {"drag-object", {Shape::WordNumbers, 2, 3}},
        {"expect-object", {Shape::Word}},
        {"expect-inactive", {Shape::Word}},
        {"expect-no-object", {Shape::Word}},
        {"wait-for", {Shape::WordNumber}},
        {"expect-text", {Shape::WordText}},
        {"expect-pref", {Shape::WordText}},
        {"expect-saved-pref", {Shape::WordText}},
        {"expect-file", {Shape::DataPath}},
        {"expect-no-file", {Shape::DataPath}},
        {"send", {Shape::WordWordText}},
        {"expect-field", {Shape::WordWordText}},
        {"screenshot", {Shape::Text}},
        {"log", {Shape::Text}},
        {"expect-log", {Shape::Text}},
        {"wait-for-log", {Shape::Text}},
        {"clock", {Shape::DateTime}},
        {"pause", {Shape::Nothing}},
        {"resume", {Shape::Nothing}},
        {"restart", {Shape::Nothing}},
    };
    return forms;
}

constexpr double kDefaultWaitSeconds = 5.0;
// Work on the workers runs on the wall clock while the driver's frames run as fast as
// they can: a line from it gets a long wait.
constexpr double kLogWaitSeconds = 120.0;

// Cuts the first word off `rest` and returns it, leaving `rest` at the start of the next word: "a
// b c" gives "a" and leaves "b c". Callers can therefore test rest.empty() for "nothing more on
// the line". The word is a view into the caller's text, so it must be copied to outlive that text.
std::string_view NextWord(std::string_view& rest) {
    rest = TrimBlanks(rest);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view word = rest.substr(0, end);
    rest = TrimBlanks(rest.substr(end));
    return word;
}

// A play runs as many frames as it says: a count or a duration out of these bounds is a
// typing slip that would hang the play (or overflow the frame count), not a wish.
constexpr double kMaxFrames = 1e6;
constexpr double kMaxSeconds = 1e4;

std::string ReadNumber(std::string_view word, std::vector<double>& out) {
    double d;
    // The parse has to come first, since `d` holds nothing until it succeeds. The finite test
    // matters because CheckBounds looks only at counts and durations; coordinates get no later
    // check for infinity or NaN.
    if (!ParseNumber(word, d) || !std::isfinite(d))
        return "'" + std::string(word) + "' is no number";
    out.push_back(d);
    return {};
}

// Every number after the name, checked against the count the command takes.
std::string ReadNumbers(std::string_view rest, const std::string& name, const Form& form,
                        std::vector<double>& out) {
    while (!rest.empty())
        if (std::string fault = ReadNumber(NextWord(rest), out); !fault.empty()) return fault;
    // The count is the size of `out`, so `out` must come in empty; Parse makes a fresh Command for
    // each line.
    const int count = static_cast<int>(out.size());
    // The message joins the two limits with "or", which reads right only while they are at most
    // one apart, as with drag: "drag takes 4 or 5 numbers".
    if (count < form.minNumbers || count > form.maxNumbers)
        return name + " takes " + std::to_string(form.minNumbers) +
               (form.maxNumbers > form.minNumbers ? " or " + std::to_string(form.maxNumbers)
                                                  : std::string()) +
               (form.maxNumbers == 1 ? " number" : " numbers");
    return {};
}

// Digits where `pattern` has 'd', the pattern's own character elsewhere.
bool Matches(std::string_view text, std::string_view pattern) {
    // Equal lengths let one index walk both views, and they make the fixed offsets that
    // ReadDateTime passes to Digits valid.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

// Reads `count` characters from `at` as a decimal number, with no check of its own: Matches must
// have passed first. Digits("2024-03-05", 5, 2) reads '0' then '3' and gives 3.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// "YYYY-MM-DD HH:MM:SS" as a UTC time; none unless it is a real date and time of day.
std::optional<Clock::TimePoint> ReadDateTime(std::string_view rest) {
    const std::string_view date = NextWord(rest);
    const std::string_view time = NextWord(rest);
    if (!rest.empty() || !Matches(date, "dddd-dd-dd") || !Matches(time, "dd:dd:dd"))
        return std::nullopt;
    using namespace std::chrono;
    // Building the date checks nothing; day.ok() below does, leap years included. "2023-02-29"
    // fits the pattern but is refused there, while "2024-02-29" passes.
    const year_month_day day{year(Digits(date, 0, 4)),
                             month(static_cast<unsigned>(Digits(date, 5, 2))),
                             std::chrono::day(static_cast<unsigned>(Digits(date, 8, 2)))};
    const int h = Digits(time, 0, 2), m = Digits(time, 3, 2), s = Digits(time, 6, 2);
    // The fields come from digits alone and cannot be negative, so upper limits are enough.
    // 24:00:00 and a leap second's :60 are both refused.
    if (!day.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days(day) + hours(h) + minutes(m) + seconds(s);
}

// Why `path` is no path inside the data folder, or empty. `normal` gets it with "." and
// ".." taken out by the text alone, so the path looked up is the one checked here (the
// file system would refuse "x/.." where there is no x).
std::string DataPathFault(const std::string& path, std::string& normal) {
    const std::filesystem::path p(path);
    // A rooted path must go before Check joins it to the data folder, because the path `/`
    // operator drops its left side when the right side is absolute.
    if (p.has_root_path()) return "'" + path + "' is not relative to the data folder";
    // After this, any ".." that climbs out stands at the front, so one look at the first element
    // is enough: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    const std::filesystem::path n = p.lexically_normal();
    if (!n.empty() && *n.begin() == "..") return "'" + path + "' leaves the data folder";
    normal = n.string();
    return {};
}

// Frame counts whole and durations not negative, both within the bounds above.
std::string CheckBounds(const std::string& name, const std::vector<double>& n) {
    const auto count = [&](double v) {
        return v >= 0 && v <= kMaxFrames && v == std::floor(v)
                   ? std::string()
                   : name + " takes a whole number of frames up to " +
                         fmt::format("{}", kMaxFrames);
    };
    const auto duration = [&](double v) {
        return v >= 0 && v <= kMaxSeconds
                   ? std::string()
                   : name + " takes a time from 0 to " + fmt::format("{}", kMaxSeconds) + " s";
    };
    if (name == "frames") return count(n[0]);
    if ((name == "drag" || name == "pinch") && n.size() > 4) return count(n[4]);
    if (name == "drag-object" && n.size() > 2) return count(n[2]);
    if (name == "seconds" || (name == "wait-for" && !n.empty())) return duration(n[0]);
    return {};
}

// Equal as a player would read them: word by word, numbers within 0.0001 (a float's last
// digits are no part of what a check means), other words exactly.
bool SameValue(std::string_view shown, std::string_view wanted) {
    // Going on while either side has words makes a missing or extra word count: "1 2" against "1 2
    // 3" still compares the "3" instead of stopping early.
    while (!shown.empty() || !wanted.empty()) {
        const std::string_view a = NextWord(shown), b = NextWord(wanted);
        double x, y;
        if (a == b) continue;
        // Reached only when the words differ as text, so both must be numbers: "1.50" equals
        // "1.5", but "1.5" and "1.5002" are too far apart. The negated <= also makes a NaN
        // difference count as unequal, which a plain > would let through.
        if (!ParseNumber(a, x) || !ParseNumber(b, y) || !(std::fabs(x - y) <= 1e-4)) return false;
    }
    return true;
}

// Why the field `member` ("Type.field") of the active object at `path` does not read
// `wanted`, or empty.
std::string FieldFault(const std::string& path, const std::string& member,
                       const std::string& wanted) {
    std::string why;
    const std::optional<std::string> field = Driver::FieldText(path, member, &why);
    if (!field) return why;
    const std::string& shown = *field;
    if (!SameValue(shown, wanted))
        return "'" + path + "' " + member + " is '" + shown + "', not '" + wanted + "'";
    return {};
}

}  // namespace

// Fills the fields of `c` that its command's shape uses and returns the fault, or empty. The name
// must already be known, because the result of find is used without a test; Parse checks that
// first.
std::string Script::ReadArguments(std::string_view rest, Command& c) {
    const Form& form = Forms().find(c.name)->second;
    switch (form.shape) {
        case Shape::Nothing:
            if (!rest.empty()) return c.name + " takes nothing";
            break;
        case Shape::Numbers: {
            if (std::string fault = ReadNumbers(rest, c.name, form, c.numbers); !fault.empty())
                return fault;
            return CheckBounds(c.name, c.numbers);
        }
        case Shape::Word:
        case Shape::DataPath:
            c.word = std::string(NextWord(rest));
            if (c.word.empty() || !rest.empty())
                return c.name + (form.shape == Shape::Word ? " takes one name" : " takes one path");
            // Checking the name now lets Execute dereference the key code without a test.
            if (c.name == "key" && !KeyCodeFromName(c.word)) return "unknown key '" + c.word + "'";
            // The command keeps both forms: `word` has the path as written, for messages, and
            // `text` the normal form that Check looks up.
            if (form.shape == Shape::DataPath) return DataPathFault(c.word, c.text);
            break;
        case Shape::Text:
            c.text = std::string(rest);
            if (c.text.empty()) return c.name + " needs a text";
            break;
        case Shape::WordText:
            c.word = std::string(NextWord(rest));
            c.text = std::string(rest);
            // One test covers both parts, since a line without a first word has no text either. It
            // also means that these commands cannot ask for an empty value.
            if (c.text.empty())
                return c.name +
                       (c.name.ends_with("-pref") ? " takes KEY VALUE" : " takes PATH TEXT");
            break;
        case Shape::WordWordText:
            c.word = std::string(NextWord(rest));
            c.method = std::string(NextWord(rest));
            c.text = std::string(rest);
            // expect-field shares this shape but needs more: a value, and a dot that is neither
            // first nor last in the second word. For send the text may be empty.
            if (c.name == "expect-field") {
                const std::size_t dot = c.method.find('.');
                if (c.text.empty() || dot == 0 || dot == std::string::npos ||
                    dot + 1 == c.method.size())
                    return "expect-field takes PATH TYPE.FIELD VALUE";
                break;
            }
            if (c.word.empty() || c.method.empty()) return "send takes OBJECT METHOD [TEXT]";
            break;
        case Shape::WordNumber: {
            c.word = std::string(NextWord(rest));
            const std::string_view seconds = NextWord(rest);
            if (c.word.empty() || !rest.empty()) return c.name + " takes PATH [SECONDS]";
            // Leaving `numbers` empty is how Execute learns to use kDefaultWaitSeconds.
            if (seconds.empty()) break;
            if (std::string fault = ReadNumber(seconds, c.numbers); !fault.empty()) return fault;
            return CheckBounds(c.name, c.numbers);
        }
        case Shape::WordNumbers: {
            c.word = std::string(NextWord(rest));
            if (c.word.empty()) return c.name + " takes PATH DX DY [FRAMES]";
            if (std::string fault = ReadNumbers(rest, c.name, form, c.numbers); !fault.empty())
                return fault;
            return CheckBounds(c.name, c.numbers);
        }
        case Shape::DateTime: {
            const std::optional<Clock::TimePoint> time = ReadDateTime(rest);
            if (!time) return "clock takes YYYY-MM-DD HH:MM:SS, a real date and time";
            c.time = *time;
            break;
        }
    }
    return {};
}

// Reads the text line by line and gives either the whole script or nothing: the first bad line
// sets `error`, with its number, and drops the commands read so far.
std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    Script script;
    int lineNumber = 0;
    while (!text.empty()) {
        // Blank lines and comments count too, so the number in a fault matches the line in the
        // script's text.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A newline at the very end leaves an empty text, which ends the loop without counting
        // another line.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        line = TrimBlanks(line);
        // A '#' starts a comment only at the front of a line. Further on it is part of the
        // arguments: "log a # b" logs all of "a # b", and "tap 1 2 # x" is a fault.
        if (line.empty() || line.front() == '#') continue;

        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        Command c;
        c.line = lineNumber;
        std::string_view rest = line;
        c.name = std::string(NextWord(rest));
        if (!Forms().contains(c.name)) return fail("unknown command '" + c.name + "'");
        if (std::string fault = ReadArguments(rest, c); !fault.empty()) return fail(fault);
        script.commands_.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::string text;
    try {
        text = FileSystem::ReadFile(path);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    std::optional<Script> script = Parse(text, error);
    if (!script) error = path + ": " + error;
    return script;
}

// Tests one expect- command against the state at this moment; it plays no frames, so a script that
// must wait for something needs wait-for or frames before it.
std::string Script::Check(const Command& c, const LogCapture& log) {
    if (c.name == "expect-object") {
        if (!GameObject::Find(c.word)) return "no active object '" + c.word + "'";
    } else if (c.name == "expect-inactive") {
        // The object has to exist: one that is missing is a fault here, while expect-no-object
        // wants it missing and fails even on an inactive one.
        const GameObject* go = GameObject::FindIncludingInactive(c.word);
        if (!go) return "no object '" + c.word + "'";
        if (go->activeInHierarchy()) return "'" + c.word + "' is active";
    } else if (c.name == "expect-no-object") {
        if (const GameObject* go = GameObject::FindIncludingInactive(c.word))
            return "'" + c.word + "' is there" + (go->activeInHierarchy() ? "" : " (inactive)");
    } else if (c.name == "expect-log") {
        if (!log.Contains(c.text)) return "the log has no line with '" + c.text + "'";
    } else if (c.name == "expect-text") {
        const GameObject* go = GameObject::Find(c.word);
        if (!go) return "no active object '" + c.word + "'";
        const Text* text = go->GetComponent<Text>();
        // A Text on the object itself wins; its children are searched only when it has none, so a
        // script can name a button and check the label under it.
        if (!text) text = go->GetComponentInChildren<Text>();
        if (!text) return "no active Text on or under '" + c.word + "'";
        if (text->text() != c.text)
            return "'" + c.word + "' shows '" + text->text() + "', not '" + c.text + "'";
    } else if (c.name == "expect-pref") {
        const std::optional<std::string> value = PlayerPrefs::GetText(c.word);
        if (!value) return "no preference '" + c.word + "'";
        if (*value != c.text)
            return "preference '" + c.word + "' is '" + *value + "', not '" + c.text + "'";
    } else if (c.name == "expect-saved-pref") {
        const std::optional<std::string> value = PlayerPrefs::StoredText(c.word);
        if (!value) return "no preference '" + c.word + "' in the file";
        if (*value != c.text)
            return "preference '" + c.word + "' is '" + *value + "' in the file, not '" + c.text +
                   "'";
    } else if (c.name == "expect-field") {
        return FieldFault(c.word, c.method, c.text);
    } else if (c.name == "expect-file" || c.name == "expect-no-file") {
        // With an error code, exists() reports a failed lookup by returning false instead of
        // throwing, so such a lookup counts as no file there.
        std::error_code ec;
        const bool there = std::filesystem::exists(
            std::filesystem::path(Application::persistentDataPath()) / c.text, ec);
        if (c.name == "expect-file" && !there) return "no file '" + c.word + "' in the data folder";
        if (c.name == "expect-no-file" && there) return "'" + c.word + "' is in the data folder";
    }
    return {};
}

std::string Script::Execute(const Command& c, Driver& driver, const LogCapture& log) {
    const std::vector<double>& n = c.numbers;
    const auto point = [&](std::size_t i) {
        return Vector2(static_cast<float>(n[i]), static_cast<float>(n[i + 1]));
    };
    if (c.name.starts_with("expect-")) return Check(c, log);
    if (c.name == "frames") driver.Step(static_cast<int>(n[0]));
    else if (c.name == "seconds") driver.StepSeconds(static_cast<float>(n[0]));
    else if (c.name == "move") driver.MoveTo(point(0));
    else if (c.name == "press") driver.Press(point(0));
    else if (c.name == "release") driver.Release(point(0));
    else if (c.name == "tap") driver.Tap(point(0));
    else if (c.name == "drag")
        driver.Drag(point(0), point(2), n.size() > 4 ? static_cast<int>(n[4]) : 10);
    else if (c.name == "pinch")
        driver.Pinch(point(0), static_cast<float>(n[2]), static_cast<float>(n[3]),
                     n.size() > 4 ? static_cast<int>(n[4]) : 10);
    else if (c.name == "key") driver.Key(*KeyCodeFromName(c.word));
    else if (c.name == "tap-object") {
        if (!driver.TapObject(c.word)) return "no active object '" + c.word + "' on screen";
    } else if (c.name == "tap-near") {
        const std::optional<Vector2> at = Driver::ScreenPointOf(c.word);
        if (!at) return "no active object '" + c.word + "' on screen";
        driver.Tap(*at + point(0));
    } else if (c.name == "drag-object") {
        if (!driver.DragObject(c.word, point(0), n.size() > 2 ? static_cast<int>(n[2]) : 10))
            return "no active object '" + c.word + "' on screen";
    } else if (c.name == "wait-for") {
        const double seconds = n.empty() ? kDefaultWaitSeconds : n[0];
        if (!driver.WaitUntil([&] { return GameObject::Find(c.word) != nullptr; }, seconds))
            return "'" + c.word + "' was not active within " + fmt::format("{} s", seconds);
    } else if (c.name == "wait-for-log") {
        if (!driver.WaitUntil([&] { return log.Contains(c.text); }, kLogWaitSeconds))
            return "no line with '" + c.text + "' within " + fmt::format("{} s", kLogWaitSeconds);
    } else if (c.name == "send") {
        if (!SendMessage(c.word, c.method, c.text))
            return "send " + c.word + " " + c.method + " reached nothing";
    } else if (c.name == "screenshot") driver.Screenshot(c.text);
    else if (c.name == "log") Log::Info(c.text);
    else if (c.name == "clock") Clock::Set(c.time);
    else if (c.name == "advance-clock") {
        if (!Clock::pinned()) return "advance-clock needs a pinned clock (clock first)";
        Clock::Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(n[0])));
    } else if (c.name == "pause" || c.name == "resume") {
        const bool pause = c.name == "pause";
        if (Runtime::paused() == pause)
            return pause ? "the app is already in the background"
                         : "the app is not in the background";
        Runtime::SetPaused(pause);
    } else if (c.name == "restart") {
        if (std::string fault = driver.Restart(); !fault.empty()) return "restart: " + fault;
    }
    return {};
}

Script::Play::Play(const Script& script, Driver& driver)
    : script_(script), driver_(driver), log_(std::make_unique<LogCapture>()) {}

Script::Play::~Play() = default;

bool Script::Play::Next() {
    if (!result_.ok || next_ >= script_.commands_.size()) return false;
    // The browser fetches a pack between the page's frames: a command now would run its
    // frames before it lands. The play's own frames wait with it, so they stay the
    // desktop's, frame for frame (timed things, such as the camera's idle drift, agree).
    if (AssetPacks::waiting()) return true;
    const Command& c = script_.commands_[next_++];
    if (std::string fault = Execute(c, driver_, *log_); !fault.empty())
        result_ = {false, c.line, std::move(fault)};
    return result_.ok && next_ < script_.commands_.size();
}

ScriptResult Script::Run(Driver& driver) const {
    Play play(*this, driver);
    while (play.Next()) {
    }
    return play.result();
}

}  // namespace engine
