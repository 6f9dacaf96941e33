/*
 * Sends each logged line through one function, emit, which offers it to the sink, then the log
 * file, then the console. All settings live in one shared LogOutputs behind a single recursive
 * mutex, which emit holds for the whole delivery, so lines from several threads don't mix.
 * Rich-text tags are recognised in one place, readTag; one renderer drops them, the other turns
 * them into terminal codes. LogCapture builds on setSink: it puts its own sink in place and hands
 * the earlier one back when destroyed.
 */
#include "Engine/Core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

struct LogOutputs {
    std::recursive_mutex mutex; // a sink may log again
    Log::Sink sink;
    bool echo = true;
    bool verbose = false;
    // This runs while outputs() is still building its static, so detectConsoleStyle must not call
    // outputs() itself: entering that initialisation again is undefined behaviour.
    Log::ConsoleStyle style = Log::detectConsoleStyle();
    // Null while no log file is open; emit tests this before writing, and closeFile sets it back
    // to null.
    std::FILE* file = nullptr;
    std::chrono::steady_clock::time_point fileOpened;
};

// Built on first use, so a line logged from another file's static initialiser still finds working
// outputs.
LogOutputs& outputs() {
    static LogOutputs o;
    return o;
}

// One recognised rich-text tag at the start of `text`: its name ("b", "i", "color", "size"),
// whether it closes, its value after '=' and its whole length. Anything else is plain text.
struct Tag {
    // Both views point into the text given to readTag and last only as long as it does.
    std::string_view name;
    std::string_view value;
    bool closing = false;
    std::size_t length = 0;
};

// Fills `tag` as it goes, so its contents count only when the result is true. For "<color=red>"
// the '>' is at 10, the name is "color", the value "red" and the length 11. The shortest tag,
// "<b>", sets the minimum of three characters.
bool readTag(std::string_view text, Tag& tag) {
    if (text.size() < 3 || text[0] != '<') {
        return false;
    }
    const std::size_t end = text.find('>');
    if (end == std::string_view::npos) {
        return false;
    }
    std::string_view inner = text.substr(1, end - 1);
    tag.closing = !inner.empty() && inner[0] == '/';
    if (tag.closing) {
        inner.remove_prefix(1);
    }
    const std::size_t eq = inner.find('=');
    tag.name = inner.substr(0, eq);
    tag.value = eq == std::string_view::npos ? std::string_view{} : inner.substr(eq + 1);
    if (tag.name != "b" && tag.name != "i" && tag.name != "color" && tag.name != "size") {
        return false;
    }
    // For an opening tag the two sides are equal in the bad cases: a color or size without a value
    // (true == true), or a b or i with one (false == false).
    if (tag.closing ? !tag.value.empty() || eq != std::string_view::npos
                    : (tag.name == "color" || tag.name == "size") == tag.value.empty()) {
        return false; // "</b=1>", "<color>", "<b=1>" are text, not tags
    }
    tag.length = end + 1;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The ANSI foreground code of a colour value: a name the UI toolkit knows or #rrggbb[aa].
std::string ansiColour(std::string_view value) {
    // The size check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (!value.empty() && value.front() == '"' && value.size() >= 2 && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    // Digit pairs start at 1, 3 and 5, so "#ff8000" gives 255;128;0. The two alpha digits of the
    // longer form are skipped without being checked. A bad digit gives an empty code, as an
    // unknown name does: the tag vanishes and the text keeps its style.
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            const int hi = hexDigit(value[1 + 2 * i]);
            const int lo = hexDigit(value[2 + 2 * i]);
            if (hi < 0 || lo < 0) {
                return {};
            }
            rgb[i] = hi * 16 + lo;
        }
        return "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" +
               std::to_string(rgb[2]) + "m";
    }
    struct Named {
        const char* name;
        const char* code;
    };
    static constexpr Named kNamed[] = {
        {"black", "30"},        {"red", "31"},    {"green", "32"}, {"yellow", "33"},      {"blue", "34"},
        {"magenta", "35"},      {"cyan", "36"},   {"white", "37"}, {"grey", "90"},        {"gray", "90"},
        {"orange", "38;5;208"}, {"purple", "35"}, {"lime", "92"},  {"brown", "38;5;130"},
    };
    for (const Named& n : kNamed) {
        if (value == n.name) {
            return std::string("\x1b[") + n.code + "m";
        }
    }
    return {};
}

