#include "Source/Vehicles/TrafficCars/TrafficCar.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Pool/Pools.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/Game/Components/BaseSpawnPoint.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Game/Race/TrafficMaster.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/Utilities/TransformConstraint.h"
#include "Source/Vehicles/BasePlayerCar.h"
#include "Source/Vehicles/Knockback.h"
#include "Source/Vehicles/WheelObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace velkora {

namespace {
constexpr float kMildHitUnhurtSeconds = 0.3f;
constexpr float kMildHitRepelSeconds = 0.15f;
constexpr float kRepeatedRepelSeconds = 0.05f;
constexpr float kBumpSpeedShare = 0.7f;
constexpr float kHitFromBehindDamageShare = 0.5f;
constexpr float kAccidentPopupDelay = 1.5f;
constexpr float kNitroBashSeconds = 2.0f;
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
// Every point of the eight sensing rays lies within this distance of the sensing origin.
constexpr float kSensingReach = std::max(GameData::carLength + GameData::leftRightRaysDistance,
                                         GameData::carThickness + GameData::frontBackRaysDistance);
// Boxes within the reach that a sense sorts out itself; with more (very dense traffic) it casts
// its rays through the world instead.
constexpr size_t kMaxSensedBoxes = 24;
// Senses after a crowded one that cast every ray without asking for the boxes first.
constexpr std::uint8_t kCrowdedSenses = 8;

bool validLane(int lane) {
    return lane >= 0 && lane < static_cast<int>(TrafficCar::kLaneX.size());
}

// Every sound of a contact plays at twice the sound-effects volume.
void playContactSound(engine::AudioSource* source) {
    if (!source) {
        return;
    }
    const float volume =
        SettingsDataContainer::instance ? SettingsDataContainer::instance->soundEffectsVolume : 0.5f;
    source->setVolume(2.0f * volume);
    source->play();
}

bool indicatorPhaseLit() {
    const double p = std::fmod(engine::Time::realtimeSinceStartupAsDouble(), TrafficCar::kBlinkPeriod);
    return p <= 0.15 || p >= 0.45;
}
} // namespace

// ---- placement ----------------------------------------------------------------------------

void TrafficCar::setSpawnReference(engine::Transform* spawnPoint) {
    const BaseSpawnPoint* point =
        spawnPoint ? spawnPoint->sceneObject().getComponent<BaseSpawnPoint>() : nullptr;
    if (!point) {
        engine::Log::warning("Spawn point has no spawn point component; the car drives with the player");
        _isDrivingBack = false;
        return;
    }
    const BaseSpawnPoint* concrete = point->childObject ? point->childObject : point;
    _isDrivingBack = concrete->direction == DIRECTION::BACK;
}

void TrafficCar::ResetTrafficCar() {
    float cruise = kCruiseRawSpeed;
    if (isDrivingSpeedRandom) {
        cruise *=
            engine::Random::range(GameData::enemyDrivingSpeedRandLow, GameData::enemyDrivingSpeedRandHigh);
    }
    _currentRawDrivingSpeed = cruise;
    _initialRealDrivingSpeed = cruise;
    if (_isDrivingBack) {
        transform().setRotation(engine::Transform::fromEuler(_backDriveRotationDir));
    } else {
        transform().setRotation(kIdentity);
        // A car placed while the player drives fast starts faster than its cruise speed.
        if (const BasePlayerCar* player = playerCar()) {
            _currentRawDrivingSpeed += GameData::enemySpeedStealPercent * player->RawDrivingSpeed();
        }
    }
    if (auto* knockback = getComponent<Knockback>()) {
        knockback->Reset();
    }
    changeLaneStartDelayTimer = changeLaneStartDelay;
}

void TrafficCar::setSystems(bool isOn) {
    setShown(overtakeModule.get(), isOn);
    setShown(carBrakeLights.get(), isOn);
    setShown(carLeftTurnLight.get(), isOn);
    setShown(carRightTurnLight.get(), isOn);
}

void TrafficCar::setShown(engine::SceneObject* object, bool shown) {
    if (object && object->activeSelf() != shown) {
        object->setActive(shown);
    }
}

// ---- first start --------------------------------------------------------------------------

