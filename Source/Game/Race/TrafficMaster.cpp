/*
 * Keeps a fixed pool of traffic cars and recycles them, so no car is built during play after the
 * first update. That update builds the pool with every car inactive. While the race is on and the
 * player is fast enough, a timer makes spawn attempts, each of which may activate one car. When
 * the disable trigger reports a car, it is switched off and moved to a new random spawn point,
 * ready to be picked again. The spawn point's index also serves as the car's lane ID.
 */
#include "Source/Game/Race/TrafficMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/Game/Components/DisableTrigger.h"
#include "Source/Game/Components/SpawnZone.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Utilities/ContainerMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velkora {

namespace {
// Limits a count to the range from 0 to kMaxCount and logs when it cuts one down. A negative count
// becomes 0, which createPool treats as no traffic.
int clampCount(int count, const char* what) {
    if (count > TrafficMaster::kMaxCount) {
        engine::Log::warning(std::string("Too many ") + what + " (" + std::to_string(count) +
                             "); using the first " + std::to_string(TrafficMaster::kMaxCount));
        return TrafficMaster::kMaxCount;
    }
    return std::max(count, 0);
}
} // namespace

void TrafficMaster::singleton() {
    registerInstance(instance, this);
}

void TrafficMaster::subscribe() {
    BasePlayerCar::onPlayerRef.add(this, &TrafficMaster::receivePlayerReference);
    DisableTrigger::onTouchDisable.add(this, &TrafficMaster::resetCar);
}

void TrafficMaster::unsubscribe() {
    BasePlayerCar::onPlayerRef.remove(this, &TrafficMaster::receivePlayerReference);
    DisableTrigger::onTouchDisable.remove(this, &TrafficMaster::resetCar);
}

// A null or a component of another type clears the reference, and the spawn permission then stays
// as it last was.
void TrafficMaster::receivePlayerReference(engine::Component* val) {
    playerCarReference = dynamic_cast<BasePlayerCar*>(val);
}

// Missing scene references are only logged, since the later steps check for them. Without the game
// data the delay and pool size keep their initial values.
void TrafficMaster::start() {
    if (spawnPoints.empty()) {
        engine::Log::error("Forward Spawn points list is null");
    }
    if (!spawnZone) {
        engine::Log::error("Spawn zone is null");
    }
    if (const GameDataContainer* data = GameDataContainer::instance) {
        _spawnDelayTimerMax = data->spawnDelayTimer;
        _poolSize = data->trafficPoolSize;
    }
}

void TrafficMaster::update() {
    if (!_isPoolCreated) {
        // The pool waits for the first update because start must have read its size by then. The
        // flag is set before the build, so a build that fails isn't tried again each frame.
        _isPoolCreated = true;
        createPool();
    }
    const RaceMaster* race = RaceMaster::instance.get();
    if (race && race->IsGameOn()) {
        updateSpawnPermission();
        updateSpawning(engine::Time::deltaTime());
    }
}

