/*
 * Turns throttle, brake and nitro input into the car's raw speed, which is stored in the car: the
 * steps of a frame read it, change it and write it back. Drive and nitro come first, then the
 * speed limits, then the coasting loss. The nitro's state and its camera shake live in the race
 * master. initializeModule must run first, because the acceleration and braking factors are zero
 * until then.
 */
#include "Source/Vehicles/Modules/SpeedModule.h"

#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneCamera.h"
#include "Engine/Tween/Tweens.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/UtilityMethods.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <cmath>

namespace velkora {

void SpeedModule::initializeModule() {
    BasePlayerCar& car = master();
    minRawSpeed = kMinRawSpeed;
    car.setMaximalRawCarSpeed(car.carData.speedLimitVal);

    // Without a container instance, default-constructed values are used, so the factors below are
    // still set.
    const GameDataContainer* data = GameDataContainer::instance;
    GameDataContainer defaults;
    const GameDataContainer& gd = data ? *data : defaults;

    speedMinTargetVal = gd.minSpeedMappedApplyVal;
    speedMaxTargetVal = gd.maxSpeedMappedApplyVal;
    speedUpgradeContrVal = UtilityMethods::getMappedValue(car.carSpecs.speed, minUpgradeVal, maxUpgradeVal,
                                                          speedMinTargetVal, speedMaxTargetVal);
    dropSpeedIntensity = gd.dropSpeedIntensity;
    car.setRawDrivingSpeed(minRawSpeed);

    car.setCurrentBrakingVal(car.carSpecs.braking);
    brakingMinTargetVal = gd.minBrakingMappedApplyVal;
    brakingMaxTargetVal = gd.maxBrakingMappedApplyVal;
    // Reads back the braking level stored above, so that setter has to come first.
    brakingUpgradeContrVal = UtilityMethods::getMappedValue(
        car.CurrentBrakingVal(), minUpgradeVal, maxUpgradeVal, brakingMinTargetVal, brakingMaxTargetVal);
    brakingTweakVal = gd.brakingAmplifierValue;
}

void SpeedModule::updateModule(Controls controls) {
    controls_ = controls;
    updateAccelBrake(controls);
    restrictCurrentSpeed();
    updateDropSpeed();
}

float SpeedModule::getRealDrivingSpeed() const {
    return master().RawDrivingSpeed() * GameData::rawToRealSpeedMultiplier;
}

void SpeedModule::updateAccelBrake(Controls control) {
    BasePlayerCar& car = master();
    const float dt = engine::Time::deltaTime();
    float d = control.driveInput;
    float v = car.RawDrivingSpeed();

    // Taken from the player's own input before the automatic throttle changes d, so a braking car
    // is not pushed back up to cruise speed.
    car.setIsBraking(d < 0.0f);
    // Below the cruise speed the car drives itself at full throttle.
    if (!car.IsBraking() && v < car.carData.cruisespeed / GameData::rawToRealSpeedMultiplier + 0.2f) {
        d = 1.0f;
    }
    // Counts the automatic throttle too: with no input below cruise speed d is now 1, and
    // updateDropSpeed takes nothing off.
    car.setIsGivingGas(d > 0.0f);

    // A gear change suspends throttle and brake; the nitro below and the speed limits still act.
    if (!car.IsChangingGear()) {
        if (car.IsBraking()) {
            v -= std::fabs(d) * brakingUpgradeContrVal * brakingTweakVal * dt;
        } else {
            const std::vector<float>* ratios = car.GearRatios();
            const size_t gear = car.CurrentRawGear();
            // A ratio list shorter than the gear index is an authoring fault; the car then
            // gains nothing rather than reading past the list.
            const float r = ratios && gear < ratios->size() ? (*ratios)[gear] : 0.0f;
            v += r * d * speedUpgradeContrVal * dt;
        }
        car.setRawDrivingSpeed(v);
    }

    RaceMaster* race = RaceMaster::instance.get();
    if (!race) {
        return;
    }
    // startNitro raises nitroOn, so the boost already counts in this frame.
    if (nitroRequested() && race->nitroAvailable) {
        startNitro();
    }
    if (race->nitroOn) {
        keepCameraShaking();
        car.setRawDrivingSpeed(car.RawDrivingSpeed() + kNitroAcceleration * dt);
    }
}

bool SpeedModule::nitroRequested() {
    const InputMaster* input = InputMaster::instance.get();
    if (!input) {
        return engine::Input::getKey(engine::Key::Space); // a car driven without the race's input
    }
    return input->nitroKeyHeld() || (input->nitroButton && input->nitroButton->getButton());
}

void SpeedModule::startNitro() {
    RaceMaster& race = *RaceMaster::instance.get();
    race.nitroAvailable = false;
    race.nitroCdTimer = GameData::nitroCooldown;
    // The shake is built once and kept with setAutoKill(false), so later boosts can replay it.
    // Without a main camera the nitro starts with no shake.
    if (race.camtween) {
        race.camtween.complete();
        race.camtween.restart();
    } else if (engine::SceneCamera* cam = engine::SceneCamera::main()) {
        race.camtween =
            engine::Tweens::shakePosition(cam->transform(), 0.15f, 0.3f, 10, 90.0f).setAutoKill(false);
    }
    race.nitroOn = true;
}

void SpeedModule::keepCameraShaking() {
    // Needs a race master; updateAccelBrake has checked for one before calling.
    const engine::TweenHandle& shake = RaceMaster::instance->camtween;
    if (shake && !shake.isPlaying()) {
        shake.complete();
        shake.restart();
    }
}

void SpeedModule::restrictCurrentSpeed() {
    BasePlayerCar& car = master();
    const float dt = engine::Time::deltaTime();
    float v = car.RawDrivingSpeed();
    const float top = car.MaximalRawCarSpeed();
    const RaceMaster* race = RaceMaster::instance.get();
    const bool nitroOn = race && race->nitroOn;

    if (v < minRawSpeed) {
        v = minRawSpeed;
    }
    // With nitro on the limit is hard; otherwise the excess shrinks in proportion to its size.
    // With top 50, v 55 and dt 0.02 the loss is 5 x 5 x 0.02 = 0.5, so the car eases down to 54.5.
    if (nitroOn) {
        if (v > top + kNitroSpeedCap) {
            v = top + kNitroSpeedCap;
        }
    } else if (v > top) {
        v -= kOverspeedDecay * (v - top) * dt;
    }
    car.setRawDrivingSpeed(v);
}

void SpeedModule::updateDropSpeed() {
    BasePlayerCar& car = master();
    // Holds while braking too, so this loss comes on top of the brake's.
    if (!car.IsGivingGas()) {
        car.setRawDrivingSpeed(car.RawDrivingSpeed() - dropSpeedIntensity * engine::Time::deltaTime());
    }
}

} // namespace velkora
