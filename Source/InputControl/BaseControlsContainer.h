#pragma once

#include "Source/Utilities/CustomMono.h"

namespace velkora {

class UIButton;

// On the root of an on-screen controls layout: the layout's buttons (children of the root).
class BaseControlsContainer : public CustomMono {
public:
    UIButton* steerLeftButton = nullptr;
    UIButton* steerRightButton = nullptr;
    UIButton* gasButton = nullptr;
    UIButton* brakeButton = nullptr;
    UIButton* hornButton = nullptr;
    UIButton* nitroButton = nullptr;

protected:
    void awake() override { initializeCustomMono(); }
};

// The tilt layout: pedals, horn and nitro; the steering references stay empty.
class AccelerometerControls : public BaseControlsContainer {};

// The all-button layout: all six buttons.
class ButtonsControls : public BaseControlsContainer {};

} // namespace velkora
