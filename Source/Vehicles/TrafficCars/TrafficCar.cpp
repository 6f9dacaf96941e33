/*
 * Drives a traffic car along the lanes and settles its contacts with the player. In a running race
 * each frame picks a lane, moves the car sideways and along the road, then adjusts its speed from
 * obstacle flags that the ray casts refresh less often. A contact knocks this car away under
 * nitro; otherwise it costs the player speed, hit points or the run, depending on direction and
 * speed difference. Hit points, invulnerability and the death flag live in the race master, so the
 * traffic cars share them. The spawn direction must be set before a reset, which turns the car by
 * it.
 */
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
#include "Source/Vehicles/TrafficCars/TrafficSenseIndex.h"
#include "Source/Vehicles/WheelObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace velkora {

namespace {
// A mild hit opens a 0.3 s window in which lasting contact can act again. The first repeat needs
// 0.15 s of contact and later ones 0.05 s, and each repeat renews the window, so it has to stay
// longer than both.
constexpr float kMildHitUnhurtSeconds = 0.3f;
constexpr float kMildHitRepelSeconds = 0.15f;
constexpr float kRepeatedRepelSeconds = 0.05f;
// The player keeps this share of the slower car's raw speed after a bump, which leaves it slower
// than the car it touched.
constexpr float kBumpSpeedShare = 0.7f;
constexpr float kHitFromBehindDamageShare = 0.5f;
constexpr float kAccidentPopupDelay = 1.5f;
constexpr float kNitroBashSeconds = 2.0f;
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Guards the lane arrays against ids outside the table, negative ones included.
bool validLane(int lane) {
    return lane >= 0 && lane < static_cast<int>(TrafficCar::kLaneX.size());
}

// Every sound of a contact plays at twice the sound-effects volume.
void playContactSound(engine::AudioSource* source) {
    if (!source) {
        return;
    }
    // Without a settings container the volume falls back to 0.5, which the doubling below turns
    // into 1.
    const float volume =
        SettingsDataContainer::instance ? SettingsDataContainer::instance->soundEffectsVolume : 0.5f;
    source->setVolume(2.0f * volume);
    source->play();
}

bool indicatorPhaseLit() {
    // Real time is one clock for the whole scene, so indicators blink in step. They are dark
    // between 0.15 and 0.45 s of a period; the lit stretch runs across the period's end.
    const double p = std::fmod(engine::Time::realtimeSinceStartupAsDouble(), TrafficCar::kBlinkPeriod);
    return p <= 0.15 || p >= 0.45;
}
} // namespace

// ---- placement ----------------------------------------------------------------------------

void TrafficCar::setSpawnReference(engine::Transform* spawnPoint) {
    // A missing spawn point and one without the component end the same way: a warning, and a car
    // that drives in the player's direction.
    const BaseSpawnPoint* point =
        spawnPoint ? spawnPoint->sceneObject().getComponent<BaseSpawnPoint>() : nullptr;
    if (!point) {
        engine::Log::warning("Spawn point has no spawn point component; the car drives with the player");
        _isDrivingBack = false;
        return;
    }
    // A point with a child object takes its direction from the child, not from itself.
    const BaseSpawnPoint* concrete = point->childObject ? point->childObject : point;
    _isDrivingBack = concrete->direction == DIRECTION::BACK;
}

// Makes a car ready for a new run on the road. It reads _isDrivingBack, so setSpawnReference has
// to come before it when the direction changes.
void TrafficCar::ResetTrafficCar() {
    float cruise = kCruiseRawSpeed;
    if (isDrivingSpeedRandom) {
        cruise *=
            engine::Random::range(GameData::enemyDrivingSpeedRandLow, GameData::enemyDrivingSpeedRandHigh);
    }
    _currentRawDrivingSpeed = cruise;
    // Holds raw units despite its name: updateSpeedControl compares it directly with the current
    // raw speed.
    _initialRealDrivingSpeed = cruise;
    if (_isDrivingBack) {
        // Relies on _backDriveRotationDir, which initializeTrafficCar fills before it calls this
        // method.
        transform().setRotation(engine::Transform::fromEuler(_backDriveRotationDir));
    } else {
        transform().setRotation(kIdentity);
        // A car placed while the player drives fast starts faster than its cruise speed.
        if (const BasePlayerCar* player = playerCar()) {
            // Raises the current speed but not the stored cruise speed. With a cruise of 20, a
            // share of 0.1 and a player at 40 the car starts at 24; once it has braked below 20 it
            // recovers to about 20, not 24.
            _currentRawDrivingSpeed += GameData::enemySpeedStealPercent * player->RawDrivingSpeed();
        }
    }
    // Clears what a nitro bash left behind; otherwise the reused car would go on flying and
    // spinning.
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

// Accepts null and touches the object just when its state differs, so the calls made every frame
// cost no repeated activation.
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

// Can be called more than once: the flag and the component lookup keep a second call from adding
// anything. start calls it too, for cars that were not prepared beforehand.
void TrafficCar::prepareForPool() {
    if (!flaresCreated_) {
        createFlares();
    }
    if (!getComponent<Knockback>()) {
        sceneObject().addComponent<Knockback>();
    }
}

void TrafficCar::createFlares() {
    // Set before the checks below, so the flares are attempted once per car, even if the race
    // master or a template is absent at that moment.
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
    // Shows the turn lights as well, which is why they are hidden again below. The brake lights
    // follow _isBraking from the first running update on.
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
    // A solid collider, because the player's contacts are handled in collisionEnter and
    // collisionStay.
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(false);
    }
    // The car is moved by writing its transform, so gravity and contact forces must not move it as
    // well.
    if (cRigidBody) {
        cRigidBody->setUseGravity(false);
        cRigidBody->setConstraints(engine::Constraints::FreezeAll);
    }
    // Starting from the full count delays the first ray casts; until then the speed and lane code
    // works with the flags as they stand.
    _counter = _counterMax;
    if (!getComponent<Knockback>()) {
        sceneObject().addComponent<Knockback>();
    }
    ResetTrafficCar();
}

