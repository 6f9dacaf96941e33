#include "App/WindowedRun.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace velkora::app {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::GamepadState;
using engine::InputEvent;
using engine::Key;

InputEvent keyEvent(Key key, bool down, bool repeat = false) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    e.repeat = repeat;
    return e;
}

// A connected pad that nobody touches. Triggers are released at -1 and fully pressed at 1, so they
// have to be set here; an axis left at 0 would stand halfway along its travel.
GamepadState restingPad() {
    GamepadState pad;
    pad.connected = true;
    pad.axes[static_cast<int>(GamepadAxis::LeftTrigger)] = -1.0f;
    pad.axes[static_cast<int>(GamepadAxis::RightTrigger)] = -1.0f;
    return pad;
}

class GamepadKeysTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Bound from runtime while the fixture is being built, so runtime has to stay declared above
    // it: members are initialised in order of declaration.
    engine::InputState& input = runtime.system<engine::InputState>();
    GamepadKeys keys;

    // Hands over the pad as a span of one and then runs a 60 Hz frame, so that the key changes
    // have reached engine::Input by the time the caller checks held().
    void pads(const GamepadState& pad) {
        keys.feedPads(std::span<const GamepadState>(&pad, 1), input);
        runtime.frame(1.0f / 60.0f);
    }
    bool held(Key key) const { return engine::Input::getKey(key); }
};

TEST_F(GamepadKeysTest, ControlsMapToTheGamesKeys) {
    struct Case {
        const char* name;
        void (*press)(GamepadState&);
        Key key;
    };
    const Case cases[] = {
        {"d-pad left", [](GamepadState& p) { p.buttons[int(GamepadButton::DpadLeft)] = true; }, Key::Left},
        {"d-pad right", [](GamepadState& p) { p.buttons[int(GamepadButton::DpadRight)] = true; }, Key::Right},
        {"right trigger", [](GamepadState& p) { p.axes[int(GamepadAxis::RightTrigger)] = 1.0f; }, Key::Up},
        {"A", [](GamepadState& p) { p.buttons[int(GamepadButton::A)] = true; }, Key::Up},
        {"d-pad up", [](GamepadState& p) { p.buttons[int(GamepadButton::DpadUp)] = true; }, Key::Up},
        {"left trigger", [](GamepadState& p) { p.axes[int(GamepadAxis::LeftTrigger)] = 1.0f; }, Key::Down},
        {"B", [](GamepadState& p) { p.buttons[int(GamepadButton::B)] = true; }, Key::Down},
        {"Start", [](GamepadState& p) { p.buttons[int(GamepadButton::Start)] = true; }, Key::Escape},
        {"Back", [](GamepadState& p) { p.buttons[int(GamepadButton::Back)] = true; }, Key::Escape},
    };
    for (const Case& c : cases) {
        GamepadState pad = restingPad();
        pads(pad);
        c.press(pad);
        pads(pad);
        EXPECT_TRUE(held(c.key)) << c.name;
        for (Key other : GamepadKeys::kMappedKeys) {
            if (other != c.key) {
                EXPECT_FALSE(held(other)) << c.name << " also holds " << engine::keyName(other);
            }
        }
        pads(restingPad());
        EXPECT_FALSE(held(c.key)) << c.name << " is released";
    }
}

TEST_F(GamepadKeysTest, TriggersHaveHysteresis) {
    struct Step {
        float trigger;
        bool gas;
    };
    // -1 released .. 1 pressed: press past 60 % of the travel (0.2), hold down to 40 % (-0.2).
    const Step steps[] = {{0.1f, false},  {0.3f, true},   {0.0f, true},
                          {-0.15f, true}, {-0.3f, false}, {0.1f, false}};
    GamepadState pad = restingPad();
    for (const Step& s : steps) {
        pad.axes[int(GamepadAxis::RightTrigger)] = s.trigger;
        pads(pad);
        EXPECT_EQ(held(Key::Up), s.gas) << "trigger at " << s.trigger;
    }
    // A trigger resting at 0 (some pads report that before first use) is not a press.
    pad = restingPad();
    pad.axes[int(GamepadAxis::RightTrigger)] = 0.0f;
    pads(pad);
    EXPECT_FALSE(held(Key::Up));
}

