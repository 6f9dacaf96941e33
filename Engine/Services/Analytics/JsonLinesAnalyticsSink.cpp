/*
 * Appends analytics events to a file that stays open between them. record() opens the file if
 * needed, formats the event, writes and flushes; a failure goes to fail(), which closes the file
 * and sets failing_, so the next record() begins by opening it again. That flag also keeps
 * repeated errors out of the log and tells open() to look for a partial line. It is cleared only
 * once a line has been written and flushed.
 */
#include "Engine/Services/Analytics/JsonLinesAnalyticsSink.h"

#include "Engine/Core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : path_(std::move(file)) {
    open();
}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
    close();
}

std::string JsonLinesAnalyticsSink::formatLine(const AnalyticsEvent& event) {
    // The ordered variant keeps the keys as inserted: t, event, value. The plain json type would
    // sort them by name.
    nlohmann::ordered_json line;
    line["t"] = std::isfinite(event.t) ? event.t : 0.0;
    line["event"] = event.name;
    if (event.value && std::isfinite(*event.value)) {
        line["value"] = *event.value;
    } else {
        line["value"] = nullptr;
    }
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
// A write that failed halfway may have left a partial line; the next line must not join it.
bool endsInsideLine(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    bool inside = false;
    // Stepping one byte back from the end fails on an empty file, which then counts as not being
    // inside a line.
    if (std::fseek(f, -1, SEEK_END) == 0) {
        inside = std::fgetc(f) != '\n';
    }
    std::fclose(f);
    return inside;
}
} // namespace

bool JsonLinesAnalyticsSink::open() {
    if (file_) {
        return true;
    }
    const bool recovering = failing_;
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        fail(std::strerror(errno));
        return false;
    }
    if (recovering && endsInsideLine(path_)) {
        std::fputc('\n', file_);
    }
    return true;
}

void JsonLinesAnalyticsSink::fail(const std::string& what) {
    close();
    if (!failing_) {
        Log::error("Analytics events can't be written to " + path_.string() + ": " + what +
                   "; the game goes on without them");
    }
    failing_ = true;
}

void JsonLinesAnalyticsSink::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void JsonLinesAnalyticsSink::record(const AnalyticsEvent& event) {
    if (!open()) {
        return;
    }
    std::string line = formatLine(event);
    line += '\n';
    // Cleared so that an error left by an earlier call isn't reported as the cause of this one.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        fail(errno != 0 ? std::strerror(errno) : "write error");
        return;
    }
    if (failing_) {
        failing_ = false;
        Log::info("Analytics events are written to " + path_.string() + " again");
    }
}

} // namespace engine
