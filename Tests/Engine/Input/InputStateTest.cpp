/*
 * Checks that key, pointer, touch and motion events fed to an InputState become per-frame answers
 * from the static Input calls. A test feeds events and then runs a frame with step(); what was fed
 * shows only after that. When events for one key, button or finger come faster than the frames, a
 * press or release gets a frame of its own and what follows waits, so it can take several steps
 * until all of them have been seen.
 */
#include "Engine/Input/InputState.h"
#include "Engine/Input/Input.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class InputStateTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Asking the runtime for the system is what gives it an input state; the last test leaves this
    // out on purpose. The reference comes from runtime, so it has to be declared after it.
    InputState& input = runtime.system<InputState>();

    void step() { runtime.frame(1.0f / 60.0f); }

    // "D" down, "H" held, "U" up, "-" nothing, frame by frame.
    std::string keyTrace(Key key, int frames) {
        std::string s;
        for (int i = 0; i < frames; ++i) {
            step();
            // The question mark stands for a key reported as pressed in this frame but not held.
            // No expected trace contains it, so that state fails the comparison.
            s += Input::getKeyDown(key) ? (Input::getKey(key) ? "D" : "?")
                 : Input::getKeyUp(key) ? "U"
                 : Input::getKey(key)   ? "H"
                                        : "-";
        }
        return s;
    }
};

TEST_F(InputStateTest, KeyDownAndUpLastOneFrameEach) {
    input.feedKey(Key::Space, true);
    EXPECT_FALSE(Input::getKey(Key::Space)); // applied at the next frame
    EXPECT_EQ(keyTrace(Key::Space, 3), "DHH");
    EXPECT_TRUE(Input::anyKey());
    input.feedKey(Key::Space, true); // key repeat: no second press
    EXPECT_EQ(keyTrace(Key::Space, 1), "H");
    input.feedKey(Key::Space, false);
    EXPECT_EQ(keyTrace(Key::Space, 2), "U-");
    EXPECT_FALSE(Input::anyKey());
}

// Three changes of one key arrive before a single frame. Merged into one they would leave just a
// held key, and the release and second press would be lost.
TEST_F(InputStateTest, PressesWithinOneFrameAreSpreadOverFrames) {
    input.feedKey(Key::Escape, true);
    input.feedKey(Key::Escape, false);
    input.feedKey(Key::Escape, true);
    input.feedKey(Key::Home, true); // another key is not held back
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getKeyDown(Key::Home));
    // The first frame showed the first press, so the release and the second press take the next
    // two, and the fourth finds the key simply held.
    EXPECT_EQ(keyTrace(Key::Escape, 3), "UDH");
    EXPECT_EQ(input.pendingEventCount(), 0u);
}

TEST_F(InputStateTest, AClaimedPressEndsWithoutARelease) {
    // This claim must not linger, or it would swallow the press fed next and the first trace would
    // not be D.
    input.claimKey(Key::P); // not held: nothing to claim
    input.feedKey(Key::P, true);
    EXPECT_EQ(keyTrace(Key::P, 1), "D");
    // From here the key reads as not held although it is still down, and the release that follows
    // gives no U.
    input.claimKey(Key::P);
    input.feedKey(Key::P, false);
    EXPECT_EQ(keyTrace(Key::P, 2), "--");
    input.feedKey(Key::P, true); // the next press is the player's again
    input.feedKey(Key::P, false);
    EXPECT_EQ(keyTrace(Key::P, 3), "DU-");
}

TEST_F(InputStateTest, FocusLossReleasesWhatIsHeld) {
    input.feedKey(Key::A, true);
    input.feedMouseButton(MouseButton::Left, true);
    step();
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    // No key or button release is fed, so both releases below can only come from the loss of
    // focus.
    input.feed(lost);
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::A));
    EXPECT_TRUE(Input::getMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputStateTest, PointerStaysWhereItsButtonChangedForThatFrame) {
    input.feedPointer({10, 10}, true);
    // The move comes without a button state and must not let go of the button, which is still held
    // two frames later.
    input.feedPointer({50, 10});
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 10));
    EXPECT_TRUE(Input::mousePresent());
    step();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 10));
    EXPECT_TRUE(Input::getMouseButton(MouseButton::Left));
}

