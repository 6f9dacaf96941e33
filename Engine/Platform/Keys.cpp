/*
 * Translates GLFW key and mouse button codes into the engine's enums, and engine keys into names.
 * Runs of consecutive codes are mapped by offset and the rest by a switch, with a fallback value
 * for whatever has no match. Both the offsets and the name table depend on the order of the
 * enumerators in Key, so a change there must be carried through here.
 */
#include "Engine/Platform/Keys.h"

#include <GLFW/glfw3.h>

namespace engine {

// Stateless, and it accepts any integer: codes outside the ranges and the switch, including
// GLFW_KEY_UNKNOWN, end up as Key::Unknown.
Key keyFromGlfw(int glfwKey) {
    // Works because the letters are consecutive in both GLFW and Key. GLFW_KEY_C lies 2 above
    // GLFW_KEY_A, so it becomes Key::A + 2, which is Key::C.
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (glfwKey - GLFW_KEY_A));
    }
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (glfwKey - GLFW_KEY_0));
    }
    // Keypad digits share the values of the top row: keypad 7 gives Key::Digit7. Code that must
    // tell them apart needs the raw GLFW code.
    if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (glfwKey - GLFW_KEY_KP_0));
    }
    // Key ends its function keys at F12, so the range stops there and F13 and above fall through
    // to Unknown.
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (glfwKey - GLFW_KEY_F1));
    }
    switch (glfwKey) {
    case GLFW_KEY_LEFT:
        return Key::Left;
    case GLFW_KEY_RIGHT:
        return Key::Right;
    case GLFW_KEY_UP:
        return Key::Up;
    case GLFW_KEY_DOWN:
        return Key::Down;
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
    // Both Enter keys merge into one value, as the digits do, while left and right modifiers below
    // stay distinct.
    case GLFW_KEY_KP_ENTER:
        return Key::Enter;
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_HOME:
        return Key::Home;
    case GLFW_KEY_END:
        return Key::End;
    case GLFW_KEY_LEFT_SHIFT:
        return Key::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
        return Key::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
        return Key::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
        return Key::RightControl;
    case GLFW_KEY_LEFT_ALT:
        return Key::LeftAlt;
    case GLFW_KEY_RIGHT_ALT:
        return Key::RightAlt;
    default:
        return Key::Unknown;
    }
}

MouseButton mouseButtonFromGlfw(int glfwButton) {
    switch (glfwButton) {
    case GLFW_MOUSE_BUTTON_LEFT:
        return MouseButton::Left;
    case GLFW_MOUSE_BUTTON_RIGHT:
        return MouseButton::Right;
    case GLFW_MOUSE_BUTTON_MIDDLE:
        return MouseButton::Middle;
    // Extra buttons, such as the side buttons of a mouse, all collapse into Other and can't be
    // told apart afterwards.
    default:
        return MouseButton::Other;
    }
}

// The returned pointer refers to a string literal, so it stays valid for the whole run and the
// caller must not free it.
const char* keyName(Key key) {
    static constexpr const char* names[] = {"Unknown",   "A",          "B",           "C",
                                            "D",         "E",          "F",           "G",
                                            "H",         "I",          "J",           "K",
                                            "L",         "M",          "N",           "O",
                                            "P",         "Q",          "R",           "S",
                                            "T",         "U",          "V",           "W",
                                            "X",         "Y",          "Z",           "Digit0",
                                            "Digit1",    "Digit2",     "Digit3",      "Digit4",
                                            "Digit5",    "Digit6",     "Digit7",      "Digit8",
                                            "Digit9",    "Left",       "Right",       "Up",
                                            "Down",      "Space",      "Enter",       "Escape",
                                            "Backspace", "Tab",        "Home",        "End",
                                            "LeftShift", "RightShift", "LeftControl", "RightControl",
                                            "LeftAlt",   "RightAlt",   "F1",          "F2",
                                            "F3",        "F4",         "F5",          "F6",
                                            "F7",        "F8",         "F9",          "F10",
                                            "F11",       "F12"};
    // Catches a key added without a name, or the reverse, at compile time. It compares only the
    // counts: two names in the wrong order would still compile, so keep the table in enum order.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<int>(Key::Count));
    const int index = static_cast<int>(key);
    // A cast can put a value of Count or above into a Key, and this keeps it from indexing past
    // the table. For a valid key the value is the index: Digit3 is 30, after Unknown, 26 letters
    // and three digits.
    if (index < 0 || index >= static_cast<int>(Key::Count)) {
        return "Unknown";
    }
    return names[index];
}

} // namespace engine
