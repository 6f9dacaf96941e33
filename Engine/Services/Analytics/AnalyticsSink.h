#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One design event as the analytics service records it.
struct AnalyticsEvent {
    double t = 0.0;   // real seconds since the engine started
    std::string name; // "category:action[:item]"
    std::optional<double> value;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Where the analytics service hands its events.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void record(const AnalyticsEvent& event) = 0;
};

// Keeps every event in memory: headless runs and tests read them back.
class MemoryAnalyticsSink final : public AnalyticsSink {
public:
    void record(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        out.reserve(events_.size());
        for (const AnalyticsEvent& e : events_) {
            out.push_back(e.name);
        }
        return out;
    }
    int count(std::string_view name) const {
        int n = 0;
        for (const AnalyticsEvent& e : events_) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }
    void clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

} // namespace engine
