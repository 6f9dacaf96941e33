#pragma once

#include "Source/InputControl/Controls.h"
#include "Source/InputControl/KeyBindings.h"

namespace velkora {

// The desktop keyboard and gamepad as a third input source beside the on-screen kinds: the
// steering and pedal keys (KeyBindings) ramp like the on-screen buttons (full in 1/sensitivity
// seconds, back at the same rate); the gamepad's left stick steers in proportion to how far it
// is pushed. The nitro is read by the speed module and the horn is a click on the horn button,
// so neither is handled here.
class KeyboardInput {
public:
    float gasRamp = 0.0f;    // 0..1
    float brakeRamp = 0.0f;  // -1..0
    float rightRamp = 0.0f;  // 0..1
    float leftRamp = 0.0f;   // -1..0
    float stickSteer = 0.0f; // -1..1, the left stick past its dead zone

    // The share of the stick's travel around the centre that does not steer (worn sticks rest
    // a little off centre).
    static constexpr float kStickDeadZone = 0.15f;

    // One frame of the ramps from the held keys, at `sensitivity` per second of scaled time,
    // and the stick's steering.
    void updateInput(float sensitivity, const KeyBindings& keys);

    float driveInput() const { return gasRamp + brakeRamp; }
    float steerInput() const { return rightRamp + leftRamp + stickSteer; }
    // A stick position (-1..1) as steering: 0 inside the dead zone, then in proportion to 1.
    static float stickToSteer(float stick);

    // The keyboard added to an on-screen record: the drive stays within -1..1; the steering
    // stays within -1..1 when `boundedSteer` (the all-button kind), and adds to an unbounded
    // tilt value otherwise. With no key ramped the record comes back unchanged.
    Controls merge(const Controls& onScreen, bool boundedSteer) const;
};

} // namespace velkora