// The stick, nitro and horn reach the game as the merged pad: the stick pushed furthest, the
// buttons of every pad; no key is pressed for them.
TEST_F(GamepadKeysTest, SticksAndActionButtonsArriveAsTheMergedPad) {
    GamepadState a = restingPad(), b = restingPad();
    a.axes[int(GamepadAxis::LeftX)] = -0.3f;
    b.axes[int(GamepadAxis::LeftX)] = 0.8f;
    a.buttons[int(GamepadButton::X)] = true;
    b.buttons[int(GamepadButton::Y)] = true;
    const GamepadState both[] = {a, b};
    keys.feedPads(both, input);
    runtime.frame(1.0f / 60.0f);
    const GamepadState& merged = input.gamepad();
    EXPECT_TRUE(merged.connected);
    EXPECT_FLOAT_EQ(merged.axis(GamepadAxis::LeftX), 0.8f);
    EXPECT_TRUE(merged.pressed(GamepadButton::X));
    EXPECT_TRUE(merged.pressed(GamepadButton::Y));
    for (Key k : GamepadKeys::kMappedKeys) {
        EXPECT_FALSE(held(k)) << engine::keyName(k);
    }
    EXPECT_FALSE(held(Key::Space));
    keys.feedPads({}, input);
    runtime.frame(1.0f / 60.0f);
    EXPECT_FALSE(input.gamepad().connected);
}

// A key is down while either source holds it and goes up when both have let go. The test releases
// the keyboard first, then the pad, and checks after each that the other source keeps Left down.
TEST_F(GamepadKeysTest, KeyboardAndPadDoNotReleaseWhatTheOtherHolds) {
    keys.feed(keyEvent(Key::Left, true), input);
    GamepadState pad = restingPad();
    pad.buttons[int(GamepadButton::DpadLeft)] = true;
    pads(pad);
    EXPECT_TRUE(held(Key::Left));
    keys.feed(keyEvent(Key::Left, false), input); // the pad still holds it
    pads(pad);
    EXPECT_TRUE(held(Key::Left));
    keys.feed(keyEvent(Key::Left, true), input);
    pads(restingPad()); // the keyboard still holds it
    EXPECT_TRUE(held(Key::Left));
    // The pad is already at rest, so the keyboard is the last holder and this release has to get
    // through.
    keys.feed(keyEvent(Key::Left, false), input);
    pads(restingPad());
    EXPECT_FALSE(held(Key::Left));
}

TEST_F(GamepadKeysTest, QuickKeyboardTapsAndUnmappedKeysPassThrough) {
    // Down and up within one poll is still seen down for a frame, then up.
    keys.feed(keyEvent(Key::Space, true), input);
    keys.feed(keyEvent(Key::Space, true, true), input); // key repeat is not a press
    // Both changes arrive before a single frame has run. If the release simply overwrote the
    // press, the first frame would show nothing and a fast tap would be lost.
    keys.feed(keyEvent(Key::Space, false), input);
    runtime.frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::Input::getKeyDown(Key::Space));
    runtime.frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::Input::getKeyUp(Key::Space));

    // This is the letter on the keyboard, not the pad's A button, which gives Key::Up. No control
    // in the table above drives it, so feed() has to forward it as it is.
    keys.feed(keyEvent(Key::A, true), input);
    runtime.frame(1.0f / 60.0f);
    EXPECT_TRUE(held(Key::A));
}

TEST_F(GamepadKeysTest, LosingTheFocusReleasesEverythingAndStartsAfresh) {
    keys.feed(keyEvent(Key::Up, true), input);
    runtime.frame(1.0f / 60.0f);
    // Without this check the release below could pass on a key that never went down.
    ASSERT_TRUE(held(Key::Up));
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    // Focus loss goes through the same feed() as the keys. Any memory of Up being down has to be
    // dropped along with the key itself, or the next press could look like no change.
    keys.feed(lost, input);
    runtime.frame(1.0f / 60.0f);
    EXPECT_FALSE(held(Key::Up));
    // The key's release happened while unfocused; the next press must still go through.
    keys.feed(keyEvent(Key::Up, true), input);
    runtime.frame(1.0f / 60.0f);
    EXPECT_TRUE(held(Key::Up));
}

class FocusHoldTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::AudioSystem& audio = runtime.addSystem<engine::AudioSystem>(false);
    FocusHold hold;

    float scale() { return runtime.time().timeScale; }
    bool listenerPaused() { return audio.mixer().listenerPaused(); }
};

// Each case sets up a state the game might be in, holds it, lets go, and expects the same state
// back. The odd scale of 0.00001 shows that the found value is restored, not just 0 or 1.
TEST_F(FocusHoldTest, HoldsTheGameAndPutsBackWhatItFound) {
    struct Case {
        const char* name;
        float scale;
        bool paused;
    };
    const Case cases[] = {
        {"running", 1.0f, false}, {"paused by the game", 0.0f, true}, {"rewarded video", 0.00001f, false}};
    for (const Case& c : cases) {
        runtime.time().timeScale = c.scale;
        audio.mixer().setListenerPaused(c.paused);
        hold.update(false, runtime);
        EXPECT_EQ(scale(), c.scale) << c.name << ": nothing happens while focused";
        hold.update(true, runtime);
        // The second update finds the scale already at 0 by the hold's own doing. It must not take
        // that for the game's value, or a running game would come back at 0 instead of 1.
        hold.update(true, runtime);
        EXPECT_EQ(scale(), 0.0f) << c.name;
        EXPECT_TRUE(listenerPaused()) << c.name;
        hold.update(false, runtime);
        EXPECT_EQ(scale(), c.scale) << c.name;
        EXPECT_EQ(listenerPaused(), c.paused) << c.name;
    }
}

