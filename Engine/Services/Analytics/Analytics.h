#pragma once

#include "Engine/Services/Analytics/AnalyticsSink.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// The game's analytics service: design events, a colon-separated name with an optional number,
// stamped with the engine's real time since start-up and handed to the installed sink (the
// local analytics.jsonl of the data folder in the game, memory in tests). Without a sink events
// go nowhere. Sending never fails towards the caller.
class Analytics {
public:
    // Starts the service for this run (the game's start scene does it). Events sent before are
    // recorded all the same; a second call only logs that the service already runs.
    static void initialize();
    static bool isInitialized();

    static void designEvent(std::string_view name);
    // A value that is no finite number is recorded without a value (logged).
    static void designEvent(std::string_view name, float value);

    // Replaces the sink; returns the previous one.
    static std::unique_ptr<AnalyticsSink> setSink(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink* sink();
    // Installs the local sink appending to `<dataFolder>/analytics.jsonl`.
    static void openLocalSink(const std::filesystem::path& dataFolder);

    // Not initialized, no sink: the state of a new process (tests start from it).
    static void reset();
};

} // namespace engine