void TrafficCar::start() {
    prepareForPool(); // nothing left to build for a car of the pool
    initializeTrafficCar();
    determinedChangeLaneTime = engine::Random::range(GameData::changeLaneSecMin, GameData::changeLaneSecMax);
}

void TrafficCar::prepareForPool() {
    if (!flaresCreated_) {
        createFlares();
    }
    if (!getComponent<Knockback>()) {
        sceneObject().addComponent<Knockback>();
    }
}

void TrafficCar::createFlares() {
    flaresCreated_ = true;
    engine::SceneObject* brakeLights = carBrakeLights.get();
    engine::SceneObject* leftLight = carLeftTurnLight.get();
    engine::SceneObject* rightLight = carRightTurnLight.get();
    if (!brakeLights) {
        engine::Log::error("Car lights array is null");
    }
    if (!leftLight || !rightLight) {
        engine::Log::error("Car turn lights are null");
    }
    const RaceMaster* race = RaceMaster::instance.get();
    if (!race) {
        return;
    }
    if (brakeLights && !race->brakeFlareTemplate.empty()) {
        // The flares go under the light points, not under the list being walked.
        const std::vector<engine::Transform*> points = brakeLights->transform().children();
        for (engine::Transform* point : points) {
            if (engine::SceneObject* flare = runtime().instantiate(race->brakeFlareTemplate, point)) {
                flare->transform().setLocalPosition(glm::vec3(0.0f));
            }
        }
    }
    if (!race->signalFlareTemplate.empty()) {
        for (engine::SceneObject* light : {leftLight, rightLight}) {
            if (!light) {
                continue;
            }
            if (engine::SceneObject* flare =
                    runtime().instantiate(race->signalFlareTemplate, &light->transform())) {
                flare->transform().setLocalPosition({0.0f, 0.0f, -0.1f});
            }
        }
    }
}

void TrafficCar::initializeTrafficCar() {
    setSystems(true);
    if (const RaceMaster* race = RaceMaster::instance.get()) {
        playerCarReference = race->playerCarReference;
    }
    setShown(carLeftTurnLight.get(), false);
    setShown(carRightTurnLight.get(), false);
    _rayOrigin = transform().position();
    // World axes, fixed for the car's life: a pooled car may have been turned round for an
    // oncoming lane before its first start, and its sensing must not turn with it.
    _rayFrontDirection = {0.0f, 0.0f, 1.0f};
    _rayBackDirection = -_rayFrontDirection;
    _rayRightDirection = {1.0f, 0.0f, 0.0f};
    _rayLeftDirection = -_rayRightDirection;
    _backDriveRotationDir = {0.0f, 180.0f, 0.0f};
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(false);
    }
    if (cRigidBody) {
        cRigidBody->setUseGravity(false);
        cRigidBody->setConstraints(engine::Constraints::FreezeAll);
    }
    _counter = _counterMax;
    if (!getComponent<Knockback>()) {
        sceneObject().addComponent<Knockback>();
    }
    ResetTrafficCar();
}

// ---- driving ------------------------------------------------------------------------------

void TrafficCar::update() {
    const RaceMaster* race = RaceMaster::instance.get();
    if (!race || !race->IsGameOn()) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    unhurtTimer -= dt;
    updateLaneDecision(dt);
    updateLaneMotion(dt);
    for (WheelObject* wheel : wheels) {
        if (wheel) {
            wheel->spinWheel(_currentRawDrivingSpeed);
        }
    }
    updateStraightMotion(dt);
    updateSpeedControl(dt);
    setShown(carBrakeLights.get(), _isBraking);
    // Sensing on every second frame only; the speed control in between uses the last flags.
    if (_counter <= 1) {
        senseObstacles();
        _counter = _counterMax;
    } else {
        --_counter;
    }
}

void TrafficCar::updateLaneDecision(float dt) {
    if (currentLaneID == desiredLaneID) {
        changeLaneTimer += dt;
    }
    if (changeLaneTimer <= determinedChangeLaneTime) {
        return;
    }
    changeLaneTimer = 0.0f;
    determinedChangeLaneTime = engine::Random::range(GameData::changeLaneSecMin, GameData::changeLaneSecMax);
    const float r = engine::Random::value();
    if (r >= GameData::changeLaneChance || currentLaneID != desiredLaneID) {
        return;
    }
    const bool twoWays =
        GameDataContainer::instance && GameDataContainer::instance->gameType == GAME_TYPE::TWO_WAYS;
    if (!twoWays) {
        // May be the current lane (nothing changes) or one two or three lanes away.
        desiredLaneID = engine::Random::range(0, static_cast<int>(kLaneX.size()));
    } else if (_isDrivingBack) {
        desiredLaneID = currentLaneID == 0 ? 1 : 0;
    } else {
        desiredLaneID = currentLaneID == 2 ? 3 : 2;
    }
}

