#include "Source/InputControl/SwipeHandler.h"

#include "Engine/Input/Input.h"

#include <algorithm>
#include <cmath>

namespace velkora {

namespace {

using engine::Input;

// The primary pointer: the first finger on the screen, else the mouse.
bool primaryPointer(glm::vec2& position) {
    if (Input::touchCount() > 0) {
        const engine::Touch t = Input::getTouch(0);
        position = t.position;
        return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    }
    position = Input::mousePosition();
    return Input::getMouseButton(engine::MouseButton::Left);
}

} // namespace

void SwipeHandler::updateSwipe() {
    glm::vec2 current;
    const bool held = primaryPointer(current);
    if (!held) {
        dx_ = dy_ = 0.0f;
        last_ = current;
        dragging_ = false;
        return;
    }
    if (!dragging_) {
        last_ = current;
        dragging_ = true;
    }
    // The difference of the absolute coordinates, as the garage has always turned its camera by.
    dx_ = std::clamp(std::fabs(current.x) - std::fabs(last_.x), -kMaxDelta, kMaxDelta);
    dy_ = std::clamp(std::fabs(current.y) - std::fabs(last_.y), -kMaxDelta, kMaxDelta);
    last_ = current;
}

} // namespace velkora
