#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace velkora::bench {

// The game's race scene built in-process the way a headless run builds it (engine systems,
// content, the "drive" autopilot holding the gas and weaving through traffic), on a fresh data
// folder that is removed afterwards. Log lines are counted, not printed, so they do not drown
// the benchmark table.
//
// The engine's services and runtime are process-wide: one session at a time, and none while
// another part of the binary keeps a runtime alive.
class RaceSession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    RaceSession();
    ~RaceSession();
    RaceSession(const RaceSession&) = delete;
    RaceSession& operator=(const RaceSession&) = delete;

    // Opens the data folder and services and loads the localization tables. Empty on success,
    // else what went wrong.
    std::string openServices(uint64_t seed = 1);
    // A new runtime with the engine systems, the content and the autopilot, then the race scene
    // and its first frame. Empty on success, else what went wrong.
    std::string startRace();
    // Shuts the runtime down (the race saves as it goes away) and drops it.
    void endRace();

    void frame();
    // Drives until at least `count` traffic cars are active. Empty on success, else what went
    // wrong (no traffic, the race ended, or the cars never reached `count` in `maxSeconds`).
    std::string driveUntilTraffic(int count, float maxSeconds);

    // Dense traffic, for measuring the race with many cars driving: pooled cars the race has not
    // activated (or has taken back) are put in the least crowded lane, in the widest gap ahead
    // of the player, and activated until `upTo` cars are active (the whole pool by default).
    // Returns the number of active cars.
    int fillTraffic(int upTo = std::numeric_limits<int>::max());
    // Restores the player's hit points, so dense traffic does not end the race.
    void healPlayer();

    engine::Runtime& runtime() { return *runtime_; }
    int activeTrafficCars() const;
    int trafficPoolSize() const;
    bool raceRunning() const;
    size_t objectCount() const;
    engine::Runtime::PassSizes passSizes() const;
    int warnings() const { return warnings_; }
    int errors() const { return errors_; }
    const std::string& firstProblem() const { return firstProblem_; }

private:
    std::filesystem::path folder_;
    bool servicesOpen_ = false;
    std::unique_ptr<engine::Runtime> runtime_;
    bool sinkInstalled_ = false;
    engine::Log::Sink previousSink_;
    int warnings_ = 0;
    int errors_ = 0;
    std::string firstProblem_;
};

} // namespace velkora::bench
