#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Button and axis order follow GLFW's standard gamepad mapping (SDL's controller database).
enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    LeftBumper,
    RightBumper,
    Back,
    Start,
    Guide,
    LeftThumb,
    RightThumb,
    DpadUp,
    DpadRight,
    DpadDown,
    DpadLeft,
    Count
};
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct GamepadState {
    bool connected = false;
    std::array<bool, static_cast<int>(GamepadButton::Count)> buttons{};
    // Sticks in -1..1 (y down is +1), triggers -1 (released) .. 1 (pressed).
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};

    bool pressed(GamepadButton b) const { return buttons[static_cast<int>(b)]; }
    float axis(GamepadAxis a) const { return axes[static_cast<int>(a)]; }
};

} // namespace engine
