/*
 * Translates what a browser reports about keys, mouse buttons, motion, gamepads, canvas size and
 * touches into the engine's own values. The conversions are free functions without state, so a
 * result depends on the arguments alone. FingerIds does keep state: begin gives a touch a small
 * id, find looks it up and end frees it, so a touch must pass through begin before the other two
 * know it.
 */
#include "Engine/Platform/BrowserInput.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::browser {

namespace {

constexpr float kStandardGravity = 9.80665f;

struct NamedKey {
    std::string_view code;
    Key key;
};

// Codes that fit no letter or number pattern, searched last by keyFromDomCode. Both Enter keys
// give Key::Enter.
constexpr std::array kNamedKeys = {
    NamedKey{"ArrowLeft", Key::Left},
    NamedKey{"ArrowRight", Key::Right},
    NamedKey{"ArrowUp", Key::Up},
    NamedKey{"ArrowDown", Key::Down},
    NamedKey{"Space", Key::Space},
    NamedKey{"Enter", Key::Enter},
    NamedKey{"NumpadEnter", Key::Enter},
    NamedKey{"Escape", Key::Escape},
    NamedKey{"Backspace", Key::Backspace},
    NamedKey{"Tab", Key::Tab},
    NamedKey{"Home", Key::Home},
    NamedKey{"End", Key::End},
    NamedKey{"ShiftLeft", Key::LeftShift},
    NamedKey{"ShiftRight", Key::RightShift},
    NamedKey{"ControlLeft", Key::LeftControl},
    NamedKey{"ControlRight", Key::RightControl},
    NamedKey{"AltLeft", Key::LeftAlt},
    NamedKey{"AltRight", Key::RightAlt},
};

// Adds to the enum value, so Key must keep A to Z, Digit0 to Digit9 and F1 to F12 as unbroken
// runs.
Key offset(Key first, int n) {
    return static_cast<Key>(static_cast<int>(first) + n);
}

// The number after `prefix` in "F11", "Digit3", "Numpad7": 0..last, else -1.
int numberAfter(std::string_view code, std::string_view prefix, int last) {
    if (!code.starts_with(prefix)) {
        return -1;
    }
    const std::string_view digits = code.substr(prefix.size());
    // At most two digits and no leading zero: F01 is refused, and NumpadEnter, with five
    // characters after the prefix, goes on to the name table.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) {
        return -1;
    }
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        n = n * 10 + (c - '0');
    }
    return n <= last ? n : -1;
}

float value(std::span<const double> values, std::size_t i) {
    return i < values.size() ? static_cast<float>(values[i]) : 0.0f;
}

bool pressed(std::span<const bool> buttons, std::size_t i) {
    return i < buttons.size() && buttons[i];
}

} // namespace

Key keyFromDomCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return offset(Key::A, code[3] - 'A');
    }
    if (const int d = numberAfter(code, "Digit", 9); d >= 0) {
        return offset(Key::Digit0, d);
    }
    if (const int d = numberAfter(code, "Numpad", 9); d >= 0) {
        return offset(Key::Digit0, d);
    }
    if (const int f = numberAfter(code, "F", 12); f >= 1) {
        return offset(Key::F1, f - 1);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == code) {
            return named.key;
        }
    }
    return Key::Unknown;
}

MouseButton mouseButtonFromDom(int button) {
    // A cast would swap two buttons: the DOM counts middle before right, MouseButton has Right
    // before Middle.
    switch (button) {
    case 0:
        return MouseButton::Left;
    case 1:
        return MouseButton::Middle;
    case 2:
        return MouseButton::Right;
    default:
        return MouseButton::Other;
    }
}

