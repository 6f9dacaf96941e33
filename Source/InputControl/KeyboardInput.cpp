#include "Source/InputControl/KeyboardInput.h"

#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"

#include <algorithm>

namespace velkora {

namespace {

using engine::Input;
using engine::Key;

void ramp(bool held, float rate, float& value, float lo, float hi) {
    // A held key drives the value towards its far end (hi for the positive ramps, lo for the
    // negative ones); released, it returns towards 0.
    const float towards = held ? (hi > 0.0f ? hi : lo) : 0.0f;
    if (value < towards) {
        value = std::min(value + rate, towards);
    } else if (value > towards) {
        value = std::max(value - rate, towards);
    }
}

} // namespace

void KeyboardInput::updateInput(float sensitivity) {
    const float rate = engine::Time::deltaTime() * sensitivity;
    // The input state is looked up once for all eight keys; without one nothing is held.
    const engine::InputState* state = Input::state();
    const auto held = [state](Key a, Key b) { return state && (state->key(a) || state->key(b)); };
    ramp(held(Key::Up, Key::W), rate, gasRamp, 0.0f, 1.0f);
    ramp(held(Key::Down, Key::S), rate, brakeRamp, -1.0f, 0.0f);
    ramp(held(Key::Right, Key::D), rate, rightRamp, 0.0f, 1.0f);
    ramp(held(Key::Left, Key::A), rate, leftRamp, -1.0f, 0.0f);
}

Controls KeyboardInput::merge(const Controls& onScreen, bool boundedSteer) const {
    Controls c = onScreen;
    if (const float drive = driveInput(); drive != 0.0f) {
        c.driveInput = std::clamp(c.driveInput + drive, -1.0f, 1.0f);
    }
    if (const float steer = steerInput(); steer != 0.0f) {
        c.steerInput += steer;
        if (boundedSteer) {
            c.steerInput = std::clamp(c.steerInput, -1.0f, 1.0f);
        }
    }
    return c;
}

} // namespace velkora
