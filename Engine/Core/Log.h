#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's log. Every line goes to up to three places:
// - the console (stderr) as "[info] ...", "[warning] ...", "[error] ...": warnings, errors and
//   milestones only, unless verbose; rich-text tags (<b>, <i>, <color=...>, <size=...>) become
//   ANSI styles on a terminal and are stripped elsewhere;
// - the log file, when one is open: every line, tags stripped, with the time since it opened;
// - a sink, when one is installed (tests capture lines with it), with the text as logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    enum class ConsoleStyle { Plain, Ansi };

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    // An info line a player wants to see on the console without --verbose (the game started,
    // a screenshot was saved, a race ended).
    static void milestone(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Replaces the sink (nullptr removes it). Returns the previous sink.
    static Sink setSink(Sink sink);
    // When false, lines still reach the sink and the file but the console stays quiet while a
    // sink is installed (used by tests).
    static void setEchoToStderr(bool echo);

    // The console shows every line (--verbose) or only warnings, errors and milestones.
    static void setVerbose(bool verbose);
    static bool verbose();
    // How the console renders tags; the default is Ansi when stderr is a terminal that takes
    // colours (TERM not "dumb", NO_COLOR unset), Plain otherwise.
    static void setConsoleStyle(ConsoleStyle style);
    static ConsoleStyle consoleStyle();
    static ConsoleStyle detectConsoleStyle();

    // Opens the log file at `path`, first keeping a previous file as `path` + ".1" (replacing an
    // older one). Returns an empty string, or why the file could not be opened (the game goes on
    // without it).
    static std::string openFile(const std::filesystem::path& path);
    static void closeFile();

    // The three renderings of a line's text.
    static std::string renderAnsi(std::string_view richText);
    static std::string stripTags(std::string_view richText);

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
