#pragma once

#include "Engine/Platform/Gamepad.h"
#include "Engine/Platform/Keys.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// What the browser's input events mean to the engine. Plain conversions, apart from the browser
// page that feeds them (Engine/Platform/Web), so they build and are tested everywhere.
namespace browser {

// The key of a KeyboardEvent.code ("KeyA", "Digit3", "Numpad3", "ArrowLeft", "ShiftRight", "F11"
// ...): where the key sits, whatever the keyboard layout prints on it. Others are Key::Unknown.
Key keyFromDomCode(std::string_view code);
// MouseEvent.button: 0 main, 1 middle (the wheel), 2 secondary.
MouseButton mouseButtonFromDom(int button);

// The acceleration as the game reads it (InputState::acceleration: in g, x to the right of the
// screen as the player sees it, y to its top, z out of it, so a phone lying face up reads
// z = -1), from a devicemotion event's accelerationIncludingGravity (m/s² along the device's
// own axes, face up reading z = +9.81, as the browser reports it) and the screen's
// orientation angle (screen.orientation.angle: 0, 90, 180 or 270 degrees the picture is turned
// against the device's natural orientation).
glm::vec3 accelerationFromDeviceMotion(glm::vec3 includingGravity, int screenAngleDegrees);

// A gamepad in the browser's "standard" mapping (buttons 0..16: A, B, X, Y, LB, RB, LT, RT, Back,
// Start, left stick, right stick, d-pad up, down, left, right, Guide; axes: left x, y, right x, y)
// as the engine's pad (GLFW's order; triggers -1 released .. 1 pressed). Missing entries count as
// released.
GamepadState gamepadFromStandardMapping(std::span<const double> axes, std::span<const double> buttonValues,
                                        std::span<const bool> buttonsPressed);

// The canvas's drawing-buffer size for its size on the page (CSS pixels) and the device's pixel
// ratio, so one buffer pixel is one screen pixel; at least 1 x 1.
glm::ivec2 canvasPixelSize(glm::vec2 cssSize, double devicePixelRatio);

// Browser touch identifiers may be any number (Safari's are large); the engine's fingers are small
// ids from 0 up. A finger keeps its id while it is down; a lifted finger's id is free again.
class FingerIds {
public:
    static constexpr int kMaxFingers = 32; // as many as one browser touch event carries

    // The id of a touch that went down; -1 when kMaxFingers are down already.
    int begin(std::int64_t identifier);
    // The id of a touch that is down; -1 for one that is not.
    int find(std::int64_t identifier) const;
    // Frees the id of a touch that lifted or was cancelled and returns it; -1 for one not down.
    int end(std::int64_t identifier);

private:
    std::array<std::int64_t, kMaxFingers> identifiers_{};
    std::array<bool, kMaxFingers> down_{};
};

} // namespace browser
} // namespace engine