void writeConsole(LogOutputs& o, LogLevel level, std::string_view message) {
    const char* name = Log::levelName(level);
    if (o.style == Log::ConsoleStyle::Ansi) {
        const char* colour = level == LogLevel::Error     ? "\x1b[31m"
                             : level == LogLevel::Warning ? "\x1b[33m"
                                                          : "";
        const std::string text = Log::renderAnsi(message);
        // Only the level label takes the level's colour; the reset comes before the message so
        // that its own tags start from the plain style.
        std::fprintf(stderr, "%s[%s]%s %s\n", colour, name, *colour ? "\x1b[0m" : "", text.c_str());
    } else if (message.find('<') == std::string_view::npos) {
        // Without a '<' there can be no tag, so the copy made by stripTags is saved. The view need
        // not end in a null character, hence the explicit length.
        std::fprintf(stderr, "[%s] %.*s\n", name, static_cast<int>(message.size()), message.data());
    } else {
        const std::string text = Log::stripTags(message);
        std::fprintf(stderr, "[%s] %s\n", name, text.c_str());
    }
}

void writeFile(LogOutputs& o, LogLevel level, std::string_view message) {
    // The steady clock keeps these times from jumping when the system time is changed.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - o.fileOpened).count();
    std::fprintf(o.file, "%10.3f [%s] ", seconds, Log::levelName(level));
    if (message.find('<') == std::string_view::npos) {
        std::fwrite(message.data(), 1, message.size(), o.file);
    } else {
        const std::string text = Log::stripTags(message);
        std::fwrite(text.data(), 1, text.size(), o.file);
    }
    std::fputc('\n', o.file);
    std::fflush(o.file); // the file is what a player attaches after a crash
}

void emit(LogLevel level, std::string_view message, bool milestone) {
    LogOutputs& o = outputs();
    std::lock_guard lock(o.mutex);
    // The sink runs with the lock held and before the file is written, so a line it logs itself
    // lands in the file ahead of the one that caused it.
    if (o.sink) {
        o.sink(level, message);
    }
    if (o.file) {
        writeFile(o, level, message);
    }
    const bool console = o.verbose || milestone || level != LogLevel::Info;
    // Echo matters only while a sink is installed: with echo off and no sink, a warning still
    // reaches the console.
    if (console && (!o.sink || o.echo)) {
        writeConsole(o, level, message);
    }
}

} // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view message) {
    emit(level, message, false);
}
void Log::info(std::string_view message) {
    emit(LogLevel::Info, message, false);
}
void Log::warning(std::string_view message) {
    emit(LogLevel::Warning, message, false);
}
void Log::error(std::string_view message) {
    emit(LogLevel::Error, message, false);
}
void Log::milestone(std::string_view message) {
    emit(LogLevel::Info, message, true);
}

Log::Sink Log::setSink(Sink s) {
    LogOutputs& o = outputs();
    std::lock_guard lock(o.mutex);
    Sink previous = std::move(o.sink);
    o.sink = std::move(s);
    return previous;
}

void Log::setEchoToStderr(bool e) {
    outputs().echo = e;
}

void Log::setVerbose(bool v) {
    outputs().verbose = v;
}
bool Log::verbose() {
    return outputs().verbose;
}

void Log::setConsoleStyle(ConsoleStyle style) {
    outputs().style = style;
}
Log::ConsoleStyle Log::consoleStyle() {
    return outputs().style;
}

Log::ConsoleStyle Log::detectConsoleStyle() {
    const char* term = std::getenv("TERM");
    const char* noColour = std::getenv("NO_COLOR");
    // NO_COLOR set to an empty string counts as unset.
    const bool colours =
        isatty(fileno(stderr)) && term && *term && std::strcmp(term, "dumb") != 0 && !(noColour && *noColour);
    return colours ? ConsoleStyle::Ansi : ConsoleStyle::Plain;
}

