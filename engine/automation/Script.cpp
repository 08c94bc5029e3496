#include "engine/automation/Script.h"

#include <map>

#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/TextValues.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

// How each command reads its arguments.
enum class Shape { Numbers, Word, Text, WordWordText };
struct Form {
    Shape shape;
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
        {"key", {Shape::Word}},
        {"tap-object", {Shape::Word}},
        {"expect-object", {Shape::Word}},
        {"send", {Shape::WordWordText}},
        {"screenshot", {Shape::Text}},
        {"log", {Shape::Text}},
        {"expect-log", {Shape::Text}},
    };
    return forms;
}

std::string_view NextWord(std::string_view& rest) {
    rest = TrimBlanks(rest);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view word = rest.substr(0, end);
    rest = TrimBlanks(rest.substr(end));
    return word;
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    Script script;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#') continue;

        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        Command c;
        c.line = lineNumber;
        std::string_view rest = line;
        c.name = std::string(NextWord(rest));
        const auto form = Forms().find(c.name);
        if (form == Forms().end()) return fail("unknown command '" + c.name + "'");
        switch (form->second.shape) {
            case Shape::Numbers:
                while (!rest.empty()) {
                    double d;
                    const std::string_view w = NextWord(rest);
                    if (!ParseNumber(w, d)) return fail("'" + std::string(w) + "' is no number");
                    c.numbers.push_back(static_cast<float>(d));
                }
                if (static_cast<int>(c.numbers.size()) < form->second.minNumbers ||
                    static_cast<int>(c.numbers.size()) > form->second.maxNumbers)
                    return fail(c.name + " takes " + std::to_string(form->second.minNumbers) +
                                (form->second.maxNumbers > form->second.minNumbers
                                     ? " or " + std::to_string(form->second.maxNumbers)
                                     : std::string()) +
                                " numbers");
                break;
            case Shape::Word:
                c.word = std::string(NextWord(rest));
                if (c.word.empty() || !rest.empty()) return fail(c.name + " takes one name");
                if (c.name == "key" && !KeyCodeFromName(c.word))
                    return fail("unknown key '" + c.word + "'");
                break;
            case Shape::Text:
                c.text = std::string(rest);
                if (c.text.empty()) return fail(c.name + " needs a text");
                break;
            case Shape::WordWordText:
                c.word = std::string(NextWord(rest));
                c.method = std::string(NextWord(rest));
                c.text = std::string(rest);
                if (c.word.empty() || c.method.empty())
                    return fail("send takes OBJECT METHOD [TEXT]");
                break;
        }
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

ScriptResult Script::Run(Driver& driver) const {
    LogCapture log;
    for (const Command& c : commands_) {
        const auto fail = [&](std::string message) {
            return ScriptResult{false, c.line, std::move(message)};
        };
        const std::vector<float>& n = c.numbers;
        if (c.name == "frames") driver.Step(static_cast<int>(n[0]));
        else if (c.name == "seconds") driver.StepSeconds(n[0]);
        else if (c.name == "move") driver.MoveTo({n[0], n[1]});
        else if (c.name == "press") driver.Press({n[0], n[1]});
        else if (c.name == "release") driver.Release({n[0], n[1]});
        else if (c.name == "tap") driver.Tap({n[0], n[1]});
        else if (c.name == "drag")
            driver.Drag({n[0], n[1]}, {n[2], n[3]}, n.size() > 4 ? static_cast<int>(n[4]) : 10);
        else if (c.name == "key") driver.Key(*KeyCodeFromName(c.word));
        else if (c.name == "tap-object") {
            if (!driver.TapObject(c.word))
                return fail("no active object '" + c.word + "' on screen");
        } else if (c.name == "expect-object") {
            if (!GameObject::Find(c.word)) return fail("no active object '" + c.word + "'");
        } else if (c.name == "send") {
            if (!SendMessage(c.word, c.method, c.text))
                return fail("send " + c.word + " " + c.method + " reached nothing");
        } else if (c.name == "screenshot") driver.Screenshot(c.text);
        else if (c.name == "log") Log::Info(c.text);
        else if (c.name == "expect-log") {
            if (!log.Contains(c.text)) return fail("the log has no line with '" + c.text + "'");
        }
    }
    return {};
}

}  // namespace engine
