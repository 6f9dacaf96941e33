#pragma once

#include "Source/InputControl/BaseInput.h"

namespace velkora {

// Tilt steering (the device's sideways acceleration, smoothed), pedals and horn on buttons.
class InputAccelerometer : public BaseInput {
public:
    using BaseInput::BaseInput;

    float inputSteer = 0.0f;
    float smoothedSteer = 0.0f;
    float smoothSteerVel = 0.0f;
    float catchUpDelay = 0.05f;
    float inputRightDrive = 0.0f; // 0..1, gas
    float inputLeftDrive = 0.0f;  // -1..0, brake
    float posSensDrive = 0.0f;
    float negSensDrive = 0.0f;
    bool isPositiveDrive = false;
    bool isNegativeDrive = false;

    void updateInput() override;
    float getSteerInput();
    float getDriveInput(bool positive, bool negative, float posSens, float negSens);
};

} // namespace velkora
