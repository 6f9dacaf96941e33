// The player's own input setup: tilt recentre and sensitivity, remapped keys, the gamepad stick.
#include "Engine/Core/MathUtil.h"
#include "Engine/Services/Services.h"
#include "Source/InputControl/KeyBindings.h"
#include "Source/InputControl/TiltCalibration.h"
#include "Tests/Source/InputControl/InputFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace velkora {
namespace {

using engine::Key;
using test::InputFixture;

constexpr float kDt = 0.02f; // the fixture's frame time

// An untouched calibration leaves the tilt formula bit for bit: the steering of a race with the
// default calibration matches acceleration x times the gain, smoothed by the spring, computed
// here from scratch.
TEST(PlayerInputSetupTest, AnUntouchedCalibrationLeavesTheTiltFormulaBitIdentical) {
    // The list holds values where a harmless-looking change would show. Adding a zero offset to
    // -0.0f gives +0.0f, 1.0e-39f is below the normal float range, and 1.7f and -2.5f would expose
    // a clamp to -1..1. The repeated 0.1f keeps the input still for a frame.
    const float xs[] = {0.0f, -0.0f, 0.3f, -0.7f, 1.0e-39f, 1.7f, -2.5f, 0.1f, 0.1f, 0.0f};
    for (float gain : {1.0f, 3.0f, 0.7f}) {
        for (float x : xs) {
            // Compared as integers because == treats 0.0f and -0.0f as equal and would hide a lost
            // sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(TiltCalibration{}.target(x, gain)),
                      std::bit_cast<std::uint32_t>(x * gain));
        }
    }
    test::ScopedServices services; // a real, empty store: nothing stored means untouched
    EXPECT_TRUE(TiltCalibration::load().isUntouched());

    InputFixture f(INPUT_TYPE::TILT);
    f.settings.buttonsSensitivity = 3.0f;
    f.settings.tiltDelay = 0.1f;
    f.frames(1);
    ASSERT_TRUE(f.master->tilt.isUntouched());
    // The reference keeps its own velocity, which smoothDamp updates from call to call, so it must
    // be called exactly once per frame. The 3 and the 0.1 repeat the sensitivity and delay set
    // above.
    float smoothed = 0.0f, velocity = 0.0f;
    for (float x : xs) {
        f.input.setAcceleration({x, -0.8f, 0.2f});
        f.frames(1);
        smoothed = engine::math::smoothDamp(smoothed, x * 3.0f, velocity, 0.1f, kDt);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f.control().steerInput),
                  std::bit_cast<std::uint32_t>(smoothed))
            << "at " << x;
    }
}

TEST(PlayerInputSetupTest, RecentreTakesTheCurrentTiltAsLevelAndIsKept) {
    // Declared outside the block so that the store outlives the first fixture, and the second one
    // can load what the first saved.
    test::ScopedServices services;
    {
        InputFixture f(INPUT_TYPE::TILT);
        f.frames(1);
        f.input.setAcceleration({0.4f, -0.5f, -0.7f}); // leaning back, phone a little to the right
        f.frames(30);
        EXPECT_NEAR(f.control().steerInput, 0.4f, 1e-3f);
        // Press and release both arrive before a frame runs, so the recentre must respond to the
        // press itself and not to a key still held down.
        f.input.feedKey(Key::R, true); // the recentre key
        f.input.feedKey(Key::R, false);
        f.frames(30);
        EXPECT_NEAR(f.control().steerInput, 0.0f, 1e-3f) << "the same attitude is level now";
        f.input.setAcceleration({0.6f, -0.5f, -0.7f});
        f.frames(30);
        // 0.6 less the stored level of 0.4 leaves 0.2. The thirty frames, 0.6 seconds, give the
        // smoothing time to settle within the tolerance.
        EXPECT_NEAR(f.control().steerInput, 0.2f, 1e-3f) << "steering is measured from the new level";
        EXPECT_FLOAT_EQ(engine::Preferences::getFloat(TiltCalibration::OFFSET_KEY, 9.0f), 0.4f);
    }
    InputFixture next(INPUT_TYPE::TILT);
    next.frames(1);
    EXPECT_FLOAT_EQ(next.master->tilt.offset, 0.4f) << "the next race starts recentred";
}

TEST(PlayerInputSetupTest, SensitivityScalesTheTiltWithinItsRange) {
    test::ScopedServices services;
    struct Case {
        float factor, kept;
    };
    const Case cases[] = {{2.0f, 2.0f},
                          {0.5f, 0.5f},
                          {10.0f, TiltCalibration::kMaxSensitivity},
                          {0.0f, TiltCalibration::kMinSensitivity}};
    // The store is shared by all rows, so each fixture starts with the factor the row before it
    // saved. The setter replaces that factor: 0.5 after 2 has to give 0.5, not 1. Factors of 10
    // and 0 are pulled to the nearest limit and saved that way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        InputFixture f(INPUT_TYPE::TILT);
        f.frames(1);
        f.master->setTiltSensitivity(c.factor);
        f.input.setAcceleration({0.3f, 0.0f, 0.0f});
        f.frames(40);
        EXPECT_NEAR(f.control().steerInput, 0.3f * c.kept, 1e-3f);
        EXPECT_FLOAT_EQ(TiltCalibration::load().sensitivity, c.kept);
    }
    // Hand-edited values that make no sense are not taken.
    engine::Preferences::setFloat(TiltCalibration::SENSITIVITY_KEY, std::numeric_limits<float>::quiet_NaN());
    // Loading is stricter than the setter: an offset of 40 is dropped, not pulled to a limit,
    // since a limited offset would no longer count as untouched.
    engine::Preferences::setFloat(TiltCalibration::OFFSET_KEY, 40.0f);
    EXPECT_TRUE(TiltCalibration::load().isUntouched());
}