// The angle is folded into 0..359 and rounded to a quarter turn: -90 becomes 270 and quarter 3,
// while 350 gives 395 / 90 % 4 = 0. At angle 90, a reading of x = 9.80665 and y = 0 becomes screen
// (0, 9.80665) and returns (0, -1, 0), a pull of 1 g toward the bottom of the picture.
glm::vec3 accelerationFromDeviceMotion(glm::vec3 includingGravity, int screenAngleDegrees) {
    // Turn the device's x and y into the screen's: at 90 degrees the device's top points to the
    // player's left, so the screen's right is the device's -y.
    const int quarter = ((screenAngleDegrees % 360 + 360) % 360 + 45) / 90 % 4;
    const float x = includingGravity.x;
    const float y = includingGravity.y;
    glm::vec2 screen{x, y};
    switch (quarter) {
    case 1:
        screen = {-y, x};
        break;
    case 2:
        screen = {-x, -y};
        break;
    case 3:
        screen = {y, -x};
        break;
    default:
        break;
    }
    // The sensor reads the push that holds the device up; the game reads gravity's pull, in g.
    return -glm::vec3(screen, includingGravity.z) / kStandardGravity;
}

GamepadState gamepadFromStandardMapping(std::span<const double> axes, std::span<const double> buttonValues,
                                        std::span<const bool> buttonsPressed) {
    GamepadState pad;
    pad.connected = true;
    // Standard mapping index of each engine button, in the engine's order.
    constexpr std::array<std::size_t, static_cast<int>(GamepadButton::Count)> kFromStandard = {
        0, 1, 2, 3, 4, 5, 8, 9, 16, 10, 11, 12, 15, 13, 14};
    for (std::size_t b = 0; b < kFromStandard.size(); ++b) {
        pad.buttons[b] = pressed(buttonsPressed, kFromStandard[b]);
    }
    for (std::size_t a = 0; a < 4; ++a) {
        pad.axes[a] = std::clamp(value(axes, a), -1.0f, 1.0f);
    }
    // The triggers are standard buttons 6 and 7, left out of the table above. Their 0..1 is
    // stretched to -1..1, so a missing entry reads 0 and gives -1, released.
    pad.axes[static_cast<int>(GamepadAxis::LeftTrigger)] =
        std::clamp(value(buttonValues, 6), 0.0f, 1.0f) * 2.0f - 1.0f;
    pad.axes[static_cast<int>(GamepadAxis::RightTrigger)] =
        std::clamp(value(buttonValues, 7), 0.0f, 1.0f) * 2.0f - 1.0f;
    return pad;
}

glm::ivec2 canvasPixelSize(glm::vec2 cssSize, double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0.0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    // 333 CSS pixels at ratio 1.5 make 499.5 and so 500; a collapsed side of 0 still gets 1. NaN
    // is caught before the clamp, which would let it through to the int conversion.
    const auto side = [ratio](float css) {
        const double pixels = std::isfinite(css) ? std::round(static_cast<double>(css) * ratio) : 1.0;
        return static_cast<int>(std::clamp(pixels, 1.0, 16384.0));
    };
    return {side(cssSize.x), side(cssSize.y)};
}

// A touch already down keeps its id, so a repeated start takes no second slot. A new one gets the
// lowest free slot: with 0 and 1 down and 0 lifted, the next finger becomes 0.
int FingerIds::begin(std::int64_t identifier) {
    if (const int known = find(identifier); known >= 0) {
        return known;
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!down_[static_cast<std::size_t>(i)]) {
            down_[static_cast<std::size_t>(i)] = true;
            identifiers_[static_cast<std::size_t>(i)] = identifier;
            return i;
        }
    }
    return -1;
}

int FingerIds::find(std::int64_t identifier) const {
    for (int i = 0; i < kMaxFingers; ++i) {
        // A lifted finger leaves its old number in identifiers_, so down_ has to be checked too.
        if (down_[static_cast<std::size_t>(i)] && identifiers_[static_cast<std::size_t>(i)] == identifier) {
            return i;
        }
    }
    return -1;
}

int FingerIds::end(std::int64_t identifier) {
    const int id = find(identifier);
    if (id >= 0) {
        down_[static_cast<std::size_t>(id)] = false;
    }
    return id;
}

} // namespace engine::browser
