#pragma once

#include "Source/InputControl/PedalInput.h"

namespace velkora {

// Tilt steering (the device's sideways acceleration, smoothed), pedals and horn on buttons.
class InputAccelerometer : public PedalInput {
public:
    using PedalInput::PedalInput;

    float inputSteer = 0.0f;
    float smoothedSteer = 0.0f;
    float smoothSteerVel = 0.0f;
    float catchUpDelay = 0.05f;

    void updateInput() override;
    float getSteerInput();
};

} // namespace velkora
