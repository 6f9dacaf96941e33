#pragma once

#include "Engine/Core/System.h"

#include <glm/vec2.hpp>

namespace engine {
class Runtime;
}

namespace velkora {

// On the desktop the mouse stands in for tilting the phone: in tilt mode the pointer's
// horizontal position across the window is the device's sideways acceleration, -1 g at the
// left edge, 0 in the middle, +1 g at the right edge. It writes only after the pointer moved,
// so a tilt fed by a script or the autopilot holds until the mouse is touched.
class DesktopTilt : public engine::System {
public:
    // After InputState, so it sees this frame's pointer; the acceleration applies next frame.
    int order() const override { return -990; }
    void beginFrame(engine::Runtime& runtime) override;

    // The acceleration in g for a pointer at `x` in a window `width` pixels wide.
    static float accelerationForPointer(float x, float width);

private:
    glm::vec2 lastPointer_{-1.0f};
};

// Adds the DesktopTilt system (once); for windowed runs.
void installDesktopTilt(engine::Runtime& runtime);

} // namespace velkora
