#include "Source/InputControl/KeyboardInput.h"

#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"

#include <algorithm>
#include <cmath>

namespace velkora {

namespace {

using engine::Input;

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

void KeyboardInput::updateInput(float sensitivity, const KeyBindings& keys) {
    const float rate = engine::Time::deltaTime() * sensitivity;
    // The input state is looked up once for all keys; without one nothing is held.
    const engine::InputState* state = Input::state();
    ramp(keys.held(state, KEY_ACTION::GAS), rate, gasRamp, 0.0f, 1.0f);
    ramp(keys.held(state, KEY_ACTION::BRAKE), rate, brakeRamp, -1.0f, 0.0f);
    ramp(keys.held(state, KEY_ACTION::STEER_RIGHT), rate, rightRamp, 0.0f, 1.0f);
    ramp(keys.held(state, KEY_ACTION::STEER_LEFT), rate, leftRamp, -1.0f, 0.0f);
    const bool pad = state && state->gamepad().connected;
    stickSteer = pad ? stickToSteer(state->gamepad().axis(engine::GamepadAxis::LeftX)) : 0.0f;
}

float KeyboardInput::stickToSteer(float stick) {
    if (!std::isfinite(stick)) {
        return 0.0f;
    }
    const float travel = std::min(std::fabs(stick), 1.0f);
    if (travel <= kStickDeadZone) {
        return 0.0f;
    }
    return std::copysign((travel - kStickDeadZone) / (1.0f - kStickDeadZone), stick);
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