TEST_F(InputStateTest, TouchPhasesAndSimulatedPointer) {
    // An id with no touch gives Canceled here instead of following a null pointer.
    auto phaseOf = [&](int id) {
        return input.findTouch(id) ? input.findTouch(id)->phase : TouchPhase::Canceled;
    };
    input.feedTouch(3, {100, 200}, TouchPhase::Began);
    input.feedTouch(3, {110, 200}, TouchPhase::Moved);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(phaseOf(3), TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(100, 200)); // seen where it went down
    EXPECT_TRUE(Input::getMouseButtonDown(MouseButton::Left));   // the first finger drives the pointer
    EXPECT_FALSE(Input::mousePresent());
    step();
    EXPECT_EQ(phaseOf(3), TouchPhase::Moved);
    // The delta runs from one frame's position to the next, 110 - 100 = 10.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(10, 0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(110, 200));

    input.feedTouch(4, {500, 500}, TouchPhase::Began);
    step();
    // Finger 3 had no event in this frame, so its phase goes from Moved to Stationary.
    EXPECT_EQ(phaseOf(3), TouchPhase::Stationary);
    EXPECT_EQ(phaseOf(4), TouchPhase::Began);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(110, 200)); // a second finger does not take over

    input.feedTouch(3, {120, 200}, TouchPhase::Ended);
    input.feedTouch(4, {500, 500}, TouchPhase::Canceled);
    step();
    EXPECT_EQ(phaseOf(3), TouchPhase::Ended);
    EXPECT_EQ(phaseOf(4), TouchPhase::Canceled);
    EXPECT_TRUE(Input::getMouseButtonUp(MouseButton::Left));
    // Touches that ended or were canceled stay readable for the one frame that reports it and are
    // gone in the next.
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, TapWithinOneFrameIsSeenDownThenUp) {
    input.feedTouch(0, {5, 5}, TouchPhase::Began);
    input.feedTouch(0, {5, 5}, TouchPhase::Ended);
    // Three events for one id need three frames, and the ended touch has to be gone before the new
    // one can take its id.
    input.feedTouch(0, {9, 9}, TouchPhase::Began); // the same finger id again
    step();
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Began);
    step();
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Ended);
    step();
    ASSERT_NE(input.findTouch(0), nullptr);
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(input.findTouch(0)->position, glm::vec2(9, 9));
}

TEST_F(InputStateTest, InconsistentTouchesAreLoggedAndDropped) {
    LogCapture log;
    // A move, a stationary report and a negative id, none of which belongs to a finger that is
    // down. Each leaves a warning and no touch.
    input.feedTouch(7, {1, 1}, TouchPhase::Moved);
    input.feedTouch(8, {1, 1}, TouchPhase::Stationary);
    input.feedTouch(-1, {1, 1}, TouchPhase::Began);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "touch 7 Moved without a touch that is down"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Stationary"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "negative"));
    input.feedTouch(1, {1, 1}, TouchPhase::Began);
    step();
    input.feedTouch(1, {2, 2}, TouchPhase::Began);
    step();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "touch 1 began while already down"));
    // The second start was dropped whole, so the touch keeps the position of the first and not (2,
    // 2).
    EXPECT_EQ(input.findTouch(1)->position, glm::vec2(1, 1));
    input.feedTouch(1, {1, 1}, TouchPhase::Ended);
    // The first step reports the end, the second removes the touch, and only then is index 0 out
    // of range.
    step();
    step();
    // A bad index gives a touch with finger id -1 and a warning, so callers can tell it from a
    // real one.
    EXPECT_EQ(Input::getTouch(0).fingerId, -1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Input::getTouch: index 0 is out of range (0 touches)"));
}

TEST_F(InputStateTest, WindowTouchAndMotionEventsReachTheTouchesAndAcceleration) {
    // Builds the events in the form a window delivers them, to show that they reach the same
    // touches as feedTouch().
    auto event = [](InputEvent::Type type, int finger, glm::vec2 position) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = position;
        return e;
    };
    input.feed(event(InputEvent::Type::TouchDown, 2, {10, 20}));
    input.feed(event(InputEvent::Type::TouchDown, 5, {600, 20}));
    InputEvent motion;
    motion.type = InputEvent::Type::Motion;
    motion.acceleration = {0.4f, 0.1f, -0.9f};
    input.feed(motion);
    step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(input.findTouch(2)->phase, TouchPhase::Began);
    EXPECT_EQ(input.findTouch(5)->position, glm::vec2(600, 20));
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.4f, 0.1f, -0.9f));
    // Both fingers change within one frame. Events of different fingers don't hold each other
    // back.
    input.feed(event(InputEvent::Type::TouchMove, 2, {15, 20}));
    input.feed(event(InputEvent::Type::TouchCancel, 5, {600, 20}));
    step();
    EXPECT_EQ(input.findTouch(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.findTouch(5)->phase, TouchPhase::Canceled);
    input.feed(event(InputEvent::Type::TouchUp, 2, {15, 20}));
    step();
    EXPECT_EQ(input.findTouch(2)->phase, TouchPhase::Ended);
}

TEST_F(InputStateTest, AccelerationArrivesWithTheNextFrame) {
    input.setAcceleration({0.3f, -1.0f, 0.0f});
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.0f));
    step();
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.3f, -1.0f, 0.0f));
}

TEST(InputFacadeTest, WithoutAnInputStateNothingIsHeld) {
    // No input state is asked for here, so the static calls have none to read and must still
    // answer.
    Runtime runtime;
    runtime.frame(0.016f);
    EXPECT_FALSE(Input::getKey(Key::Space));
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
} // namespace engine