void TrafficCar::updateLaneMotion(float dt) {
    if (!validLane(currentLaneID) || !validLane(desiredLaneID)) {
        return; // never placed in a lane
    }
    engine::SceneObject* leftLight = carLeftTurnLight.get();
    engine::SceneObject* rightLight = carRightTurnLight.get();
    if (currentLaneID == desiredLaneID) {
        changeLaneStartDelayTimer = changeLaneStartDelay;
        setShown(leftLight, false);
        setShown(rightLight, false);
        return;
    }
    changeLaneStartDelayTimer -= dt;
    // Oncoming cars keep their indicators dark.
    const bool lit = !_isDrivingBack && indicatorPhaseLit();
    const float targetX = lanex[static_cast<size_t>(desiredLaneID)];
    const bool toTheLeft = lanex[static_cast<size_t>(currentLaneID)] > targetX;
    setShown(toTheLeft ? leftLight : rightLight, lit);
    setShown(toTheLeft ? rightLight : leftLight, false);
    const bool blocked = toTheLeft ? _isObstacleLeft : _isObstacleRight;
    if (blocked || changeLaneStartDelayTimer > 0.0f) {
        return; // holds its sideways position, possibly between two lanes
    }
    glm::vec3 position = transform().position();
    position.x += (toTheLeft ? -GameData::changelanespeed : GameData::changelanespeed) * dt;
    if (toTheLeft ? position.x < targetX : position.x > targetX) {
        position.x = targetX;
        currentLaneID = desiredLaneID;
    }
    transform().setPosition(position);
}

void TrafficCar::updateStraightMotion(float dt) {
    _tileMoveSpeed = GameDataContainer::instance ? GameDataContainer::instance->tilesMoveSpeed : 0.0f;
    if (_isDrivingBack) {
        const float ownSpeed =
            useSameSpeedForBackDrive ? _currentRawDrivingSpeed : 0.5f * _currentRawDrivingSpeed;
        _movingPosValue = _tileMoveSpeed + ownSpeed;
    } else {
        _movingPosValue = _tileMoveSpeed - _currentRawDrivingSpeed;
    }
    _translationDirection = {0.0f, 0.0f, -_movingPosValue * dt};
    transform().translate(_translationDirection, true);
}

void TrafficCar::updateSpeedControl(float dt) {
    if (_isObstacleInFront) {
        _isBraking = true;
    }
    // Something close behind: never brake below the cruise speed, even with an obstacle ahead.
    if (_isObstacleBehind && _currentRawDrivingSpeed <= _initialRealDrivingSpeed) {
        _isBraking = false;
    }
    if (!_isObstacleInFront && !_isObstacleBehind) {
        _isBraking = false;
    }
    if (_isBraking) {
        if (_currentRawDrivingSpeed > 0.0f) {
            _currentRawDrivingSpeed -= brakingIntensity * dt;
        }
    } else if (_currentRawDrivingSpeed <= _initialRealDrivingSpeed) {
        _currentRawDrivingSpeed += accelIntensity * dt;
    }
}

