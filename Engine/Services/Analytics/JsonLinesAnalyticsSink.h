#pragma once

#include "Engine/Services/Analytics/AnalyticsSink.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The analytics service's local sink: appends one JSON object a line,
//   {"t": 12.5, "event": "gameplay:gamestarted", "value": null}
// and flushes every line, so a crash loses nothing that was sent. A file that can't be opened or
// written is logged once (the game carries on without it); every later event tries again, and the
// first one that gets through is logged as well.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit JsonLinesAnalyticsSink(std::filesystem::path file);
    ~JsonLinesAnalyticsSink() override;
    JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
    JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

    void record(const AnalyticsEvent& event) override;

    const std::filesystem::path& file() const { return path_; }
    // True while the file can't be written.
    bool failing() const { return failing_; }

    // The line for one event, without its line break. Names are JSON-escaped; bytes that are no
    // valid UTF-8 become U+FFFD; a value that is no finite number is written as null.
    static std::string formatLine(const AnalyticsEvent& event);

private:
    bool open();
    void fail(const std::string& what);
    void close();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool failing_ = false;
};

} // namespace engine
