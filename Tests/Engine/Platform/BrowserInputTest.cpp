#include "Engine/Platform/BrowserInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine::browser {
namespace {

TEST(BrowserInputTest, KeyboardCodesByWhereTheKeySits) {
    const struct {
        const char* code;
        Key key;
    } cases[] = {
        {"KeyA", Key::A},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Digit0},
        {"Digit9", Key::Digit9},
        {"Numpad7", Key::Digit7},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"ArrowLeft", Key::Left},
        {"ArrowDown", Key::Down},
        {"Space", Key::Space},
        {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},
        {"Tab", Key::Tab},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"AltRight", Key::RightAlt},
        {"End", Key::End},
        // Not the engine's keys, and near misses.
        {"F13", Key::Unknown},
        {"F0", Key::Unknown},
        {"F01", Key::Unknown},
        {"Keya", Key::Unknown},
        {"KeyAB", Key::Unknown},
        {"Digit10", Key::Unknown},
        {"NumpadAdd", Key::Unknown},
        {"MetaLeft", Key::Unknown},
        {"", Key::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyFromDomCode(c.code), c.key) << c.code;
    }
    EXPECT_EQ(mouseButtonFromDom(0), MouseButton::Left);
    EXPECT_EQ(mouseButtonFromDom(1), MouseButton::Middle);
    EXPECT_EQ(mouseButtonFromDom(2), MouseButton::Right);
    EXPECT_EQ(mouseButtonFromDom(4), MouseButton::Other);
}

// Gravity pulls 0.3 g towards the screen's right edge and 0.2 g towards its top, as the player
// sees the screen, whichever way the phone is turned: the game reads x = +0.3, y = +0.2.
TEST(BrowserInputTest, DeviceMotionTurnsWithTheScreen) {
    constexpr float g = 9.80665f;
    const struct {
        int angle;
        glm::vec3 sensor; // what the sensor reads along the device's own axes
    } cases[] = {
        {0, {-0.3f * g, -0.2f * g, 0.9f * g}},  // portrait: the screen's right is the device's +x
        {90, {-0.2f * g, 0.3f * g, 0.9f * g}},  // top to the left: the screen's right is the device's -y
        {180, {0.3f * g, 0.2f * g, 0.9f * g}},  // upside down
        {270, {0.2f * g, -0.3f * g, 0.9f * g}}, // top to the right: the screen's right is +y
        {-90, {0.2f * g, -0.3f * g, 0.9f * g}}, // the same angle, counted the other way
        {450, {-0.2f * g, 0.3f * g, 0.9f * g}},
    };
    for (const auto& c : cases) {
        const glm::vec3 a = accelerationFromDeviceMotion(c.sensor, c.angle);
        EXPECT_NEAR(a.x, 0.3f, 1e-5f) << c.angle;
        EXPECT_NEAR(a.y, 0.2f, 1e-5f) << c.angle;
        EXPECT_NEAR(a.z, -0.9f, 1e-5f) << c.angle; // face up reads -z, as the game expects
    }
}

TEST(BrowserInputTest, StandardGamepadInTheEnginesOrder) {
    std::vector<double> axes = {-0.5, 2.0, 0.25, -1.0};
    std::vector<double> values(17, 0.0);
    bool pressed[17] = {};
    for (int standard : {0, 9, 12, 15, 16}) { // A, Start, d-pad up and right, Guide
        pressed[standard] = true;
    }
    values[6] = 0.5; // left trigger half pressed
    values[7] = 1.0;
    const GamepadState pad = gamepadFromStandardMapping(axes, values, pressed);
    EXPECT_TRUE(pad.connected);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
        const auto button = static_cast<GamepadButton>(b);
        const bool expected = button == GamepadButton::A || button == GamepadButton::Start ||
                              button == GamepadButton::DpadUp || button == GamepadButton::DpadRight ||
                              button == GamepadButton::Guide;
        EXPECT_EQ(pad.pressed(button), expected) << "button " << b;
    }
    EXPECT_FLOAT_EQ(pad.axis(GamepadAxis::LeftX), -0.5f);
    EXPECT_FLOAT_EQ(pad.axis(GamepadAxis::LeftY), 1.0f); // out of range is clamped
    EXPECT_FLOAT_EQ(pad.axis(GamepadAxis::RightX), 0.25f);
    EXPECT_FLOAT_EQ(pad.axis(GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_FLOAT_EQ(pad.axis(GamepadAxis::RightTrigger), 1.0f);

    // A pad that reports fewer buttons and axes: the missing ones are released.
    const GamepadState small = gamepadFromStandardMapping({}, {}, {});
    EXPECT_FALSE(small.pressed(GamepadButton::Guide));
    EXPECT_FLOAT_EQ(small.axis(GamepadAxis::RightTrigger), -1.0f);
}

TEST(BrowserInputTest, CanvasBufferFollowsThePixelRatio) {
    EXPECT_EQ(canvasPixelSize({800.0f, 450.0f}, 2.0), glm::ivec2(1600, 900));
    EXPECT_EQ(canvasPixelSize({412.0f, 915.0f}, 2.625), glm::ivec2(1082, 2402));
    EXPECT_EQ(canvasPixelSize({800.0f, 450.0f}, 0.0), glm::ivec2(800, 450));
    EXPECT_EQ(canvasPixelSize({800.0f, 450.0f}, std::numeric_limits<double>::quiet_NaN()),
              glm::ivec2(800, 450));
    EXPECT_EQ(canvasPixelSize({0.0f, 0.2f}, 3.0), glm::ivec2(1, 1)); // a hidden canvas still has a buffer
}

TEST(BrowserInputTest, FingerIdsAreSmallAndReused) {
    FingerIds ids;
    EXPECT_EQ(ids.begin(2947342880LL), 0);
    EXPECT_EQ(ids.begin(-5), 1);
    EXPECT_EQ(ids.begin(7), 2);
    EXPECT_EQ(ids.find(-5), 1);
    EXPECT_EQ(ids.end(-5), 1);
    EXPECT_EQ(ids.find(-5), -1);
    EXPECT_EQ(ids.end(-5), -1); // lifted twice
    EXPECT_EQ(ids.begin(8), 1); // the freed id
    EXPECT_EQ(ids.begin(7), 2); // already down: its own id
    for (int i = 3; i < FingerIds::kMaxFingers; ++i) {
        EXPECT_EQ(ids.begin(100 + i), i);
    }
    EXPECT_EQ(ids.begin(999), -1); // no id left
}

} // namespace
} // namespace engine::browser