// The boxes of the collision layers that any of this round's rays could be stopped by. The
// world's raycast reports a box only where intersectRayObb hits it within the ray's length, and
// every such box touches the bounds of that ray (and the sphere of kSensingReach round the
// sensing origin), so with every box near the rays listed, a ray reports a hit exactly when one of the listed
// boxes stops it, and the ray need not be cast through the world at all. Two cheap exclusions come first, ray
// by ray: a box whose bounds miss the ray's, and a box holding the ray's origin strictly inside, which the
// ray never enters (the car's own box holds some of the origins, and its bounds miss the side rays of the
// others, as a rule). Built afresh for every round on the stack, so its arrays are left unfilled: each entry
// is written before it is read (origins and groups by senseObstacles, a group's listed and its rays' bounds
// by bound() before complete can be set, boxes[i] before count passes i).
struct TrafficCar::SensedBoxes {
    static constexpr size_t kOrigins = 4;
    static constexpr size_t kGroups = 4;
    // Widens bounds against the rounding of their arithmetic, so no exclusion is ever wrong.
    static constexpr float kMargin = 0.01f;
    struct Group {
        std::array<std::uint8_t, 2> origins;
        glm::vec3 unit; // the direction, unit length
        float length;
        bool listed; // false: both rays are cast
        // Of the ray from origins[k], widened by kMargin.
        std::array<glm::vec3, 2> boundsMin, boundsMax;
    };
    struct Near {
        const engine::Obb* box;
        std::uint8_t rays; // bit 2g+k: the box may stop the ray of groups[g] from its origins[k]
    };
    std::array<glm::vec3, kOrigins> origins;
    std::array<std::uint8_t, kOrigins> originRays{}; // bit 2g+k: groups[g].origins[k] is this one
    std::array<Group, kGroups> groups;
    std::array<Near, kMaxSensedBoxes> boxes;
    size_t count = 0;
    bool complete = false; // false: the list is unknown and every ray is cast

    static constexpr std::uint8_t rayBit(size_t g, size_t k) {
        return static_cast<std::uint8_t>(1u << (2 * g + k));
    }

    void setGroup(size_t g, std::uint8_t originA, std::uint8_t originB, const glm::vec3& direction,
                  float length) {
        groups[g].origins = {originA, originB};
        originRays[originA] |= rayBit(g, 0);
        originRays[originB] |= rayBit(g, 1);
        groups[g].unit = direction;
        groups[g].length = length;
    }

    // Before the boxes are added. Rays along exact unit directions only, which the raycast takes
    // as they are; any other group casts both its rays.
    void bound() {
        for (Group& group : groups) {
            const glm::vec3& d = group.unit;
            group.listed = glm::dot(d, d) == 1.0f && group.length >= 0.0f && std::isfinite(group.length);
            if (!group.listed) {
                continue;
            }
            const glm::vec3 reach = d * group.length;
            for (size_t k = 0; k < 2; ++k) {
                const glm::vec3& a = origins[group.origins[k]];
                const glm::vec3 b = a + reach;
                group.boundsMin[k] = glm::min(a, b) - glm::vec3(kMargin);
                group.boundsMax[k] = glm::max(a, b) + glm::vec3(kMargin);
            }
        }
    }

    // False when the box is unknown.
    bool add(const engine::Obb* box) {
        if (!box) {
            return false;
        }
        // box->bounds() widened by kMargin, worked out here rather than by two calls.
        const glm::vec3 extent = glm::abs(box->axes[0]) * box->halfExtents.x +
                                 glm::abs(box->axes[1]) * box->halfExtents.y +
                                 glm::abs(box->axes[2]) * box->halfExtents.z + glm::vec3(kMargin);
        const engine::Aabb bounds{box->center - extent, box->center + extent};
        std::uint8_t rays = 0;
        for (size_t g = 0; g < kGroups; ++g) {
            const Group& group = groups[g];
            for (size_t k = 0; k < 2; ++k) {
                if (!group.listed || bounds.overlaps({group.boundsMin[k], group.boundsMax[k]})) {
                    rays |= rayBit(g, k);
                }
            }
        }
        if (rays == 0) {
            return true;
        }
        for (size_t i = 0; i < kOrigins; ++i) {
            if (!(rays & originRays[i]) || !bounds.overlaps({origins[i], origins[i]})) {
                continue;
            }
            // The test intersectRayObb turns such a ray away with.
            if (box->holdsLocal(box->toLocal(origins[i]))) {
                rays &= static_cast<std::uint8_t>(~originRays[i]);
            }
        }
        if (rays != 0) {
            boxes[count++] = {box, rays};
        }
        return true;
    }

