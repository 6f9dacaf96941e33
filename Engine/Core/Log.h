#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's log. Lines go to stderr as "[info] ...", "[warning] ...", "[error] ...".
// Tests install a capture sink to read what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Replaces the output (nullptr restores stderr). Returns the previous sink.
    static Sink setSink(Sink sink);
    // When false, lines still reach the sink but stderr stays quiet (used by tests).
    static void setEchoToStderr(bool echo);

    static const char* levelName(LogLevel level);
};

// Collects every log line while alive; restores the previous sink afterwards.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

} // namespace engine