// What the game sets during the hold replaces what was found at its start. Here the hold begins at
// scale 0 with sound paused, but must end at 1 with sound on.
TEST_F(FocusHoldTest, TheGamesOwnResumeWhileHeldIsKept) {
    runtime.time().timeScale = 0.0f; // the game's pause menu
    audio.mixer().setListenerPaused(true);
    hold.update(true, runtime);
    // While in the background a real-time countdown resumes the game.
    runtime.time().timeScale = 1.0f;
    audio.mixer().setListenerPaused(false);
    // This update meets values other than those the hold left behind. It has to remember them for
    // later and freeze the game again in the same call.
    hold.update(true, runtime);
    EXPECT_EQ(scale(), 0.0f) << "still held";
    EXPECT_TRUE(listenerPaused());
    hold.update(false, runtime);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(listenerPaused());
}

// A simulated loop: each frame costs `cost` (work and swap), then the limiter's wait is slept.
struct LimitedRun {
    int frames = 0;
    int waits = 0;
    std::chrono::steady_clock::duration longestGap{};
};

LimitedRun runFor(FrameLimiter& limiter, std::chrono::duration<double> total,
                  const std::function<std::chrono::duration<double>(int)>& cost) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point t{};
    const Clock::time_point end = t + std::chrono::duration_cast<Clock::duration>(total);
    Clock::time_point lastShown = t;
    LimitedRun run;
    while (t < end) {
        t += std::chrono::duration_cast<Clock::duration>(cost(run.frames));
        run.longestGap = std::max(run.longestGap, t - lastShown);
        lastShown = t;
        const Clock::duration wait = limiter.afterFrame(t);
        EXPECT_GE(wait.count(), 0);
        run.waits += wait.count() > 0;
        t += wait;
        ++run.frames;
    }
    return run;
}

TEST(FrameLimiterTest, FramesTheSwapDoesNotWaitForAreHeldToTheRefresh) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        int refreshHz;
        std::function<std::chrono::duration<double>(int)> cost;
        int minFrames, maxFrames; // in 2 s (held runs: plus the few fast frames that show it)
        bool limits;
    };
    const Case cases[] = {
        {"fast frames, unknown refresh: 60 a second", 0, [](int) { return 2ms; }, 119, 124, true},
        {"fast frames at 144 Hz", 144, [](int) { return 1ms; }, 287, 292, true},
        {"the swap waits for 60 Hz: never held", 60, [](int) { return 1.0s / 60; }, 120, 121, false},
        {"slow frames: never held", 60, [](int) { return 30ms; }, 66, 67, false},
        {"slightly fast (within the slack): not held", 60, [](int) { return 15ms; }, 133, 134, false},
    };
    for (const Case& c : cases) {
        FrameLimiter limiter(c.refreshHz);
        const LimitedRun run = runFor(limiter, 2s, c.cost);
        EXPECT_GE(run.frames, c.minFrames) << c.name;
        EXPECT_LE(run.frames, c.maxFrames) << c.name;
        EXPECT_EQ(limiter.limiting(), c.limits) << c.name;
        EXPECT_EQ(run.waits > 0, c.limits) << c.name;
    }
}

TEST(FrameLimiterTest, ALateFrameRestartsTheClockInsteadOfRushingTheNextOnes) {
    using namespace std::chrono_literals;
    FrameLimiter limiter(60);
    // Fast frames with one 50 ms hitch: the frames after it keep a full period apart.
    const auto cost = [](int frame) -> std::chrono::duration<double> { return frame == 30 ? 50ms : 2ms; };
    const LimitedRun run = runFor(limiter, 1s, cost);
    using Clock = std::chrono::steady_clock;
    Clock::time_point t{};
    FrameLimiter again(60);
    std::vector<Clock::time_point> shown;
    for (int frame = 0; frame < 40; ++frame) {
        t += std::chrono::duration_cast<Clock::duration>(cost(frame));
        shown.push_back(t);
        t += again.afterFrame(t);
    }
    for (size_t i = 32; i < shown.size(); ++i) {
        EXPECT_GE(shown[i] - shown[i - 1], again.period() - 1us) << "frame " << i;
    }
    EXPECT_LE(run.frames, 63);
    EXPECT_GE(run.frames, 57); // the hitch costs about three frames of the second
}

} // namespace
} // namespace velkora::app