    // What the rays of groups a and b cover, widened once more by kMargin (a box the bounds of
    // those rays touch lies in it, with room for the rounding of its own bounds). Both listed.
    engine::Aabb reachOf(size_t a, size_t b) const {
        engine::Aabb reach{groups[a].boundsMin[0], groups[a].boundsMax[0]};
        for (size_t g : {a, b}) {
            for (size_t k = 0; k < 2; ++k) {
                reach.min = glm::min(reach.min, groups[g].boundsMin[k]);
                reach.max = glm::max(reach.max, groups[g].boundsMax[k]);
            }
        }
        return reach.inflated(kMargin);
    }
    bool allListed() const {
        return std::all_of(groups.begin(), groups.end(), [](const Group& g) { return g.listed; });
    }

    // Whether a listed box may stop the ray of group g from its origins[k].
    bool mayStop(size_t g, size_t k) const {
        const Group& group = groups[g];
        if (!complete || !group.listed) {
            return true;
        }
        for (size_t i = 0; i < count; ++i) {
            const Near& near = boxes[i];
            if ((near.rays & rayBit(g, k)) &&
                engine::intersectRayObb(origins[group.origins[k]], group.unit, group.length, *near.box)) {
                return true;
            }
        }
        return false;
    }
};

bool TrafficCar::castGroup(size_t group, const SensedBoxes& near) {
    const SensedBoxes::Group& g = near.groups[group];
    for (size_t k = 0; k < g.origins.size(); ++k) {
        _ray = {near.origins[g.origins[k]], g.unit};
        if (near.complete && g.listed) {
            // The listed boxes are every box this ray could report, tested as the raycast tests
            // them: whether one stops it is the raycast's answer.
            if (near.mayStop(group, k)) {
                return true;
            }
            continue;
        }
        // A ray from inside the car's own collider never reports it.
        if (engine::Physics::raycast(_ray.origin, _ray.direction, g.length,
                                     Constants::COLLISION_LAYER_MASK)) {
            return true;
        }
    }
    return false;
}

void TrafficCar::senseObstacles() {
    _rayOrigin = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 along{0.0f, 0.0f, GameData::carLength};
    const glm::vec3 across{GameData::carThickness, 0.0f, 0.0f};
    enum : std::uint8_t { kAhead, kBehind, kRight, kLeft }; // origins
    enum : size_t { kToLeft, kToRight, kToFront, kToBack }; // groups
    SensedBoxes near;
    near.origins = {_rayOrigin + along, _rayOrigin - along, _rayOrigin + across, _rayOrigin - across};
    // Left and right are world sides for every car, also for oncoming ones.
    near.setGroup(kToLeft, kAhead, kBehind, _rayLeftDirection, GameData::leftRightRaysDistance);
    near.setGroup(kToRight, kAhead, kBehind, _rayRightDirection, GameData::leftRightRaysDistance);
    near.setGroup(kToFront, kRight, kLeft, _isDrivingBack ? -_rayFrontDirection : _rayFrontDirection,
                  GameData::frontBackRaysDistance);
    near.setGroup(kToBack, kRight, kLeft, _isDrivingBack ? -_rayBackDirection : _rayBackDirection,
                  GameData::frontBackRaysDistance);
    // The boxes near the rays gathered once, instead of eight ray casts through the world: along
    // the lane (front and back rays) and across it (side rays), two narrow regions that dense
    // traffic in the other lanes stays out of.
    if (crowdedSenses_ > 0) {
        --crowdedSenses_;
    } else {
        near.bound();
        const engine::PhysicsWorld& world = engine::Physics::system().world();
        std::array<engine::ColliderId, kMaxSensedBoxes> ids;
        size_t found = 0;
        bool overflow = false;
        if (near.allListed()) {
            found =
                world.overlapBounds(near.reachOf(kToFront, kToBack), Constants::COLLISION_LAYER_MASK, ids);
            overflow = found > ids.size();
            std::array<engine::ColliderId, kMaxSensedBoxes> across;
            const size_t more = overflow ? 0
                                         : world.overlapBounds(near.reachOf(kToLeft, kToRight),
                                                               Constants::COLLISION_LAYER_MASK, across);
            overflow = overflow || more > across.size();
            const size_t along = found;
            for (size_t i = 0; !overflow && i < more; ++i) {
                if (std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(along), across[i]) !=
                    ids.begin() + static_cast<std::ptrdiff_t>(along)) {
                    continue; // near both
                }
                overflow = found == ids.size();
                if (!overflow) {
                    ids[found++] = across[i];
                }
            }
        } else {
            found = world.overlapSphere(_rayOrigin, kSensingReach, Constants::COLLISION_LAYER_MASK, ids);
            overflow = found > ids.size();
        }
        near.complete = !overflow;
        for (size_t i = 0; near.complete && i < found; ++i) {
            near.complete = near.add(world.colliderBox(ids[i]));
        }
        if (overflow) {
            crowdedSenses_ = kCrowdedSenses;
        }
    }
    _isObstacleLeft = castGroup(kToLeft, near);
    _isObstacleRight = castGroup(kToRight, near);
    _isObstacleInFront = castGroup(kToFront, near);
    _isObstacleBehind = castGroup(kToBack, near);
}

