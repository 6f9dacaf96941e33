#include "Source/InputControl/InputAllButtons.h"

#include "Engine/Input/Input.h"
#include "Engine/UI/RectTransform.h"
#include "Source/InputControl/ClickableRegion.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"

namespace velkora {

namespace {

bool isOver(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

} // namespace

void InputAllButtons::updateInput() {
    if (!isGateOpen()) {
        return;
    }
    beginHeldLooks();
    readHorn();
    UIButton* right = master_.steerRightButton;
    UIButton* left = master_.steerLeftButton;
    // The pressed flags are kept for reference; the steering itself follows the touches.
    isPositiveSteer = right && right->getButton();
    isNegativeSteer = left && left->getButton();
    posSensSteer = right ? right->inputSensitivity : 0.0f;
    negSensSteer = left ? left->inputSensitivity : 0.0f;
    steerInput = getSteerInput();
    readDrive();
    endHeldLooks();
}

bool InputAllButtons::regionRect(const UIButton* button, engine::UiRect& out) {
    if (!button) {
        return false;
    }
    const engine::RectTransform* rect = button->clickableRegionRect();
    if (!rect) {
        return false;
    }
    out = rect->screenRect();
    return true;
}

bool InputAllButtons::touchesRect(const engine::UiRect& rect, glm::vec2 p) {
    return p.x >= rect.x && p.x < rect.right() && p.y <= rect.bottom() && p.y > rect.y;
}

float InputAllButtons::getSteerInput() {
    engine::UiRect rightRect, leftRect;
    const bool hasRight = regionRect(master_.steerRightButton, rightRect);
    const bool hasLeft = regionRect(master_.steerLeftButton, leftRect);
    bool right = false;
    bool left = false;
    // Any finger counts, also one that slid onto a button after going down elsewhere. The
    // input state is looked up once for all of them; without one there is no finger.
    const engine::InputState* input = engine::Input::state();
    if (!input) {
        return stepRamps(false, false, posSensSteer, negSensSteer, inputRightSteer, inputLeftSteer,
                         master_.steerRightButton, master_.steerLeftButton);
    }
    for (const engine::Touch& touch : input->touches()) {
        if (isOver(touch.phase)) {
            continue; // a lifted finger no longer holds a button
        }
        right = right || (hasRight && touchesRect(rightRect, touch.position));
        left = left || (hasLeft && touchesRect(leftRect, touch.position));
    }
    // On the desktop a held mouse button is one more finger.
    if (input->touchCount() == 0 && input->mousePresent() && input->mouseButton(engine::MouseButton::Left)) {
        const glm::vec2 p = input->mousePosition();
        right = hasRight && touchesRect(rightRect, p);
        left = hasLeft && touchesRect(leftRect, p);
    }
    return stepRamps(right, left, posSensSteer, negSensSteer, inputRightSteer, inputLeftSteer,
                     master_.steerRightButton, master_.steerLeftButton);
}

} // namespace velkora