TEST(PlayerInputSetupTest, KeysRemapWithoutAKeyDoingTwoThings) {
    KeyBindings keys;
    EXPECT_EQ(keys.key(KEY_ACTION::NITRO), Key::Space);
    EXPECT_TRUE(keys.bind(KEY_ACTION::NITRO, Key::N));
    EXPECT_EQ(keys.key(KEY_ACTION::NITRO), Key::N);
    EXPECT_TRUE(keys.bind(KEY_ACTION::HORN, Key::N)) << "taken from the nitro, which gets the horn's H";
    EXPECT_EQ(keys.key(KEY_ACTION::HORN), Key::N);
    EXPECT_EQ(keys.key(KEY_ACTION::NITRO), Key::H);
    // These keys cannot be assigned to an action. A refused bind changes nothing, so gas stays on
    // W.
    for (Key fixed : {Key::Left, Key::Up, Key::Escape, Key::F11, Key::Unknown}) {
        EXPECT_FALSE(keys.bind(KEY_ACTION::GAS, fixed)) << engine::keyName(fixed);
    }
    EXPECT_EQ(keys.key(KEY_ACTION::GAS), Key::W);

    test::ScopedServices services;
    keys.save();
    EXPECT_EQ(engine::Preferences::getString("keyhorn"), "N");
    const KeyBindings loaded = KeyBindings::load();
    EXPECT_EQ(loaded.key(KEY_ACTION::HORN), Key::N);
    EXPECT_EQ(loaded.key(KEY_ACTION::NITRO), Key::H);
    // A damaged set (an unknown name, or two actions on one key) falls back to the defaults.
    for (const char* gas : {"Jump", "N", "Escape"}) {
        engine::Preferences::setString("keygas", gas);
        EXPECT_EQ(KeyBindings::load().key(KEY_ACTION::HORN), Key::H) << gas;
    }
}

TEST(PlayerInputSetupTest, ARemappedKeyDrivesAndTheOldOneNoLonger) {
    InputFixture f(INPUT_TYPE::BUTTONS);
    f.frames(1);
    ASSERT_TRUE(f.master->keys.bind(KEY_ACTION::GAS, Key::J));
    f.input.feedKey(Key::W, true);
    f.frames(25);
    EXPECT_EQ(f.control().driveInput, 0.0f) << "W is free now";
    f.input.feedKey(Key::W, false);
    f.input.feedKey(Key::J, true);
    f.frames(25);
    // 25 frames of 0.02 make half a second and give 0.5, a ramp of 1 per second. The 50 frames on
    // the arrow key are then enough to reach 1 even from zero.
    EXPECT_NEAR(f.control().driveInput, 0.5f, 1e-4f);
    f.input.feedKey(Key::J, false);
    f.input.feedKey(Key::Up, true); // the arrow always works
    f.frames(50);
    EXPECT_NEAR(f.control().driveInput, 1.0f, 1e-4f);
}

TEST(PlayerInputSetupTest, TheGamepadStickSteersInProportion) {
    struct Case {
        float stick, steer;
    };
    // The values fit a dead zone of 0.15 with the rest stretched over the full range: (0.575 -
    // 0.15) / 0.85 is 0.5. The edge itself still gives 0, and 1.4 is held at 1.
    const Case cases[] = {{0.1f, 0.0f}, {-0.15f, 0.0f}, {0.575f, 0.5f}, {-1.0f, -1.0f}, {1.4f, 1.0f}};
    for (INPUT_TYPE type : {INPUT_TYPE::TILT, INPUT_TYPE::BUTTONS}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stick);
            InputFixture f(type);
            f.frames(1);
            engine::GamepadState pad;
            pad.connected = true;
            pad.axes[static_cast<int>(engine::GamepadAxis::LeftX)] = c.stick;
            f.input.setGamepad(pad);
            f.frames(1);
            EXPECT_NEAR(f.control().steerInput, c.steer, 1e-5f) << "at once, no ramp";
        }
    }
    // The stick adds to the steering buttons and the sum stays within -1..1.
    InputFixture f(INPUT_TYPE::BUTTONS);
    f.frames(1);
    engine::GamepadState pad;
    pad.connected = true;
    pad.axes[static_cast<int>(engine::GamepadAxis::LeftX)] = 1.0f;
    f.input.setGamepad(pad);
    // The stick alone already gives full right, and the button pushes the same way, so a sum
    // without a limit would pass 1.
    f.press(0, f.centreOf(f.master->steerRightButton));
    f.frames(50);
    EXPECT_FLOAT_EQ(f.control().steerInput, 1.0f);
}

} // namespace
} // namespace velkora
