#pragma once

#include "Source/InputControl/Controls.h"

namespace velkora {

// The desktop keyboard as a third input source beside the on-screen kinds: arrows or WASD
// steer and work the pedals, ramping like the on-screen buttons (full in 1/sensitivity
// seconds, back at the same rate). Space (nitro) is read by the speed module itself and H
// (horn) is a click on the horn button, so neither is handled here.
class KeyboardInput {
public:
    float gasRamp = 0.0f;   // 0..1
    float brakeRamp = 0.0f; // -1..0
    float rightRamp = 0.0f; // 0..1
    float leftRamp = 0.0f;  // -1..0

    // One frame of the ramps from the held keys, at `sensitivity` per second of scaled time.
    void updateInput(float sensitivity);

    float driveInput() const { return gasRamp + brakeRamp; }
    float steerInput() const { return rightRamp + leftRamp; }

    // The keyboard added to an on-screen record: the drive stays within -1..1; the steering
    // stays within -1..1 when `boundedSteer` (the all-button kind), and adds to an unbounded
    // tilt value otherwise. With no key ramped the record comes back unchanged.
    Controls merge(const Controls& onScreen, bool boundedSteer) const;
};

} // namespace velkora