// Fills the pool with cars of random templates at random spawn points. A null spawn point, an
// unknown template or a template without a TrafficCar costs one car each, so the pool can end up
// smaller than asked for.
void TrafficMaster::createPool() {
    const int poolSize = clampCount(_poolSize, "traffic cars");
    if (poolSize <= 0 || !hasSpawnPoints()) {
        return;
    }
    const TrafficResourcesContainer* resources = TrafficResourcesContainer::instance;
    if (!resources || resources->trafficCars.empty()) {
        engine::Log::error("Traffic cars list is null");
        return;
    }
    const int templateCount =
        clampCount(static_cast<int>(resources->trafficCars.size()), "traffic car templates");
    const int spawnPointCount = clampCount(static_cast<int>(spawnPoints.size()), "spawn points");
    engine::Transform* container = nullptr;
    if (const ContainerMaster* containers = ContainerMaster::instance.get()) {
        container = containers->trafficContainer;
    }
    trafficCarsPool.reserve(static_cast<size_t>(poolSize));

    // One build scope for the whole pool: the cars are deactivated before it closes, so each one
    // wakes up (and first starts) only when a spawn attempt activates it.
    engine::Runtime::BuildScope scope(runtime());
    std::vector<engine::BoxCollider*> colliders;
    std::vector<engine::Rigidbody*> bodies;
    size_t poolColliders = 0;
    size_t poolBodies = 0;
    // The counter has 16 bits, so kMaxCount has to fit in uint16_t; a larger pool size would let
    // the counter wrap and the loop never end.
    for (uint16_t i = 0; i < poolSize; ++i) {
        const std::string& templateName =
            resources->trafficCars[static_cast<size_t>(engine::Random::range(0, templateCount))];
        // The result is used directly as an index, here and for the template, so the upper bound
        // must be exclusive.
        const int s = engine::Random::range(0, spawnPointCount);
        engine::Transform* spawnPoint = spawnPoints[static_cast<size_t>(s)];
        if (!spawnPoint) {
            engine::Log::error("Spawn point " + std::to_string(s) + " is null");
            continue;
        }
        engine::SceneObject* car =
            runtime().instantiate(templateName, spawnPoint->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (!car) {
            continue; // the runtime logged the unknown template
        }
        car->setName(car->name() + " " + std::to_string(i));
        TrafficCar* trafficCar = car->getComponent<TrafficCar>();
        if (!trafficCar) {
            engine::Log::error("Traffic car template '" + templateName + "' has no TrafficCar component");
            runtime().destroyImmediate(car);
            continue;
        }
        trafficCar->setSpawnReference(spawnPoint);
        trafficCar->prepareForPool();
        car->setActive(false);
        if (container) {
            car->transform().setParent(container, true);
        }
        trafficCar->currentLaneID = s;
        trafficCar->desiredLaneID = s;
        trafficCarsPool.emplace_back(car);
        colliders.clear();
        car->getComponentsInChildren<engine::BoxCollider>(colliders, true);
        bodies.clear();
        car->getComponentsInChildren<engine::Rigidbody>(bodies, true);
        // Counts what was really built, since templates may differ in their colliders and bodies.
        poolColliders += colliders.size();
        poolBodies += bodies.size();
    }
    // The cars join the physics world at their first activation, mid-race: room for all of
    // them now, so that joining allocates nothing.
    if (auto* physics = runtime().findSystem<engine::PhysicsSystem>()) {
        physics->reserve(poolBodies, poolColliders);
    }
}

// Traffic appears only once the player is fast enough. The limit itself counts: with a start speed
// of 50, a speed of 50 permits spawning and 49 doesn't. Cars already on the road are not affected
// when the permission is lost.
void TrafficMaster::updateSpawnPermission() {
    const BasePlayerCar* player = playerCarReference.get();
    if (!player) {
        return; // keeps its value until the player's car is known
    }
    const float startSpeed =
        GameDataContainer::instance ? GameDataContainer::instance->startSpawnSpeed : 50.0f;
    _globalSpawnPermission = startSpeed <= static_cast<float>(player->carDashboard.actualRealSpeed);
}

void TrafficMaster::updateSpawning(float dt) {
    if (!_globalSpawnPermission) {
        return;
    }
    // The timer stands still while spawning isn't permitted, so slowing down pauses the wait and
    // doesn't restart it.
    _spawnDelayTimer -= dt;
    if (_spawnDelayTimer <= 0.0f) {
        spawnAttempt();
        // Restarts in full whether or not a car appeared, so a failed attempt costs a whole delay.
        _spawnDelayTimer = _spawnDelayTimerMax;
    }
}

// Draws one car and activates it if it is free. A car already on the road isn't replaced by
// another draw, so attempts fail more often as traffic grows: with 4 of 10 cars active, 6 in 10
// draws find a free one. A missing spawn zone counts as not busy.
void TrafficMaster::spawnAttempt() {
    if (trafficCarsPool.empty()) {
        return;
    }
    const int index = engine::Random::range(0, static_cast<int>(trafficCarsPool.size()));
    engine::SceneObject* car = trafficCarsPool[static_cast<size_t>(index)].get();
    const SpawnZone* zone = spawnZone.get();
    const bool busy = zone && zone->IsBusy();
    if (car && !busy && !car->activeSelf()) {
        car->setActive(true);
    }
}

// Takes a car off the road and prepares its next appearance. It is called from the disable
// trigger's event, and an object that is already inactive is ignored, so a repeated report doesn't
// move the car twice.
void TrafficMaster::resetCar(engine::SceneObject* trafficCarObject) {
    if (!trafficCarObject || !hasSpawnPoints()) {
        return;
    }
    const int spawnPointCount = clampCount(static_cast<int>(spawnPoints.size()), "spawn points");
    const int s = engine::Random::range(0, spawnPointCount);
    if (!trafficCarObject->activeSelf()) {
        return; // taken back already
    }
    TrafficCar* trafficCar = trafficCarObject->getComponent<TrafficCar>();
    engine::Transform* spawnPoint = spawnPoints[static_cast<size_t>(s)];
    if (!trafficCar || !spawnPoint) {
        engine::Log::warning("resetCar: '" + trafficCarObject->name() +
                             "' is not a traffic car with a spawn point");
        return;
    }
    // From here on spawnAttempt can pick the car again, so the steps below must complete its new
    // placement before returning.
    trafficCarObject->setActive(false);
    if (auto* box = trafficCarObject->getComponent<engine::BoxCollider>(); box && !box->enabled()) {
        // The collider may have been disabled while the car was in use, and the next run needs it
        // on.
        box->setEnabled(true);
    }
    _resetPosition = spawnPoint->position();
    trafficCar->setSpawnReference(spawnPoint);
    trafficCarObject->transform().setPosition(_resetPosition);
    trafficCar->currentLaneID = s;
    trafficCar->desiredLaneID = s;
    // Comes last, when the spawn reference, position and lane already hold their new values.
    trafficCar->ResetTrafficCar();
}

// Counts afresh on each call; empty pool entries are skipped.
int TrafficMaster::activeCarCount() const {
    return static_cast<int>(std::count_if(trafficCarsPool.begin(), trafficCarsPool.end(),
                                          [](const auto& car) { return car && car->activeSelf(); }));
}

} // namespace velkora
