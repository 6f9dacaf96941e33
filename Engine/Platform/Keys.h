#pragma once

#include <cstdint>

namespace engine {

// Keyboard keys the engine knows. Anything else arrives as Key::Unknown.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Other };

// Maps a GLFW key code (GLFW_KEY_*) to the engine's key; unmapped codes give Key::Unknown.
Key keyFromGlfw(int glfwKey);
MouseButton mouseButtonFromGlfw(int glfwButton);
// Stable display name, e.g. "F11", "Space", "Digit3".
const char* keyName(Key key);

} // namespace engine
