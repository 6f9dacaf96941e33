// The race as the game runs it: the real race scene with its pool of 50 traffic cars, driven by
// the "drive" autopilot on a fixed 1/60 s frame. Each benchmark builds its own race (seeded, on a
// fresh data folder) and runs a fixed stretch of driving, so runs are comparable with each other.
//
//   BM_RaceFrameTraffic/active:0         the race as players get it: the pool of 50 exists and
//                                        the traffic master activates cars at its own rhythm
//   BM_RaceFrameTraffic/active:N         N of the 50 pooled cars driving at once (3, 10, 25, 50)
//                                        in the same stretch of road ahead; cars the race takes
//                                        back are put ahead again between frames (not timed)
//   BM_RaceFrameAllocations/...          heap allocations per frame (mean, max, bytes)
//   BM_StartUp                           from an empty runtime to the race scene's first frame
//
// Allocation sites: VELKORA_ALLOC_TRACE=20 build/velkora_bench --benchmark_filter=BM_RaceFrameAllocations
// prints the call stacks of the first 20 allocations in measured frames (addr2line -fCe).
#include "Bench/Support/AllocationCounter.h"
#include "Bench/Support/RaceSession.h"
#include "Engine/Core/Runtime.h"
#include "Source/Vehicles/TrafficCars/TrafficSenseIndex.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using velkora::bench::AllocationScope;
using velkora::bench::RaceSession;

constexpr int kTrafficCars = 50;
// 100 s of driving per measurement.
constexpr int kMeasuredFrames = 6000;
// Long enough for the pool to exist and the first cars to be on the road.
constexpr float kWarmUpSeconds = 10.0f;

// A returning player's start: the data folder already holds the first launch's files, and the
// process has generated its procedural art and audio once. The first start (a first launch that
// also does the process's one-time generation, unless an earlier benchmark of this binary built
// a race) is the counter first_start_ms. Registered first of this file for that reason.
void BM_StartUp(benchmark::State& state) {
    RaceSession race;
    std::string error = race.openServices();
    const auto began = std::chrono::steady_clock::now();
    if (error.empty()) {
        error = race.startRace();
    }
    const std::chrono::duration<double, std::milli> firstStart = std::chrono::steady_clock::now() - began;
    race.endRace();
    for (auto _ : state) {
        if (error.empty()) {
            error = race.startRace();
        }
        state.PauseTiming();
        race.endRace(); // saves, as a quit does
        state.ResumeTiming();
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.counters["first_start_ms"] = firstStart.count();
    state.counters["log_problems"] = race.warnings() + race.errors();
}
BENCHMARK(BM_StartUp)->Iterations(20)->Unit(benchmark::kMillisecond);

// A race warmed up for measuring; nullptr (the benchmark skipped with the reason) on failure.
// active: 0 for the race's own rhythm, else the number of cars kept driving.
std::unique_ptr<RaceSession> openRace(benchmark::State& state, int active) {
    const bool allActive = active > 0;
    auto session = std::make_unique<RaceSession>();
    std::string error = session->openServices();
    if (error.empty()) {
        error = session->startRace();
    }
    for (int i = 0; error.empty() && i < static_cast<int>(kWarmUpSeconds / RaceSession::kFrameSeconds); ++i) {
        session->frame();
        if (allActive) {
            session->fillTraffic(active);
            session->healPlayer();
        }
    }
    if (error.empty() && session->trafficPoolSize() != kTrafficCars) {
        error = "the traffic pool has " + std::to_string(session->trafficPoolSize()) + " cars, not " +
                std::to_string(kTrafficCars);
    }
    if (error.empty() && allActive) {
        error = session->driveUntilTraffic(active, 1.0f);
    }
    if (error.empty() && !session->raceRunning()) {
        error = "the race ended during the warm-up";
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return session;
}

// Between frames of a dense run: back to `upTo` cars, player healed. Returns the count.
int refill(benchmark::State& state, RaceSession& race, int upTo) {
    state.PauseTiming();
    const int active = race.fillTraffic(upTo);
    race.healPlayer();
    state.ResumeTiming();
    return active;
}

void reportRace(benchmark::State& state, const RaceSession& race, int64_t activeSum, int64_t samples) {
    state.counters["traffic_pool"] = race.trafficPoolSize();
    state.counters["traffic_active"] =
        samples ? static_cast<double>(activeSum) / static_cast<double>(samples) : 0.0;
    state.counters["scene_objects"] = static_cast<double>(race.objectCount());
    const engine::Runtime::PassSizes passes = race.passSizes();
    state.counters["updating"] = static_cast<double>(passes.update);
    state.counters["late_updating"] = static_cast<double>(passes.lateUpdate);
    state.counters["fixed_updating"] = static_cast<double>(passes.fixedUpdate);
    state.counters["log_problems"] = race.warnings() + race.errors();
    if (!race.firstProblem().empty()) {
        state.SetLabel(race.firstProblem());
    }
    if (!race.raceRunning()) {
        state.SkipWithError("the race ended during the measurement");
    }
}

void BM_RaceFrameTraffic(benchmark::State& state) {
    const int active = static_cast<int>(state.range(0));
    const bool allActive = active > 0;
    std::unique_ptr<RaceSession> race = openRace(state, active);
    if (!race) {
        return;
    }
    int64_t activeSum = 0;
    int64_t samples = 0;
    int64_t frame = 0;
    const auto* index = race->runtime().findSystem<velkora::TrafficSenseIndex>();
    const std::uint64_t buildsBefore = index ? index->builds() : 0;
    for (auto _ : state) {
        if (allActive) {
            activeSum += refill(state, *race, active);
            ++samples;
        } else if (frame++ % 60 == 0) {
            activeSum += race->activeTrafficCars(); // once a second: the count walks the pool
            ++samples;
        }
        race->frame();
    }
    if (const auto* after = race->runtime().findSystem<velkora::TrafficSenseIndex>()) {
        // How often the traffic's sensing index was rebuilt: about once a frame is the rule.
        state.counters["sense_builds_per_frame"] =
            static_cast<double>(after->builds() - (index == after ? buildsBefore : 0)) /
            static_cast<double>(state.iterations());
    }
    reportRace(state, *race, activeSum, samples);
}
BENCHMARK(BM_RaceFrameTraffic)
    ->ArgName("active")
    ->Arg(0)
    ->Arg(3)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

void BM_RaceFrameAllocations(benchmark::State& state) {
    const int active = static_cast<int>(state.range(0));
    const bool allActive = active > 0;
    std::unique_ptr<RaceSession> race = openRace(state, active);
    if (!race) {
        return;
    }
    int64_t allocations = 0;
    int64_t ownThread = 0;
    int64_t bytes = 0;
    int64_t most = 0;
    int64_t framesAllocating = 0;
    int64_t activeSum = 0;
    for (auto _ : state) {
        if (allActive) {
            refill(state, *race, active);
        }
        activeSum += race->activeTrafficCars();
        AllocationScope scope;
        race->frame();
        const int64_t n = scope.allocations();
        allocations += n;
        ownThread += scope.threadAllocations();
        bytes += scope.bytes();
        most = std::max(most, n);
        framesAllocating += n > 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocs_max"] = static_cast<double>(most);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating) / frames;
    state.counters["other_threads"] = static_cast<double>(allocations - ownThread) / frames;
    reportRace(state, *race, activeSum, state.iterations());
}
BENCHMARK(BM_RaceFrameAllocations)->ArgName("active")->Arg(0)->Arg(50)->Iterations(kMeasuredFrames);

} // namespace
