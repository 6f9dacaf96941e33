/*
 * Stamps design events with the engine's real time and passes them to whichever sink is installed.
 * Both designEvent() overloads end in send(), which drops nameless events before it looks for a
 * sink. The sink and the initialized flag share one process-wide state that reset() clears;
 * sending never consults the flag, so events sent before initialize() are recorded too.
 */
#include "Engine/Services/Analytics/Analytics.h"

#include "Engine/Compat/FloatChars.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Analytics/JsonLinesAnalyticsSink.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace {
struct State {
    std::unique_ptr<AnalyticsSink> sink;
    bool initialized = false;
};
// A function-local static is built on first use, so calls from other files' static initialisers
// find it constructed.
State& state() {
    static State s;
    return s;
}

// The float as the shortest decimal that reads back as it (12.3f gives 12.3, not
// 12.300000190734863), so the recorded number is the one the game meant.
double decimalValue(float value) {
    char buffer[48];
    // One byte is held back for the terminator strtod needs.
    const auto [end, ec] = toChars(buffer, buffer + sizeof buffer - 1, value);
    // If the conversion fails, the float is widened as it is, with its extra binary digits.
    if (ec != std::errc()) {
        return value;
    }
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

void send(std::string_view name, std::optional<double> value) {
    if (name.empty()) {
        Log::warning("An analytics design event without a name was dropped");
        return;
    }
    State& s = state();
    if (!s.sink) {
        return;
    }
    // Whole milliseconds are precise enough and keep the lines short.
    const double t = std::round(Time::realtimeSinceStartupAsDouble() * 1000.0) / 1000.0;
    s.sink->record(AnalyticsEvent{t, std::string(name), value});
}
} // namespace

void Analytics::initialize() {
    State& s = state();
    if (s.initialized) {
        Log::info("Analytics service already initialized");
        return;
    }
    s.initialized = true;
    Log::info("Analytics service initialized");
}

bool Analytics::isInitialized() {
    return state().initialized;
}

void Analytics::designEvent(std::string_view name) {
    send(name, std::nullopt);
}

void Analytics::designEvent(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::warning("Analytics design event " + std::string(name) +
                     " has no finite value; it is sent without one");
        send(name, std::nullopt);
        return;
    }
    send(name, decimalValue(value));
}

// Ownership of the old sink passes to the caller; ignoring the result, as openLocalSink() does,
// destroys that sink.
std::unique_ptr<AnalyticsSink> Analytics::setSink(std::unique_ptr<AnalyticsSink> sink) {
    return std::exchange(state().sink, std::move(sink));
}

AnalyticsSink* Analytics::sink() {
    return state().sink.get();
}

void Analytics::openLocalSink(const std::filesystem::path& dataFolder) {
    setSink(std::make_unique<JsonLinesAnalyticsSink>(dataFolder /
                                                     std::string(JsonLinesAnalyticsSink::kFileName)));
}

void Analytics::reset() {
    State& s = state();
    s.sink.reset();
    s.initialized = false;
}

} // namespace engine
