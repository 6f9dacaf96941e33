#pragma once

#include "Source/Vehicles/IModule.h"

namespace velkora {

// Turns the drive input into the car's raw driving speed (the road's speed): acceleration
// through the current gear's ratio, braking, the minimum and cruise speeds, the pull back to
// top speed, coasting, and the nitro boost.
class SpeedModule : public IModule {
public:
    SpeedModule(BasePlayerCar& master, Controls controls) : IModule(master, controls) {}

    float minRawSpeed = 0.0f;
    float speedMinTargetVal = 0.0f;
    float speedMaxTargetVal = 0.0f;
    float speedUpgradeContrVal = 0.0f; // acceleration factor of this car
    float brakingMinTargetVal = 0.0f;
    float brakingMaxTargetVal = 0.0f;
    float brakingUpgradeContrVal = 0.0f; // braking factor of this car
    float brakingTweakVal = 0.0f;
    float minUpgradeVal = 0.0f;
    float maxUpgradeVal = 100.0f;
    float dropSpeedIntensity = 0.0f; // coasting loss, raw units per second

    // 15 shown units in raw units.
    static constexpr float kMinRawSpeed = 6.8181815f;
    // Raw units per second the nitro adds, and how far above top speed it may push.
    static constexpr float kNitroAcceleration = 16.0f;
    static constexpr float kNitroSpeedCap = 5.0f;
    // Rate at which speed above the top speed decays once the nitro is off.
    static constexpr float kOverspeedDecay = 5.0f;

    void initializeModule() override;
    void updateModule(Controls controls) override;
    float getRealDrivingSpeed() const;

    void updateAccelBrake(Controls control);
    void restrictCurrentSpeed();
    void updateDropSpeed();

private:
    static bool nitroRequested();
    void startNitro();
    void keepCameraShaking();
};

} // namespace velkora
