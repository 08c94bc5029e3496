// The engine's log: one place every diagnostic line goes through.
//
// Every line goes to the sinks (tests use LogCapture to read exactly what the game logged);
// the console shows those at or above its level: warnings and errors on stderr, info on
// stdout. The game's console shows warnings and errors unless asked for more.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Silences the default console output (the headless demo and benchmarks use it).
    static void SetConsoleEnabled(bool enabled);
    // The lowest level the console shows (Info by default); the sinks still get every line.
    static void SetConsoleLevel(LogLevel lowest);

    using Sink = std::function<void(const LogLine&)>;
    // Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every log line written while it lives (and still prints them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    // True when some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    // Number of lines that contain `fragment`.
    int Count(std::string_view fragment) const;
    void Clear();

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
