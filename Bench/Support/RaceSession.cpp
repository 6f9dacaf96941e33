/*
 * Runs one headless race for the benchmarks and keeps its traffic dense on request. openServices()
 * prepares a fresh data folder, the log sink and the random seed; startRace() then builds a
 * runtime on top of them and may be called again for another race in the same session. The traffic
 * and player helpers find the live race through the TrafficMaster and RaceMaster instances rather
 * than through the session's own fields. frame() uses the runtime unchecked, so it needs a started
 * race, while the counting queries fall back to zero without one.
 */
#include "Bench/Support/RaceSession.h"

#include "App/CommandLine.h"
#include "App/GameRunner.h"
#include "Content/ContentRegistry.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Services/Services.h"
#include "Source/Autopilot/AutopilotSystem.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Game/Race/TrafficMaster.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace velkora::bench {

RaceSession::RaceSession() = default;

// The runtime goes first, while the services it was started on are still open. The sink captures
// this session, so it has to be replaced before the members it writes to are gone.
RaceSession::~RaceSession() {
    endRace();
    if (servicesOpen_) {
        engine::Services::close();
    }
    if (sinkInstalled_) {
        engine::Log::setSink(std::move(previousSink_));
        engine::Log::setEchoToStderr(true);
    }
    if (!folder_.empty()) {
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

std::string RaceSession::openServices(uint64_t seed) {
    // Refused before anything is changed, so the destructor then leaves the other owner's services
    // and sink alone.
    if (engine::Runtime::hasCurrent() || engine::Services::isOpen()) {
        return "another engine runtime or data folder is already open in this process";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "velkora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        return "no temporary data folder: " + std::string(std::strerror(errno));
    }
    // Kept before the services open, so that the folder is removed even when opening fails.
    folder_ = pattern;
    if (std::string error = engine::Services::open(folder_); !error.empty()) {
        return error;
    }
    servicesOpen_ = true;
    sinkInstalled_ = true;
    previousSink_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Info) {
            return;
        }
        // Info lines were dropped above; whatever is neither Info nor Warning counts as an error.
        ++(level == engine::LogLevel::Warning ? warnings_ : errors_);
        if (firstProblem_.empty()) {
            firstProblem_ = std::string(engine::Log::levelName(level)) + ": " + std::string(line);
        }
    });
    engine::Log::setEchoToStderr(false);
    // Seeded here and not in startRace(), so a second race in this session does not restart the
    // sequence.
    engine::Random::seed(seed);
    engine::Localization::load(engine::Services::contentFolder() / "Localization");
    return {};
}

std::string RaceSession::startRace() {
    // Assigning a new runtime directly would construct it while the old one still existed.
    endRace();
    runtime_ = std::make_unique<engine::Runtime>();
    app::RunOptions options;
    options.headless = true;
    options.ads = "off";
    app::installEngineSystems(*runtime_, options);
    registerContent(*runtime_);
    if (!installAutopilot(*runtime_, "drive")) {
        return "the drive autopilot could not be installed";
    }
    if (!runtime_->loadScene("race")) {
        return "the race scene is not part of this build";
    }
    // Success therefore means that the scene has loaded and its first frame has already run.
    frame();
    return {};
}

void RaceSession::endRace() {
    if (runtime_) {
        runtime_->shutdown();
        runtime_.reset();
    }
}

void RaceSession::frame() {
    runtime_->frame(kFrameSeconds);
}

// Tests the count before each frame, so enough active traffic returns at once without advancing
// the race. Otherwise the error reports the highest count seen.
std::string RaceSession::driveUntilTraffic(int count, float maxSeconds) {
    const int maxFrames = static_cast<int>(maxSeconds / kFrameSeconds);
    int most = 0;
    for (int i = 0; i < maxFrames; ++i) {
        const int active = activeTrafficCars();
        if (active >= count) {
            return {};
        }
        most = std::max(most, active);
        if (!raceRunning()) {
            return "the race ended after " + std::to_string(i) + " frames of warm-up";
        }
        frame();
    }
    if (trafficPoolSize() < count) {
        return "the traffic pool has " + std::to_string(trafficPoolSize()) + " cars, fewer than " +
               std::to_string(count);
    }
    return "at most " + std::to_string(most) + " of " + std::to_string(count) +
           " traffic cars were active in " + std::to_string(static_cast<int>(maxSeconds)) + " s of driving";
}

