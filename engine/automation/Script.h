// Script: a recorded play, one command a line, run through a Driver. `heelcraft --headless
// --script FILE` plays one; tests use the same commands.
//
//   # a comment                    frames N            seconds S
//   move X Y      press X Y        release X Y         tap X Y
//   drag X1 Y1 X2 Y2 [FRAMES]      key NAME            (Escape, Return, Space, ...)
//   pinch X Y FROM TO [FRAMES]     (two fingers about X Y, FROM to TO pixels apart)
//   tap-object PATH                (a UI element or a 3D object, by name or path)
//   tap-near PATH DX DY            (DX DY pixels from the object's point: beside a 3D one)
//   drag-object PATH DX DY [FRAMES] (from the object's point, DX DY pixels away)
//   send OBJECT METHOD [TEXT]      (a registered method, as the native side calls it)
//   screenshot FILE                log TEXT
//   wait-for PATH [SECONDS]        (frames until PATH is active; fails after SECONDS, 5)
//   wait-for-log TEXT              (frames until a line of the log contains TEXT; fails
//                                   after 120 s: for work that runs on a worker)
//   pause         resume           (the app to the background and back, as a window's
//                                   minimising or focus loss does; a repeat fails)
//   clock YYYY-MM-DD HH:MM:SS      (pins the wall clock; the time is UTC)
//   advance-clock SECONDS          (moves the pinned clock, back when negative; fails
//                                   when the clock is not pinned: a play is repeatable)
//   restart                        (ends the game as a quit does and starts it again on
//                                   the same data folder, through the app's handler)
//
// Checks, which fail the play when not so:
//   expect-object PATH             (active)            expect-inactive PATH (there, not)
//   expect-no-object PATH          (no such object, active or not: destroyed or never made)
//   expect-log TEXT                (a line of the log since the play began contains it)
//   expect-text PATH TEXT          (the Text on PATH, else the first below it, shows TEXT)
//   expect-pref KEY VALUE          (the stored value as text: 1000, 0.5, guest)
//   expect-saved-pref KEY VALUE    (the same, as committed to the file: it survives a crash)
//   expect-file PATH               expect-no-file PATH (a file or folder in the data folder)
//   expect-field PATH TYPE.FIELD VALUE (a registered field of the object's component of
//                                   that type, as text: a number within 0.0001 of VALUE's)
//
// Points are screen pixels, y up from the bottom; seconds are the driver's frames. TEXT and
// VALUE are the rest of the line, compared exactly. Data-folder paths are relative and stay
// inside it. The whole script is checked before it runs: a bad line stops nothing half-way.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Driver;
class LogCapture;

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

    // Plays every command to the end (or the first failure) before returning.
    ScriptResult Run(Driver& driver) const;
    std::size_t size() const { return commands_.size(); }

    // A play a command at a time, for a main loop that must return between frames (the
    // browser's): each Next plays one command with the frames it takes. The script and
    // the driver must outlive it.
    class Play {
    public:
        Play(const Script& script, Driver& driver);
        ~Play();
        // False once the play is over: every command played, or one failed.
        bool Next();
        const ScriptResult& result() const { return result_; }

    private:
        const Script& script_;
        Driver& driver_;
        std::unique_ptr<LogCapture> log_;  // the log since the play began
        std::size_t next_ = 0;
        ScriptResult result_;
    };

private:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<double> numbers;
        std::string word;    // a name or path (send: the object; expect-pref: the key)
        std::string method;  // send: the method; expect-field: TYPE.FIELD
        std::string text;    // the rest of the line for commands that take text;
                             // expect-file, expect-no-file: the path without . and ..
        std::chrono::system_clock::time_point time;  // clock
    };
    // Reads the arguments after the command's name; the fault, or empty.
    static std::string ReadArguments(std::string_view rest, Command& c);
    // Plays one command; why it failed, or empty.
    static std::string Execute(const Command& c, Driver& driver, const LogCapture& log);
    static std::string Check(const Command& c, const LogCapture& log);

    std::vector<Command> commands_;
};

}  // namespace engine
