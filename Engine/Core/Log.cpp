/*
 * Sends each log line to an optional sink and to stderr, with both settings held in function-local
 * statics shared by all callers. LogCapture is a sink that stores lines: its constructor puts
 * itself in and its destructor puts back the sink it displaced, so nested captures must end in
 * reverse order of creation.
 */
#include "Engine/Core/Log.h"

#include <cstdio>

namespace engine {

namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
bool& echo() {
    static bool e = true;
    return e;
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
    if (sink()) {
        sink()(level, message);
    }
    // Without a sink the echo flag is ignored, so stderr stays quiet only when a sink is set and
    // echo is off.
    if (!sink() || echo()) {
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
    }
}

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warning(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

Log::Sink Log::setSink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void Log::setEchoToStderr(bool e) { echo() = e; }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay where it is while installed.
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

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
        if (l.level == level && l.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_) {
        // Counts whole-line matches, while contains accepts any substring.
        if (l.text == text) {
            ++n;
        }
    }
    return n;
}

} // namespace engine
