#pragma once

#include "Engine/Core/Routine.h"
#include "Engine/Core/StaticEvent.h"
#include "Engine/Core/WeakRef.h"
#include "Source/DataControl/GameData.h"
#include "Source/Utilities/CustomMono.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
struct Collision;
}

namespace velkora {

class TrafficSenseIndex;

class BasePlayerCar;
class RaceMaster;
class WheelObject;

// The delegate of the traffic cars' events: no arguments.
using onTrafficCar = engine::StaticEvent<>;

// A ray as the sensing casts it: origin and normalized direction.
struct TrafficRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A computer-driven car of the traffic. It moves relative to the road (which itself moves
// towards the player at the player's speed), senses its neighbours with ray casts on every
// second frame, brakes and accelerates, changes lanes with blinking indicators, and judges its
// contacts with the player's car: a mild bump, a damaging hit, the fatal crash with the continue
// offer, and the nitro bash that knocks it away and hands it back to the traffic pool.
class TrafficCar : public CustomMono {
public:
    // The crash is final (continue refused or missed).
    static inline onTrafficCar onAccident{"TrafficCar", "onAccident", "onTrafficCar",
                                          "No listeners found for event 'onAccident'"};
    // A damaging hit.
    static inline onTrafficCar onHit{"TrafficCar", "onHit", "onTrafficCar",
                                     "No listeners found for event 'onHit'"};

    // The four lanes, left to right.
    static constexpr std::array<float, 4> kLaneX{-5.0f, -1.75f, 1.75f, 5.0f};
    // Cruise speed in raw units (the tuning value is in shown units).
    static constexpr float kCruiseRawSpeed = GameData::enemyDrivingSpeed / GameData::rawToRealSpeedMultiplier;
    // Indicator phase: lit for p <= 0.15 or p >= 0.45 of every 0.6 s of real time.
    static constexpr float kBlinkPeriod = 0.6f;

    // Wheel components of the car's own wheel nodes, spun every frame.
    std::vector<WheelObject*> wheels;
    bool isDrivingSpeedRandom = false;
    int currentLaneID = -1;
    int desiredLaneID = -1;
    std::array<float, 4> lanex = kLaneX;
    float determinedChangeLaneTime = 0.0f;
    float changeLaneTimer = 0.0f;
    float repelTimer = 0.0f;
    float unhurtTimer = 0.0f;
    float brakingIntensity = 30.0f; // raw speed lost per second while braking
    float accelIntensity = 5.0f;    // raw speed gained per second while accelerating
    bool useSameSpeedForBackDrive = false;
    float changeLaneStartDelay = GameData::changeLaneStartDelay;
    float changeLaneStartDelayTimer = 0.0f;
    // Child objects of the car (they live exactly as long as it).
    engine::WeakRef<engine::SceneObject> overtakeModule;
    engine::WeakRef<engine::SceneObject> carBrakeLights;
    engine::WeakRef<engine::SceneObject> carLeftTurnLight;
    engine::WeakRef<engine::SceneObject> carRightTurnLight;
    engine::WeakRef<BasePlayerCar> playerCarReference;

    bool _isBraking = false;
    bool _isObstacleInFront = false;
    bool _isObstacleBehind = false;
    bool _isObstacleLeft = false;
    bool _isObstacleRight = false;
    glm::vec3 _backDriveRotationDir{0.0f, 180.0f, 0.0f};
    float _currentRawDrivingSpeed = 0.0f;
    float _movingPosValue = 0.0f; // speed towards -z, world units per second
    float _tileMoveSpeed = 0.0f;
    float _initialRealDrivingSpeed = 0.0f; // the cruise speed, raw units
    glm::vec3 _translationDirection{0.0f};
    bool _isDrivingBack = false;
    TrafficRay _ray;
    glm::vec3 _rayOrigin{0.0f};
    glm::vec3 _rayFrontDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 _rayBackDirection{0.0f, 0.0f, -1.0f};
    glm::vec3 _rayLeftDirection{-1.0f, 0.0f, 0.0f};
    glm::vec3 _rayRightDirection{1.0f, 0.0f, 0.0f};
    uint16_t _counter = 0;
    uint16_t _counterMax = 2;

    float CurrentRawDrivingSpeed() const { return _currentRawDrivingSpeed; }
    void setCurrentRawDrivingSpeed(float value) { _currentRawDrivingSpeed = value; }

    // Takes the direction of travel from the spawn point's BaseSpawnPoint: oncoming exactly when
    // the spawn point says BACK.
    void setSpawnReference(engine::Transform* spawnPoint);
    // Fresh cruise speed, orientation and lane-change start delay for a new placement.
    void ResetTrafficCar();
    // Shows or hides the overtake module, the brake lights and both turn lights together.
    void setSystems(bool isOn);

    void KillPlayer();
    void RevivePlayer();
    // The continue decision of the offer opened by KillPlayer. It touches only the race master
    // and the player's car, so it holds also when this car has been recycled meanwhile.
    void AccidentPreventerCbFn(bool result);
    void GetHitEffect();
    void GetHitVisualAudio();
    engine::Routine nitroBash();
    void sendAccident() { onAccident.raise(); }

    void collisionEnter(const engine::Collision& collision) override;
    void collisionStay(const engine::Collision& collision) override;

    // Builds what the car's first start would (the light flares and the knockback), so a pooled
    // car joins the race later without building anything mid-race. Safe to call more than once.
    void prepareForPool();

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
    void update() override;

private:
    bool flaresCreated_ = false;
    void createFlares();
    void initializeTrafficCar();
    void updateLaneDecision(float dt);
    void updateLaneMotion(float dt);
    void updateStraightMotion(float dt);
    void updateSpeedControl(float dt);
    void senseObstacles();
    // Casts the rays from the two origins along `direction` until one is stopped.
    bool castPair(const TrafficSenseIndex& index, const glm::vec3& first, const glm::vec3& second,
                  const glm::vec3& direction, float length);
    BasePlayerCar* playerCar() const;
    bool isPlayerContact(const engine::Collision& collision) const;
    // Shown speed difference between the player's car and this car.
    float speedDifference(const BasePlayerCar& player) const;
    bool isPlayerBehind(const BasePlayerCar& player) const;
    static void setShown(engine::SceneObject* object, bool shown);
};

} // namespace velkora
