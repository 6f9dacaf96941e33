/*
 * Each update reads the horn, the tilt and the pedals, and leaves the results in isUsingHorn,
 * steerInput and driveInput for getInput. While the gate is closed nothing is touched, so the
 * ramps and the smoothing later resume from where they stopped.
 */
#include "Source/InputControl/InputAccelerometer.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"

namespace velkora {

void InputAccelerometer::updateInput() {
    if (!isGateOpen()) {
        return;
    }
    beginHeldLooks();
    isUsingHorn = master_.hornButton && master_.hornButton->getButtonDown();
    steerInput = getSteerInput();
    UIButton* gas = master_.gasButton;
    UIButton* brake = master_.brakeButton;
    isPositiveDrive = gas && gas->getButton();
    isNegativeDrive = brake && brake->getButton();
    // A missing pedal gives sensitivity 0, which leaves its ramp where it stands.
    posSensDrive = gas ? gas->inputSensitivity : 0.0f;
    negSensDrive = brake ? brake->inputSensitivity : 0.0f;
    driveInput = getDriveInput(isPositiveDrive, isNegativeDrive, posSensDrive, negSensDrive);
    endHeldLooks();
}

float InputAccelerometer::getSteerInput() {
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    const float sensitivity = settings ? settings->buttonsSensitivity : 1.0f;
    if (settings) {
        // Read on every update, so a changed delay applies at once; without settings the last
        // value stays, 0.05 at first.
        catchUpDelay = settings->tiltDelay;
    }
    // No dead zone and no clamp: a stronger tilt steers harder.
    inputSteer = engine::Input::acceleration().x * sensitivity;
    // smoothSteerVel carries the rate of change from one update to the next; resetting it between
    // calls would break the smooth approach to the target.
    smoothedSteer = engine::math::smoothDamp(smoothedSteer, inputSteer, smoothSteerVel, catchUpDelay,
                                             engine::Time::deltaTime());
    return smoothedSteer;
}

float InputAccelerometer::getDriveInput(bool positive, bool negative, float posSens, float negSens) {
    return stepRamps(positive, negative, posSens, negSens, inputRightDrive, inputLeftDrive, master_.gasButton,
                     master_.brakeButton);
}

} // namespace velkora
