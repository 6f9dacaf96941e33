#pragma once

#include <glm/vec2.hpp>

namespace velkora {

// Turns a one-finger (or left mouse button) drag into per-frame deltas in screen pixels,
// each clamped to -50..50 so that a jump of the pointer does not spin the garage camera.
class SwipeHandler {
public:
    static constexpr float kMaxDelta = 50.0f;

    // Once per frame.
    void updateSwipe();

    float dx() const { return dx_; }
    float dy() const { return dy_; }

private:
    float dx_ = 0.0f;
    float dy_ = 0.0f;
    glm::vec2 last_{0.0f};
    bool dragging_ = false;
};

} // namespace velkora