// ---- driving ------------------------------------------------------------------------------

void TrafficCar::update() {
    // Outside a running race nothing advances, the timers included.
    const RaceMaster* race = RaceMaster::instance.get();
    if (!race || !race->IsGameOn()) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // Runs down with or without contact, unlike repelTimer, which counts in collisionStay alone.
    unhurtTimer -= dt;
    updateLaneDecision(dt);
    updateLaneMotion(dt);
    WheelObject::spinWheels(wheels, _currentRawDrivingSpeed);
    // Also stores _movingPosValue, which KillPlayer later hands to the player's accident.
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
    // The timer stands still during a lane change, so the wait for the next decision starts after
    // arrival.
    if (currentLaneID == desiredLaneID) {
        changeLaneTimer += dt;
    }
    if (changeLaneTimer <= determinedChangeLaneTime) {
        return;
    }
    changeLaneTimer = 0.0f;
    // A new random wait is drawn whether or not the lane changes, which keeps the cars from
    // deciding in step.
    determinedChangeLaneTime = engine::Random::range(GameData::changeLaneSecMin, GameData::changeLaneSecMax);
    const float r = engine::Random::value();
    // A change goes ahead when r falls below the chance: with a chance of 0.3, a draw of 0.2
    // passes and 0.5 does not.
    if (r >= GameData::changeLaneChance || currentLaneID != desiredLaneID) {
        return;
    }
    const bool twoWays =
        GameDataContainer::instance && GameDataContainer::instance->gameType == GAME_TYPE::TWO_WAYS;
    if (!twoWays) {
        // May be the current lane (nothing changes) or one two or three lanes away.
        desiredLaneID = engine::Random::range(0, static_cast<int>(kLaneX.size()));
    } else if (_isDrivingBack) {
        // With two-way traffic, lanes 0 and 1 belong to oncoming cars and lanes 2 and 3 to those
        // driving with the player. Each car swaps within its pair, so it never steers into
        // opposing traffic by choice.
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
        // Rearmed while the car keeps its lane, so the next change begins with the full delay,
        // during which the car signals but does not move.
        changeLaneStartDelayTimer = changeLaneStartDelay;
        setShown(leftLight, false);
        setShown(rightLight, false);
        return;
    }
    changeLaneStartDelayTimer -= dt;
    // Oncoming cars keep their indicators dark.
    const bool lit = !_isDrivingBack && indicatorPhaseLit();
    const float targetX = lanex[static_cast<size_t>(desiredLaneID)];
    // Compares lane centres rather than the car's position, so the direction stays the same for
    // the whole change.
    const bool toTheLeft = lanex[static_cast<size_t>(currentLaneID)] > targetX;
    setShown(toTheLeft ? leftLight : rightLight, lit);
    setShown(toTheLeft ? rightLight : leftLight, false);
    // The delay keeps running while the side is blocked. If it is over by the time the side
    // clears, the car moves at once.
    const bool blocked = toTheLeft ? _isObstacleLeft : _isObstacleRight;
    if (blocked || changeLaneStartDelayTimer > 0.0f) {
        return; // holds its sideways position, possibly between two lanes
    }
    glm::vec3 position = transform().position();
    position.x += (toTheLeft ? -GameData::changelanespeed : GameData::changelanespeed) * dt;
    // Stops the car on the lane centre when a step passes it: moving left to -2, a step from -1.95
    // to -2.05 ends at -2. The lane id changes here, on arrival, and not when the change begins.
    if (toTheLeft ? position.x < targetX : position.x > targetX) {
        position.x = targetX;
        currentLaneID = desiredLaneID;
    }
    transform().setPosition(position);
}