// ---- contacts -----------------------------------------------------------------------------

BasePlayerCar* TrafficCar::playerCar() const {
    if (BasePlayerCar* player = playerCarReference.get()) {
        return player;
    }
    const RaceMaster* race = RaceMaster::instance.get();
    return race ? race->playerCarReference.get() : nullptr;
}

bool TrafficCar::isPlayerContact(const engine::Collision& collision) const {
    return collision.sceneObject && collision.sceneObject->compareTag(Constants::TAG_PLAYER);
}

float TrafficCar::speedDifference(const BasePlayerCar& player) const {
    return std::fabs(player.RawDrivingSpeed() - _currentRawDrivingSpeed) * GameData::rawToRealSpeedMultiplier;
}

bool TrafficCar::isPlayerBehind(const BasePlayerCar& player) const {
    return player.transform().position().z < transform().position().z;
}

void TrafficCar::collisionEnter(const engine::Collision& collision) {
    if (!isPlayerContact(collision)) {
        return; // other traffic cars, the road, walls: no effect
    }
    RaceMaster* race = RaceMaster::instance.get();
    BasePlayerCar* player = playerCar();
    if (!race || !player || race->invultimer > 0.0f) {
        return;
    }
    if (race->nitroOn) {
        GetHitVisualAudio();
        startRoutine(nitroBash());
        return;
    }
    if (_isDrivingBack) {
        KillPlayer(); // head-on, whatever the speeds
        return;
    }
    unhurtTimer = kMildHitUnhurtSeconds;
    const float d = speedDifference(*player);
    if (d < GameData::fatalCollisionSpeedDifference) {
        GetHitEffect();
        repelTimer = kMildHitRepelSeconds;
        return;
    }
    if (race->_overtakesTracker) {
        race->_overtakesTracker->resetComboModule();
    }
    const float excess = d - GameData::fatalCollisionSpeedDifference;
    race->hitpoints -= isPlayerBehind(*player) ? excess : excess * kHitFromBehindDamageShare;
    if (race->hitpoints <= 0.0f) {
        KillPlayer();
    } else {
        GetHitEffect();
    }
}

void TrafficCar::collisionStay(const engine::Collision& collision) {
    if (!isPlayerContact(collision)) {
        return;
    }
    const RaceMaster* race = RaceMaster::instance.get();
    BasePlayerCar* player = playerCar();
    // No effect at all while the player is invulnerable.
    if (!race || !player || unhurtTimer <= 0.0f || race->nitroOn || race->invultimer > 0.0f) {
        return;
    }
    repelTimer -= engine::Time::deltaTime();
    if (_isDrivingBack || repelTimer >= 0.0f) {
        return;
    }
    // A slow bump from behind keeps braking the player for as long as the cars touch.
    if (speedDifference(*player) < GameData::fatalCollisionSpeedDifference && isPlayerBehind(*player)) {
        player->setRawDrivingSpeed(kBumpSpeedShare *
                                   std::min(player->RawDrivingSpeed(), _currentRawDrivingSpeed));
    }
    repelTimer = kRepeatedRepelSeconds;
    unhurtTimer = kMildHitUnhurtSeconds;
}

void TrafficCar::GetHitEffect() {
    if (BasePlayerCar* player = playerCar(); player && isPlayerBehind(*player)) {
        player->setRawDrivingSpeed(kBumpSpeedShare *
                                   std::min(player->RawDrivingSpeed(), _currentRawDrivingSpeed));
    }
    GetHitVisualAudio();
}