// Only adds cars: with more than `upTo` already driving, none is taken away.
int RaceSession::fillTraffic(int upTo) {
    TrafficMaster* traffic = TrafficMaster::instance.get();
    // The lane number chosen below indexes both lists, so their sizes must match.
    if (!traffic || traffic->spawnPoints.size() != TrafficCar::kLaneX.size()) {
        return activeTrafficCars();
    }
    // Between the player (z = 0) and the spawn points, clear of the disable trigger ahead.
    constexpr float kNearest = 30.0f;
    constexpr float kFarthest = 135.0f;
    constexpr float kStep = 2.5f;
    std::array<std::vector<float>, TrafficCar::kLaneX.size()> lanes;
    std::vector<engine::SceneObject*> idle;
    int active = 0;
    for (const auto& ref : traffic->trafficCarsPool) {
        engine::SceneObject* car = ref.get();
        if (!car) {
            continue;
        }
        if (!car->activeSelf()) {
            idle.push_back(car);
            continue;
        }
        ++active;
        const TrafficCar* t = car->getComponent<TrafficCar>();
        if (t && t->currentLaneID >= 0 && t->currentLaneID < static_cast<int>(lanes.size())) {
            lanes[static_cast<size_t>(t->currentLaneID)].push_back(car->transform().position().z);
        }
    }
    for (engine::SceneObject* car : idle) {
        if (active >= upTo) {
            break;
        }
        TrafficCar* t = car->getComponent<TrafficCar>();
        if (!t) {
            continue;
        }
        size_t lane = 0;
        // The least occupied lane wins, and a tie goes to the lowest index.
        for (size_t l = 1; l < lanes.size(); ++l) {
            if (lanes[l].size() < lanes[lane].size()) {
                lane = l;
            }
        }
        float bestZ = kFarthest;
        float bestGap = -1.0f;
        // Picks the spot farthest from its nearest neighbour in the lane; on a tie the larger z
        // stays. An empty lane gets 135, the next car 30 (gap 105), the third 82.5 (gap 52.5 to
        // both).
        for (float z = kFarthest; z >= kNearest; z -= kStep) {
            float gap = std::numeric_limits<float>::max();
            for (float other : lanes[lane]) {
                gap = std::min(gap, std::abs(other - z));
            }
            if (gap > bestGap) {
                bestGap = gap;
                bestZ = z;
            }
        }
        engine::Transform* point = traffic->spawnPoints[lane];
        // Spawn reference, lane and position are all set before activation, so nothing that runs
        // on activation sees the car's previous place.
        t->setSpawnReference(point);
        t->currentLaneID = t->desiredLaneID = static_cast<int>(lane);
        const glm::vec3 at = point->position();
        car->transform().setPosition({at.x, at.y, bestZ});
        car->setActive(true);
        ++active;
        // Recorded at once so that the next idle car keeps its distance from this one.
        lanes[lane].push_back(bestZ);
    }
    return activeTrafficCars();
}

// Restores hitpoints only; a player already marked dead stays dead for raceRunning().
void RaceSession::healPlayer() {
    if (RaceMaster* race = RaceMaster::instance.get()) {
        race->hitpoints = race->maxhitpoints;
    }
}

int RaceSession::activeTrafficCars() const {
    const TrafficMaster* traffic = TrafficMaster::instance.get();
    return traffic ? traffic->activeCarCount() : 0;
}

// Counts pool entries, including empty references that fillTraffic() skips.
int RaceSession::trafficPoolSize() const {
    const TrafficMaster* traffic = TrafficMaster::instance.get();
    return traffic ? static_cast<int>(traffic->trafficCarsPool.size()) : 0;
}

size_t RaceSession::objectCount() const {
    return runtime_ ? runtime_->objectCount() : 0;
}

engine::Runtime::PassSizes RaceSession::passSizes() const {
    return runtime_ ? runtime_->passSizes() : engine::Runtime::PassSizes{};
}

// A race about to end already counts as over, even while IsGameOn() still holds.
bool RaceSession::raceRunning() const {
    const RaceMaster* race = RaceMaster::instance.get();
    return race && race->IsGameOn() && !race->isDead && !race->gameEndingSoon;
}

} // namespace velkora::bench