void TrafficCar::updateStraightMotion(float dt) {
    // The road's scrolling is added to the car's own motion. At a tile speed of 40 and a raw speed
    // of 20, a car driving with the player moves back at 40 - 20 = 20, and an oncoming one at 40 +
    // 10 = 50 with its speed halved. A negative result carries the car forward, away from the
    // player.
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
    // The order of these checks matters, since a later one overrides an earlier one. With
    // something behind, nothing ahead and a speed above cruise, none of them applies and
    // _isBraking keeps its last value.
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

bool TrafficCar::castPair(const TrafficSenseIndex& index, const glm::vec3& first, const glm::vec3& second,
                          const glm::vec3& direction, float length) {
    // One hit is enough, so the second ray is skipped when the first is stopped. _ray keeps the
    // last one tried.
    for (const glm::vec3& origin : {first, second}) {
        _ray = {origin, direction};
        // A ray from inside the car's own collider never reports it.
        if (index.stops(origin, direction, length)) {
            return true;
        }
    }
    return false;
}

void TrafficCar::senseObstacles() {
    // The rays start one unit above the car's position. The side pairs leave from points ahead of
    // and behind it, and the front and back pairs from points to its left and right, so an
    // obstacle that misses the centre line can still be found.
    _rayOrigin = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 along{0.0f, 0.0f, GameData::carLength};
    const glm::vec3 across{GameData::carThickness, 0.0f, 0.0f};
    // The rays are answered from the boxes of the lanes they cross, gathered once for every
    // car while the world stays as it is (what the world's raycast would answer).
    TrafficSenseIndex& index = runtime().system<TrafficSenseIndex>();
    // Has to come before the casts, which are answered from the gathered boxes.
    index.refresh(engine::Physics::system().world(), Constants::COLLISION_LAYER_MASK);
    // Left and right are world sides for every car, also for oncoming ones.
    _isObstacleLeft = castPair(index, _rayOrigin + along, _rayOrigin - along, _rayLeftDirection,
                               GameData::leftRightRaysDistance);
    _isObstacleRight = castPair(index, _rayOrigin + along, _rayOrigin - along, _rayRightDirection,
                                GameData::leftRightRaysDistance);
    // An oncoming car drives towards smaller z, so its front ray points along world back, and its
    // rear ray below along world front.
    _isObstacleInFront =
        castPair(index, _rayOrigin + across, _rayOrigin - across,
                 _isDrivingBack ? -_rayFrontDirection : _rayFrontDirection, GameData::frontBackRaysDistance);
    _isObstacleBehind =
        castPair(index, _rayOrigin + across, _rayOrigin - across,
                 _isDrivingBack ? -_rayBackDirection : _rayBackDirection, GameData::frontBackRaysDistance);
}

// ---- contacts -----------------------------------------------------------------------------

BasePlayerCar* TrafficCar::playerCar() const {
    // The car's own reference is filled by initializeTrafficCar; the race master's serves when
    // that one is empty.
    if (BasePlayerCar* player = playerCarReference.get()) {
        return player;
    }
    const RaceMaster* race = RaceMaster::instance.get();
    return race ? race->playerCarReference.get() : nullptr;
}

bool TrafficCar::isPlayerContact(const engine::Collision& collision) const {
    return collision.sceneObject && collision.sceneObject->compareTag(Constants::TAG_PLAYER);
}

// Gives shown units, the scale of fatalCollisionSpeedDifference. At 2.2 shown units per raw unit,
// raw speeds of 30 and 20 differ by 22. The sign is dropped, so isPlayerBehind has to tell who ran
// into whom.
float TrafficCar::speedDifference(const BasePlayerCar& player) const {
    return std::fabs(player.RawDrivingSpeed() - _currentRawDrivingSpeed) * GameData::rawToRealSpeedMultiplier;
}

// Traffic in the player's direction drives towards larger z, so the smaller z is the car behind.
bool TrafficCar::isPlayerBehind(const BasePlayerCar& player) const {
    return player.transform().position().z < transform().position().z;
}

// Settles the first touch. The checks run from strongest to weakest: invulnerability cancels the
// contact, nitro beats even a head-on hit, a head-on hit is fatal, and what is left depends on the
// speed difference.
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
    // Below the limit the hit costs no hit points and leaves the combo alone.
    if (d < GameData::fatalCollisionSpeedDifference) {
        GetHitEffect();
        repelTimer = kMildHitRepelSeconds;
        return;
    }
    if (race->_overtakesTracker) {
        race->_overtakesTracker->resetComboModule();
    }
    // The part above the limit is the damage. With a limit of 20 and a difference of 50, a player
    // who ran into this car loses 30, and one who was hit from behind loses 15.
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
    // Counts contact time, as this method runs while the cars touch. An oncoming car stops here
    // because its first touch was already settled as fatal.
    repelTimer -= engine::Time::deltaTime();
    if (_isDrivingBack || repelTimer >= 0.0f) {
        return;
    }
    // A slow bump from behind keeps braking the player for as long as the cars touch.
    if (speedDifference(*player) < GameData::fatalCollisionSpeedDifference && isPlayerBehind(*player)) {
        // With the player at 30 and this car at 20 the player drops to 0.7 x 20 = 14. Taking the
        // slower speed means a bump never speeds the player up.
        player->setRawDrivingSpeed(kBumpSpeedShare *
                                   std::min(player->RawDrivingSpeed(), _currentRawDrivingSpeed));
    }
    repelTimer = kRepeatedRepelSeconds;
    unhurtTimer = kMildHitUnhurtSeconds;
}