void TrafficCar::GetHitVisualAudio() {
    const RaceMaster* race = RaceMaster::instance.get();
    BasePlayerCar* player = playerCar();
    if (!race || !player) {
        return;
    }
    if (!race->sparkEffectTemplate.empty()) {
        const glm::vec3 mid = 0.5f * (transform().position() + player->transform().position());
        engine::Pools::spawn("Effects", race->sparkEffectTemplate, mid + glm::vec3(0.0f, 1.0f, 0.0f),
                             kIdentity);
    }
    playContactSound(player->carAudio.hitSoundSource);
}

void TrafficCar::KillPlayer() {
    RaceMaster* race = RaceMaster::instance.get();
    BasePlayerCar* player = playerCar();
    if (!race || !player || race->isDead) {
        return; // a second fatal contact while the decision is pending changes nothing
    }
    const glm::vec3 position = player->transform().position();
    race->deathpos = position;
    if (!race->explodeEffectTemplate.empty()) {
        if (engine::SceneObject* fx =
                engine::Pools::spawn("Effects", race->explodeEffectTemplate, position, kIdentity)) {
            if (auto* follow = fx->getComponent<TransformConstraint>()) {
                follow->setTarget(&player->transform());
            }
        }
    }
    player->initializeHitAccident(_movingPosValue);
    if (engine::AudioSource* skid = player->carAudio.skidSource) {
        skid->stop();
    }
    race->isDead = true;
    playContactSound(player->carAudio.crashSoundSource);
    AccidentPreventer* preventer = race->accidentpreventer.get();
    if (!preventer) {
        // Without the offer nobody would ever decide; the crash is final at once.
        engine::Log::error("Accident preventer is null");
        AccidentPreventerCbFn(false);
        return;
    }
    engine::WeakRef<TrafficCar> self(this);
    preventer->Popup(
        [self](bool result) {
            if (TrafficCar* car = self.get()) {
                car->AccidentPreventerCbFn(result);
            }
        },
        kAccidentPopupDelay);
}

void TrafficCar::AccidentPreventerCbFn(bool result) {
    if (!result) {
        engine::Log::info("Accident false game over");
        sendAccident();
        return;
    }
    engine::Log::info("Accident true revive player");
    RevivePlayer();
    RaceMaster* race = RaceMaster::instance.get();
    if (BasePlayerCar* player = playerCar()) {
        playContactSound(player->carAudio.respawnSource);
    }
    if (race) {
        race->invultimer = GameData::videoInvulernerabilityTime;
        race->hitpoints = race->maxhitpoints;
        race->nitroCdTimer = 0.0f; // nitro is ready again
    }
}

void TrafficCar::RevivePlayer() {
    RaceMaster* race = RaceMaster::instance.get();
    BasePlayerCar* player = playerCar();
    if (!race || !player) {
        return;
    }
    player->revive();
    race->isDead = false;
    player->transform().setPosition(race->deathpos);
}

engine::Routine TrafficCar::nitroBash() {
    if (RaceMaster* race = RaceMaster::instance.get(); race && race->_overtakesTracker) {
        race->_overtakesTracker->receiveBashScore();
    }
    glm::vec3 away{0.0f, 0.0f, 1.0f};
    if (const BasePlayerCar* player = playerCar()) {
        const glm::vec3 between = transform().position() - player->transform().position();
        if (glm::dot(between, between) > 1e-8f) {
            away = glm::normalize(between);
        }
    }
    Knockback* knockback = getComponent<Knockback>();
    if (!knockback) {
        knockback = sceneObject().addComponent<Knockback>();
    }
    knockback->velocity = glm::vec3(0.0f, 8.0f, 0.0f) + 50.0f * away + glm::vec3(0.0f, 0.0f, 30.0f);
    const glm::vec3 spin{engine::Random::range(-1.0f, 1.0f), engine::Random::range(-1.0f, 1.0f),
                         engine::Random::range(-1.0f, 1.0f)};
    knockback->rotVelocity =
        glm::dot(spin, spin) > 1e-8f ? glm::normalize(spin) : glm::vec3(0.0f, 1.0f, 0.0f);
    co_await engine::waitSeconds(kNitroBashSeconds);
    if (TrafficMaster* traffic = TrafficMaster::instance.get()) {
        traffic->resetCar(&sceneObject());
    }
}

} // namespace velkora
