// Script: a recorded play, one command a line, run through a Driver. `heelcraft --headless
// --script FILE` plays one; tests use the same commands.
//
//   # a comment                    frames N            seconds S
//   move X Y      press X Y        release X Y         tap X Y
//   drag X1 Y1 X2 Y2 [FRAMES]      key NAME            (Escape, Return, Space, ...)
//   tap-object PATH                (a UI element or a 3D object, by name or path)
//   send OBJECT METHOD [TEXT]      (a registered method, as the native side calls it)
//   screenshot FILE                log TEXT
//   expect-object PATH             expect-log TEXT     (fail the play when not so)
//
// Points are screen pixels, y up from the bottom. The whole script is checked before it
// runs: a bad line stops nothing half-way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Driver;

struct ScriptResult {
    bool ok = true;
    int line = 0;         // the failing line, 1-based
    std::string message;  // what failed
};

class Script {
public:
    // None, with `error` naming the line and the fault, when a line does not parse.
    static std::optional<Script> Parse(std::string_view text, std::string& error);
    static std::optional<Script> Load(const std::string& path, std::string& error);

    ScriptResult Run(Driver& driver) const;
    std::size_t size() const { return commands_.size(); }

private:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<float> numbers;
        std::string word;    // a name or path (send: the object)
        std::string method;  // send: the method
        std::string text;    // the rest of the line for commands that take text
    };
    std::vector<Command> commands_;
};

}  // namespace engine