void TrafficCar::GetHitEffect() {
    // A player who is hit from behind keeps their speed and gets just the sparks and the sound.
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
        // Halfway between the two positions and one unit up, which puts the sparks near the
        // contact without needing a contact point.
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
    // Saved before the accident starts, because RevivePlayer puts the car back at this place.
    race->deathpos = position;
    if (!race->explodeEffectTemplate.empty()) {
        if (engine::SceneObject* fx =
                engine::Pools::spawn("Effects", race->explodeEffectTemplate, position, kIdentity)) {
            // An explosion with a constraint follows the player's car instead of staying where the
            // crash began.
            if (auto* follow = fx->getComponent<TransformConstraint>()) {
                follow->setTarget(&player->transform());
            }
        }
    }
    player->initializeHitAccident(_movingPosValue);
    if (engine::AudioSource* skid = player->carAudio.skidSource) {
        skid->stop();
    }
    // Raised before the decision is asked for, so further contacts stop at the check above and
    // cannot open a second popup.
    race->isDead = true;
    playContactSound(player->carAudio.crashSoundSource);
    AccidentPreventer* preventer = race->accidentpreventer.get();
    if (!preventer) {
        // Without the offer nobody would ever decide; the crash is final at once.
        engine::Log::error("Accident preventer is null");
        AccidentPreventerCbFn(false);
        return;
    }
    // The answer comes later, when this car may no longer exist, so the callback holds a weak
    // reference and checks it.
    engine::WeakRef<TrafficCar> self(this);
    preventer->Popup(
        [self](bool result) {
            if (TrafficCar* car = self.get()) {
                car->AccidentPreventerCbFn(result);
            }
        },
        kAccidentPopupDelay);
}

// Carries out the decision on a crash: false ends the run, true revives the player. KillPlayer
// also calls it directly when there is no popup to ask.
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
        // collisionEnter and collisionStay ignore the player while this runs, so traffic still
        // standing at the crash site cannot hurt the revived car at once.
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
    // Written after revive(), so the saved crash position is the one that counts.
    player->transform().setPosition(race->deathpos);
}

// Sends this car flying and hands it back to the traffic after a fixed time. It runs as a routine
// because the reset has to wait until the flight has been seen.
engine::Routine TrafficCar::nitroBash() {
    if (RaceMaster* race = RaceMaster::instance.get(); race && race->_overtakesTracker) {
        race->_overtakesTracker->receiveBashScore();
    }
    // Straight ahead is the answer when both cars share a position, since normalizing a zero
    // vector gives no usable direction.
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
    // The fixed parts lift the car and carry it ahead of the player. Hit from straight behind it
    // gets (0, 8, 80); hit from its left side, (50, 8, 30).
    knockback->velocity = glm::vec3(0.0f, 8.0f, 0.0f) + 50.0f * away + glm::vec3(0.0f, 0.0f, 30.0f);
    const glm::vec3 spin{engine::Random::range(-1.0f, 1.0f), engine::Random::range(-1.0f, 1.0f),
                         engine::Random::range(-1.0f, 1.0f)};
    // Unit length gives each bash the same spin strength about a random axis; a draw too close to
    // zero falls back to the up axis.
    knockback->rotVelocity =
        glm::dot(spin, spin) > 1e-8f ? glm::normalize(spin) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Meanwhile update goes on driving the car, and the knockback moves it on top of that.
    co_await engine::waitSeconds(kNitroBashSeconds);
    if (TrafficMaster* traffic = TrafficMaster::instance.get()) {
        traffic->resetCar(&sceneObject());
    }
}

} // namespace velkora
