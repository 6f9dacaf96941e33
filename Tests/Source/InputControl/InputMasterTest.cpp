/*
 * Drives the input master through whole frames and compares the drive, steer and horn values it
 * publishes. A test with a scene builds a fixture, runs one frame so that the master creates its
 * layout, feeds touches, keys or tilt, and then runs a counted number of frames: at 0.02 s a frame
 * and a ramp of 1 per second, 25 frames are worth 0.5 and 50 frames a full 1.0. The region check
 * and the keyboard merge are also called directly, without a scene.
 */
#include "Source/InputControl/InputMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Source/InputControl/BaseControlsContainer.h"
#include "Source/InputControl/DesktopTilt.h"
#include "Source/InputControl/InputAccelerometer.h"
#include "Source/InputControl/InputAllButtons.h"
#include "Tests/Source/InputControl/InputFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velkora {
namespace {

using test::InputFixture;

constexpr INPUT_TYPE kBothTypes[] = {INPUT_TYPE::TILT, INPUT_TYPE::BUTTONS};
constexpr float kDt = 0.02f; // the fixture's frame time

const char* typeName(INPUT_TYPE t) {
    return t == INPUT_TYPE::TILT ? "tilt" : "buttons";
}

TEST(InputMasterTest, PedalsRampLinearlyAtTheSensitivity) {
    for (INPUT_TYPE type : kBothTypes) {
        SCOPED_TRACE(typeName(type));
        InputFixture f(type);
        f.frames(1); // the master builds its layout
        const glm::vec2 gas = f.centreOf(f.master->gasButton);
        const glm::vec2 brake = f.centreOf(f.master->brakeButton);

        f.press(0, gas);
        // Each pair is a number of frames and the value expected after them, counted on from the
        // pair before: 0.5 s gives 0.5, 1 s gives 1.0, and a further 0.5 s stays at 1.0 because
        // the ramp stops at its top.
        const std::pair<int, float> holding[] = {{25, 0.5f}, {25, 1.0f}, {25, 1.0f}};
        for (auto [frames, expected] : holding) {
            f.frames(frames);
            EXPECT_NEAR(f.control().driveInput, expected, 1e-4f) << "gas held";
        }
        f.lift(0, gas);
        for (auto [frames, expected] : {std::pair{25, 0.5f}, std::pair{25, 0.0f}}) {
            f.frames(frames);
            EXPECT_NEAR(f.control().driveInput, expected, 1e-4f) << "gas released";
        }
        f.press(1, brake);
        f.frames(50);
        EXPECT_NEAR(f.control().driveInput, -1.0f, 1e-4f) << "brake held for 1 s";
        // Finger 1 is still on the brake, which stays at full while the gas climbs over 50 frames,
        // so the sum moves from -1 to 0.
        f.press(0, gas);
        f.frames(50);
        EXPECT_NEAR(f.control().driveInput, 0.0f, 1e-4f) << "gas and brake at full cancel out";
    }
}

TEST(InputMasterTest, TiltSteersWithTheSmoothedAccelerationUnclamped) {
    struct Case {
        float acceleration, sensitivity, expected;
    };
    // The steering expected is acceleration times sensitivity, as in -0.4 x 2 = -0.8. The 1.5
    // comes through whole, although steering by buttons ends at 1.
    const Case cases[] = {{0.3f, 1.0f, 0.3f}, {1.5f, 1.0f, 1.5f}, {-0.4f, 2.0f, -0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceleration);
        InputFixture f(INPUT_TYPE::TILT);
        f.settings.buttonsSensitivity = c.sensitivity;
        f.frames(1);
        f.input.setAcceleration({c.acceleration, 0.0f, 0.0f});
        f.frames(3); // 0.06 s, a little more than the 0.05 s smoothing time
        const float early = f.control().steerInput;
        EXPECT_GT(std::fabs(early), 0.3f * std::fabs(c.expected)) << "on its way";
        EXPECT_LT(std::fabs(early), std::fabs(c.expected)) << "not there at once";
        float peak = 0.0f;
        // Another 25 frames are 0.5 s, ten smoothing times, for the spring to settle. The peak is
        // kept frame by frame because a brief overshoot would be gone from the final value.
        for (int i = 0; i < 25; ++i) {
            f.frames(1);
            peak = std::max(peak, std::fabs(f.control().steerInput));
        }
        EXPECT_NEAR(f.control().steerInput, c.expected, 1e-3f);
        EXPECT_LE(peak, std::fabs(c.expected) + 1e-6f) << "the spring never overshoots";
    }
}

TEST(InputMasterTest, SteeringButtonsFollowTheTouchesInTheirRegions) {
    struct Case {
        const char* name;
        std::function<void(InputFixture&, glm::vec2 left, glm::vec2 right)> touch;
        float steer;
    };
    const Case cases[] = {
        {"no touch", [](InputFixture&, glm::vec2, glm::vec2) {}, 0.0f},
        {"right", [](InputFixture& f, glm::vec2, glm::vec2 r) { f.press(0, r); }, 1.0f},
        {"left", [](InputFixture& f, glm::vec2 l, glm::vec2) { f.press(0, l); }, -1.0f},
        {"one finger on each",
         [](InputFixture& f, glm::vec2 l, glm::vec2 r) { f.press(0, l), f.press(1, r); }, 0.0f},
        {"a finger that slides onto the right button",
         [](InputFixture& f, glm::vec2, glm::vec2 r) {
             // The finger lands in the middle of the screen, away from the steering buttons, and
             // slides over after one frame: where it is now counts, not where it went down.
             f.press(0, {640, 300});
             f.frames(1);
             f.move(0, r);
         },
         1.0f},
        {"on the picture but outside the clickable region",
         [](InputFixture& f, glm::vec2, glm::vec2) {
             // This rectangle is the button's whole picture. The clickable region does not reach
             // its left edge, so a point 4 pixels in from there is on the picture but must not
             // steer.
             const engine::UiRect r =
                 f.master->steerRightButton->getComponent<engine::RectTransform>()->screenRect();
             f.press(0, {r.x + 4, r.y + r.height / 2});
         },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f(INPUT_TYPE::BUTTONS);
        f.frames(1);
        engine::UiRect left, right;
        ASSERT_TRUE(InputAllButtons::regionRect(f.master->steerLeftButton, left));
        ASSERT_TRUE(InputAllButtons::regionRect(f.master->steerRightButton, right));
        c.touch(f, {left.x + left.width / 2, left.y + left.height / 2},
                {right.x + right.width / 2, right.y + right.height / 2});
        f.frames(50);
        EXPECT_NEAR(f.control().steerInput, c.steer, 1e-4f);
    }
}

// Each held button is selected as it is stepped, a released one lets go of the selection; the
// update leaves the selection where that leads without moving it on the way.
TEST(InputMasterTest, HeldButtonsSelectTheLastHeldAndLeaveTheLooksAloneWhileHeld) {
    InputFixture f(INPUT_TYPE::BUTTONS);
    f.frames(1);
    engine::UiRect right;
    ASSERT_TRUE(InputAllButtons::regionRect(f.master->steerRightButton, right));
    const glm::vec2 steer{right.x + right.width / 2, right.y + right.height / 2};
    const glm::vec2 gas = f.centreOf(f.master->gasButton);
    engine::SceneObject* gasObject = &f.master->gasButton->sceneObject();
    engine::SceneObject* steerObject = &f.master->steerRightButton->sceneObject();

    // Both fingers go down before the same frames, so which button ends up selected depends on the
    // order in which the buttons are stepped, not on the order of the touches.
    f.press(0, steer);
    f.press(1, gas);
    f.frames(2);
    EXPECT_EQ(f.ui.selectedObject(), gasObject) << "the gas is stepped after the steering";
    // Comparing the selected object alone would not be enough: an update that selected one button
    // and then the other would end on the same object and still have changed looks on the way.
    const std::uint64_t look = f.ui.lookRevision();
    f.frames(5);
    EXPECT_EQ(f.ui.lookRevision(), look) << "holding both moves no look";
    EXPECT_EQ(f.ui.selectedObject(), gasObject);

    f.lift(1, gas);
    f.frames(2);
    EXPECT_EQ(f.ui.selectedObject(), steerObject) << "the steering button still held";
    f.lift(0, steer);
    f.frames(2);
    EXPECT_EQ(f.ui.selectedObject(), nullptr) << "released, the steering button lets go";

    // A selection elsewhere is left alone by buttons that are not held.
    f.ui.setSelectedObject(f.panel);
    f.frames(2);
    EXPECT_EQ(f.ui.selectedObject(), f.panel);
}

TEST(InputMasterTest, RegionEdgesCountWithScreenYDown) {
    const engine::UiRect rect{100, 200, 50, 40}; // x 100..150, y 200 (top) .. 240 (bottom)
    // The left edge (x = 100) and the bottom edge (y = 240) count as inside, the right edge (150)
    // and the top edge (200) do not. With y turned upwards this is the usual rule of lower bound
    // in, upper bound out, so two regions that share an edge do not both claim a point on it.
    const std::pair<glm::vec2, bool> cases[] = {
        {{120, 220}, true},  {{100, 220}, true},    {{150, 220}, false},    {{120, 240}, true},
        {{120, 200}, false}, {{99.9f, 220}, false}, {{120, 240.1f}, false}, {{100, 240}, true},
    };
    for (auto [point, inside] : cases) {
        EXPECT_EQ(InputAllButtons::touchesRect(rect, point), inside) << point.x << ", " << point.y;
    }
}

TEST(InputMasterTest, AClosedGateKeepsTheLastControls) {
    struct Case {
        const char* name;
        std::function<void(InputFixture&)> close, open;
    };
    // Each case pairs a way to close the gate with the way to undo it. At a time scale of 0.01 a
    // ramp that merely ran slower would still gain 25 x 0.02 x 0.01 = 0.005, well over the
    // tolerance of 0.0001, so that case tells a stop from a crawl.
    const Case cases[] = {
        {"paused", [](InputFixture&) { engine::Time::setTimeScale(0.0f); },
         [](InputFixture&) { engine::Time::setTimeScale(1.0f); }},
        {"nearly frozen", [](InputFixture&) { engine::Time::setTimeScale(0.01f); },
         [](InputFixture&) { engine::Time::setTimeScale(1.0f); }},
        {"race not running", [](InputFixture& f) { f.race->setIsGameOn(false); },
         [](InputFixture& f) { f.race->setIsGameOn(true); }},
        {"race ending", [](InputFixture& f) { f.race->gameEndingSoon = true; },
         [](InputFixture& f) { f.race->gameEndingSoon = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f(INPUT_TYPE::BUTTONS);
        f.frames(1);
        engine::UiRect right;
        ASSERT_TRUE(InputAllButtons::regionRect(f.master->steerRightButton, right));
        f.press(0, f.centreOf(f.master->gasButton));
        f.press(1, {right.x + right.width / 2, right.y + right.height / 2});
        // Both ramps reach 0.5 here. The fingers then stay down while the gate is closed, and
        // those 25 frames must neither raise the values nor drop them to zero.
        f.frames(25);
        c.close(f);
        f.frames(25);
        EXPECT_NEAR(f.control().driveInput, 0.5f, 1e-4f);
        EXPECT_NEAR(f.control().steerInput, 0.5f, 1e-4f);
        c.open(f);
        f.frames(10);
        EXPECT_NEAR(f.control().driveInput, 0.7f, 1e-4f) << "resumes from where it stood";
    }
}

TEST(InputMasterTest, AHornTapLastsTwoHundredthsOfASecond) {
    constexpr float dt = 0.005f;
    for (INPUT_TYPE type : kBothTypes) {
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(typeName(type)) + (key ? " H key" : " tap"));
            InputFixture f(type);
            f.frames(1);
            EXPECT_FALSE(f.control().isUsingHorn);
            if (key) {
                // Down and up are both fed before the next frame, so the key is already released
                // when that frame runs; the horn has to sound all the same.
                f.input.feedKey(engine::Key::H, true);
                f.input.feedKey(engine::Key::H, false);
            } else {
                const glm::vec2 horn = f.centreOf(f.master->hornButton);
                f.press(0, horn);
                f.lift(0, horn);
            }
            int framesOn = 0;
            for (int i = 0; i < 20; ++i) {
                f.frames(1, dt);
                framesOn += f.control().isUsingHorn ? 1 : 0;
            }
            // At 0.005 s a frame this allows four or five frames, 0.02 to 0.025 s, because the
            // time may run out in the middle of a frame. The 1e-6 absorbs rounding.
            EXPECT_GE(framesOn * dt, 0.02f - 1e-6f);
            EXPECT_LE(framesOn * dt, 0.02f + dt + 1e-6f);
        }
    }
}

TEST(InputMasterTest, SwitchingTheInputTypeRebuildsTheLayoutAndRestartsTheRamps) {
    InputFixture f(INPUT_TYPE::TILT);
    f.frames(1);
    ASSERT_NE(f.master->accelerometerControls, nullptr);
    EXPECT_EQ(f.master->steerLeftButton, nullptr);
    EXPECT_EQ(f.master->steerRightButton, nullptr);
    const glm::vec2 oldGas = f.centreOf(f.master->gasButton);
    // Kept to compare identities later. The object is destroyed in the frame after the switch, so
    // from then on this pointer must not be followed.
    engine::SceneObject* oldLayout = f.master->currentLayout.get();
    f.press(0, oldGas);
    f.frames(30);
    EXPECT_NEAR(f.control().driveInput, 0.6f, 1e-4f);

    // The setting has to change first, because ReinitButtons builds the layout for the type it
    // finds there. Layout, buttons and input object are swapped within that call, without waiting
    // for a frame.
    f.settings.setInputType(INPUT_TYPE::BUTTONS);
    f.master->ReinitButtons();
    EXPECT_EQ(f.master->accelerometerControls, nullptr);
    ASSERT_NE(f.master->buttonsControls, nullptr);
    EXPECT_NE(f.master->steerLeftButton, nullptr);
    EXPECT_NE(f.master->steerRightButton, nullptr);
    ASSERT_NE(dynamic_cast<InputAllButtons*>(f.master->input.get()), nullptr);
    EXPECT_EQ(f.master->input->getInput().driveInput, 0.0f);
    EXPECT_FALSE(oldLayout->activeSelf()) << "hidden at once";
    f.frames(1);
    EXPECT_FALSE(f.master->currentLayout.refersTo(oldLayout));
    EXPECT_EQ(f.runtime.findByPath("HUD/ControlsPanel/AccelerometerControls"), nullptr) << "destroyed";

    // The old finger goes up and a frame passes before the new press, so that the value read next
    // holds a single frame of ramp: 0.02.
    f.lift(0, oldGas);
    f.frames(1);
    f.press(1, f.centreOf(f.master->gasButton));
    f.frames(1);
    EXPECT_NEAR(f.control().driveInput, kDt, 1e-4f) << "the new kind ramps from zero";
}

TEST(InputMasterTest, LayoutFaultsAreLogged) {
    {
        // Opened before the fixture, so that messages logged while the scene is built are caught
        // too.
        engine::LogCapture log;
        InputFixture f(INPUT_TYPE::BUTTONS, false);
        f.frames(1);
        EXPECT_TRUE(log.contains("Controls panel is null"));
        EXPECT_FALSE(f.master->currentLayout);
        EXPECT_EQ(f.master->gasButton, nullptr);
    }
    {
        engine::LogCapture log;
        InputFixture f(INPUT_TYPE::BUTTONS);
        // This layout carries the component of the tilt kind while the settings ask for buttons.
        // Its name goes into the settings before the first frame, because that is when the master
        // builds the layout.
        f.runtime.registerTemplate("TiltOnly", [](engine::Runtime& r) {
            engine::SceneObject* o = r.createObject("TiltOnly");
            o->addComponent<AccelerometerControls>();
            return o;
        });
        f.settings.buttonsControls = "TiltOnly";
        f.frames(1);
        EXPECT_TRUE(log.contains("Controls layout 'TiltOnly' has no ButtonsControls"));
        EXPECT_EQ(f.master->gasButton, nullptr);
    }
}

TEST(InputMasterTest, TheKeyboardRampsOnTopOfTheOnScreenControls) {
    struct Case {
        const char* name;
        INPUT_TYPE type;
        std::vector<engine::Key> keys;
        float tilt;
        Controls expected;
    };
    // The expected values are those at full ramp. Two keys for the same pedal count once, so S and
    // Down give -1 and not -2, while a steering key adds its 1.0 to a tilt of 1.5 for 2.5.
    const Case cases[] = {
        {"up arrow is the gas", INPUT_TYPE::BUTTONS, {engine::Key::Up}, 0.0f, {1.0f, 0.0f, false}},
        {"W is the gas", INPUT_TYPE::TILT, {engine::Key::W}, 0.0f, {1.0f, 0.0f, false}},
        {"S and down brake",
         INPUT_TYPE::BUTTONS,
         {engine::Key::S, engine::Key::Down},
         0.0f,
         {-1.0f, 0.0f, false}},
        {"gas and brake keys cancel", INPUT_TYPE::BUTTONS, {engine::Key::Up, engine::Key::Down}, 0.0f, {}},
        {"A steers left", INPUT_TYPE::BUTTONS, {engine::Key::A}, 0.0f, {0.0f, -1.0f, false}},
        {"right arrow steers right", INPUT_TYPE::BUTTONS, {engine::Key::Right}, 0.0f, {0.0f, 1.0f, false}},
        {"keys add to an unbounded tilt", INPUT_TYPE::TILT, {engine::Key::D}, 1.5f, {0.0f, 2.5f, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f(c.type);
        f.frames(1);
        f.input.setAcceleration({c.tilt, 0.0f, 0.0f});
        for (engine::Key k : c.keys) {
            f.input.feedKey(k, true);
        }
        // After 25 frames the drive is at half of its final value; 40 more make 1.3 s in total,
        // enough for the key ramps and the tilt smoothing to finish. Steering is not compared half
        // way, since a tilt does not follow the linear ramp.
        f.frames(25);
        EXPECT_NEAR(f.control().driveInput, c.expected.driveInput * 0.5f, 1e-4f) << "half way after 0.5 s";
        f.frames(40);
        EXPECT_NEAR(f.control().driveInput, c.expected.driveInput, 1e-3f);
        EXPECT_NEAR(f.control().steerInput, c.expected.steerInput, 1e-3f);
    }
}

TEST(InputMasterTest, KeyboardMergeLeavesTheOnScreenRecordAloneWithoutKeys) {
    KeyboardInput idle;
    KeyboardInput right;
    right.rightRamp = 1.0f;
    right.gasRamp = 0.5f;
    struct Case {
        const KeyboardInput* keys;
        Controls onScreen;
        bool bounded;
        Controls expected;
    };
    // The flag bounds the steering alone: 0.5 + 1.0 gives 1.0 when bounded and 1.5 when not, while
    // a drive of 0.8 + 0.5 stops at 1.0 in both. With idle keys and no bound a steering of 1.7
    // comes through unchanged.
    const Case cases[] = {
        {&idle, {0.3f, 1.7f, true}, false, {0.3f, 1.7f, true}},
        {&idle, {-0.2f, -0.9f, false}, true, {-0.2f, -0.9f, false}},
        {&right, {0.8f, 0.5f, false}, true, {1.0f, 1.0f, false}},
        {&right, {0.8f, 0.5f, false}, false, {1.0f, 1.5f, false}},
        {&right, {-1.0f, -1.0f, false}, true, {-0.5f, 0.0f, false}},
    };
    for (const Case& c : cases) {
        const Controls m = c.keys->merge(c.onScreen, c.bounded);
        EXPECT_FLOAT_EQ(m.driveInput, c.expected.driveInput);
        EXPECT_FLOAT_EQ(m.steerInput, c.expected.steerInput);
        EXPECT_EQ(m.isUsingHorn, c.expected.isUsingHorn);
    }
}

TEST(InputMasterTest, OnTheDesktopTheMouseTiltsInTiltModeOnly) {
    for (INPUT_TYPE type : kBothTypes) {
        SCOPED_TRACE(typeName(type));
        InputFixture f(type);
        installDesktopTilt(f.runtime);
        f.frames(1);
        // 960 of 1280 pixels is 0.75 of the width, and 0.75 x 2 - 1 = 0.5. The 30 frames that
        // follow give the smoothing 0.6 s to reach it.
        f.input.feedPointer({960, 300}); // three quarters across: +0.5 g
        f.frames(30);
        EXPECT_NEAR(f.input.acceleration().x, type == INPUT_TYPE::TILT ? 0.5f : 0.0f, 1e-6f);
        EXPECT_NEAR(f.control().steerInput, type == INPUT_TYPE::TILT ? 0.5f : 0.0f, 1e-3f);
        f.input.setAcceleration({-0.2f, 0, 0}); // a script's tilt holds while the mouse rests
        // In tilt mode the pointer must set the tilt when it moves, not on each frame; otherwise
        // these frames would bring back 0.5.
        f.frames(5);
        EXPECT_NEAR(f.input.acceleration().x, -0.2f, 1e-6f);
    }
}

} // namespace
} // namespace velkora
