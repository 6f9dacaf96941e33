#pragma once

#include "Source/InputControl/PedalInput.h"

#include "Engine/Render/UiTypes.h"

namespace velkora {

// All-button steering: two steering buttons tracked by touch position, pedals and horn.
class InputAllButtons : public PedalInput {
public:
    using PedalInput::PedalInput;

    float inputRightSteer = 0.0f; // 0..1
    float inputLeftSteer = 0.0f;  // -1..0
    float posSensSteer = 0.0f;
    float negSensSteer = 0.0f;
    bool isPositiveSteer = false;
    bool isNegativeSteer = false;

    void updateInput() override;
    float getSteerInput();

    // The screen rectangle of a steering button's clickable region (its ClickableRegion child),
    // or nothing when the button has none.
    static bool regionRect(const UIButton* button, engine::UiRect& out);
    // Whether a screen point lies in the rectangle with the left and bottom edges inside and
    // the right and top edges outside. Screen y runs down, so the bottom edge is the larger y.
    static bool touchesRect(const engine::UiRect& rect, glm::vec2 point);
};

} // namespace velkora