std::string Log::openFile(const std::filesystem::path& path) {
    // Closing first releases the current file before it may be renamed, also when the same path is
    // opened again.
    closeFile();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::path previous = path;
        // Appends to the file name itself, with no separator: "game.log" becomes "game.log.1".
        previous += ".1";
        std::filesystem::rename(path, previous, ec);
        // On this path a non-empty result can also mean that logging works: the file is open in
        // append mode and the text only warns that the old log was not set aside.
        if (ec) {
            // Kept as it is rather than lost; this run appends below it.
            std::FILE* f = std::fopen(path.c_str(), "a");
            if (!f) {
                return "the log file " + path.string() + " can't be opened: " + std::strerror(errno);
            }
            LogOutputs& o = outputs();
            std::lock_guard lock(o.mutex);
            o.file = f;
            o.fileOpened = std::chrono::steady_clock::now();
            return "the previous log couldn't be kept as " + previous.string() + " (" + ec.message() +
                   "); this run's log follows it in " + path.string();
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        return "the log file " + path.string() + " can't be opened: " + std::strerror(errno);
    }
    LogOutputs& o = outputs();
    std::lock_guard lock(o.mutex);
    o.file = f;
    o.fileOpened = std::chrono::steady_clock::now();
    return {};
}

void Log::closeFile() {
    LogOutputs& o = outputs();
    std::lock_guard lock(o.mutex);
    if (o.file) {
        std::fclose(o.file);
        o.file = nullptr;
    }
}

std::string Log::stripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        Tag tag;
        // When no tag starts here, just one character is taken, so a stray '<' stays and a real
        // tag right after it is still found: "< <b>Go</b>" gives "< Go".
        if (readTag(text, tag)) {
            text.remove_prefix(tag.length);
            continue;
        }
        out.push_back(text.front());
        text.remove_prefix(1);
    }
    return out;
}

std::string Log::renderAnsi(std::string_view text) {
    // Styles nest; closing one resets the terminal and re-applies those still open.
    struct Open {
        std::string_view name;
        std::string code;
    };
    // Oldest first. The names are views into the caller's text, which outlives this list.
    std::vector<Open> open;
    std::string out;
    out.reserve(text.size() + 16);
    bool styled = false;
    while (!text.empty()) {
        Tag tag;
        if (!readTag(text, tag)) {
            out.push_back(text.front());
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(tag.length);
        if (!tag.closing) {
            std::string code = tag.name == "b"       ? "\x1b[1m"
                               : tag.name == "i"     ? "\x1b[3m"
                               : tag.name == "color" ? ansiColour(tag.value)
                                                     : std::string(); // sizes have no terminal form
            out += code;
            styled = styled || !code.empty();
            // Tags with an empty code, such as sizes and unknown colours, are kept too, so that
            // their closers find their own opener and not an outer one of the same name.
            open.push_back({tag.name, std::move(code)});
            continue;
        }
        // Close the innermost open tag of that name; a stray closer changes nothing.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->name == tag.name) {
                // A reverse iterator's base() is one element further on, so stepping once first
                // makes it point at the found entry. Erasing invalidates `it`, which is why the
                // loop must end with the break below.
                open.erase(std::next(it).base());
                out += "\x1b[0m";
                // The reset clears every style, so the rest are written again from outermost to
                // innermost, letting the inner colour win. In "<b>x<i>y</b>z</i>", closing b
                // writes the reset and then the italic code, and z stays italic.
                for (const Open& o : open) {
                    out += o.code;
                }
                break;
            }
        }
    }
    if (styled && !open.empty()) {
        out += "\x1b[0m"; // an unclosed tag does not colour the next line
    }
    return out;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at its address while installed. The text is
    // copied because the view belongs to the caller. Lines caught here are not passed on to the
    // previous sink.
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Puts back the stored sink whatever is installed now, so nested captures must end in reverse
    // order of their creation.
    Log::setSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines_) {
        if (l.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_) {
        // Level and text must match on the same line.
        if (l.level == level && l.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_) {
        // Compares the whole line, unlike contains, which accepts a part: "lap" is contained in
        // "lap 2" but does not count it.
        if (l.text == text) {
            ++n;
        }
    }
    return n;
}

} // namespace engine
