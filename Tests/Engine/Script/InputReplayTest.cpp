// A run's input recorded and played back in-process: what each frame read, the clicks from
// outside the game, the gamepads, the screen and the held state, frame for frame.
#include "Engine/Script/InputReplay.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Script/ExternalClick.h"
#include "Engine/Script/InputRecorder.h"
#include "Engine/UI/Button.h"
#include "Tests/Engine/UI/UiTestScene.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Feeds a key from inside a frame, after the input was read: the next frame applies it.
class LateFeeder : public Component {
public:
    // Works once: update clears it before feeding the key, so arming it gives a single key press.
    bool armed = false;

protected:
    void update() override {
        if (armed) {
            armed = false;
            runtime().system<InputState>().feedKey(Key::H, true);
        }
    }
};

// What one frame of a run saw, to compare a run with its replay.
struct Seen {
    bool upHeld = false, hDown = false, touchBegan = false;
    float tiltX = 0.0f;
    bool padX = false;
    int clicks = 0;
    int width = 0;
    float timeScale = 1.0f;
    double time = 0.0; // real time since start-up
    // The floats are compared exactly, so a replay passes only if step times, tilt and time scale
    // come back without any rounding.
    bool operator==(const Seen&) const = default;
};

// The button's listener keeps a pointer to this object, so a Scene must stay where it was built.
// Without the button, a recorded click finds nothing to land on.
struct Scene : test::UiTestScene {
    int clicks = 0;
    Button* button = nullptr;
    LateFeeder* feeder = nullptr;

    explicit Scene(bool withButton = true) {
        if (withButton) {
            SceneObject* o = addImage("Button", {10, 10, 100, 40});
            button = o->addComponent<Button>();
            button->onClick.addListener([this] { ++clicks; });
        }
        feeder = runtime.createObject("Feeder")->addComponent<LateFeeder>();
    }

    Seen seen() const {
        // Touch 7 is the one recordRun feeds. In frames without it t is null and touchBegan is
        // simply false.
        const Touch* t = input.findTouch(7);
        return {input.key(Key::Up),
                input.keyDown(Key::H),
                t && t->phase == TouchPhase::Began,
                input.acceleration().x,
                input.gamepad().pressed(GamepadButton::X),
                clicks,
                runtime.screenWidth(),
                runtime.time().timeScale,
                runtime.time().realtimeSinceStartup};
    }
};

// The state words the checks compare: here the clicks so far.
RecordingStateProvider clicksOf(const int& clicks) {
    // Holds the counter by reference, so each call reports the clicks at that moment. The counter
    // must outlive whatever keeps this provider.
    return [&clicks](Runtime&, std::vector<std::string>& words) {
        words.push_back("clicks=" + std::to_string(clicks));
    };
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Records eight frames of scripted input, from between frames and from inside one.
std::vector<Seen> recordRun(const std::filesystem::path& file) {
    // Both tests seed with the same 5 before building the scene they replay into, so random
    // numbers cannot make the two runs differ.
    Random::seed(5);
    Scene scene;
    RecordingHeader header;
    header.version = "test";
    header.data = "data";
    std::string error;
    InputRecorder* recorder =
        InputRecorder::install(scene.runtime, file, header, clicksOf(scene.clicks), error);
    EXPECT_TRUE(recorder) << error;
    std::vector<Seen> seen;
    // One step for each frame of the loop below. Uneven lengths, a zero and a long quarter second
    // show that the recorded times are used, not a fixed rate.
    const float steps[] = {1.0f / 60.0f, 0.031f, 0.0f, 0.25f, 1.0f / 60.0f, 0.017f, 0.02f, 0.01f};
    for (int frame = 0; frame < 8; ++frame) {
        // What is fed here comes before the runtime's frame call and so belongs to that same
        // frame. Only the key armed in case 1 arrives during a frame, and it is seen in the one
        // after.
        switch (frame) {
        case 0:
            scene.input.feedKey(Key::Up, true);
            scene.input.feedTouch(7, {50, 60}, TouchPhase::Began);
            break;
        case 1:
            scene.feeder->armed = true; // fed during this frame, seen in the next
            scene.input.setAcceleration({0.3f, 0.0f, 0.0f});
            break;
        case 2:
            EXPECT_TRUE(sendExternalClick(scene.runtime, scene.button->sceneObject()));
            break;
        case 3: {
            GamepadState pad;
            pad.connected = true;
            pad.buttons[static_cast<int>(GamepadButton::X)] = true;
            scene.input.setGamepad(pad);
            // The recorder is only told of the hold; the time scale has to be changed separately,
            // and a replay's driver must do the same.
            recorder->setHeld(true);
            scene.runtime.time().timeScale = 0.0f; // as the window's hold does
            break;
        }
        case 5:
            scene.runtime.setScreenSize(800, 600);
            recorder->setHeld(false);
            scene.runtime.time().timeScale = 1.0f;
            break;
        default:
            break;
        }
        scene.runtime.frame(steps[frame]);
        seen.push_back(scene.seen());
    }
    // An empty string means success. Finishing also writes the closing check that the tests look
    // for.
    EXPECT_EQ(recorder->finish(scene.runtime), "");
    return seen;
}

TEST(InputReplayTest, AReplayReadsWhatEachFrameOfTheRunRead) {
    velkora::test::TempDir dir;
    const auto file = dir.path() / "run.rec";
    // The file already exists, so the recording has to replace old content, and no .part file may
    // be left beside it.
    std::ofstream(file) << "an older recording";
    const std::vector<Seen> recorded = recordRun(file);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.rec.part"));
    const std::string text = readFile(file);

    ParsedRecording parsed = parseRecording(text);
    ASSERT_FALSE(parsed.error) << parsed.error->describe("run.rec") << "\n" << text;
    const Recording& r = parsed.recording;
    ASSERT_EQ(r.frames.size(), 8u) << text;
    EXPECT_EQ(r.frames[1].dt, 0.031f);
    EXPECT_EQ(r.eventsOf(r.frames[0]).size(), 2u);
    // The key fed inside frame 2 belongs to frame 3, with what was fed before frame 3 began.
    ASSERT_EQ(r.eventsOf(r.frames[2]).size(), 2u) << text;
    // The order within the frame counts too: the key was fed while the frame before was running,
    // so it comes ahead of the click sent between frames.
    EXPECT_EQ(r.eventsOf(r.frames[2])[0].input.code, static_cast<std::uint8_t>(Key::H));
    EXPECT_EQ(r.eventsOf(r.frames[2])[1].kind, RecordedEvent::Kind::Click);
    EXPECT_EQ(r.eventsOf(r.frames[2])[1].path, "Canvas/Button");
    ASSERT_EQ(r.checks.size(), 1u) << "the end's check";
    EXPECT_EQ(r.checks[0].afterFrames, 8u);

    // Played back: the same frames, with nobody feeding but the replay.
    Random::seed(5);
    Scene scene;
    auto& replay =
        scene.runtime.addSystem<InputReplay>(std::move(parsed.recording), "run.rec", clicksOf(scene.clicks));
    std::vector<Seen> replayed;
    while (replay.hasNextFrame()) {
        // Starting the frame comes first, since it hands over the events to apply; the runtime's
        // frame then runs with the recorded step.
        const RecordedFrame& frame = replay.startNextFrame();
        for (const RecordedEvent& e : replay.recording().eventsOf(frame)) {
            // Screen size and hold are applied by this loop, before the frame runs, just as
            // recordRun set them before its frames.
            if (e.kind == RecordedEvent::Kind::Screen) {
                scene.runtime.setScreenSize(e.screen.x, e.screen.y);
            } else if (e.kind == RecordedEvent::Kind::Held) {
                scene.runtime.time().timeScale = e.held ? 0.0f : 1.0f;
            }
        }
        scene.runtime.frame(frame.dt);
        replayed.push_back(scene.seen());
    }
    EXPECT_FALSE(replay.failed()) << replay.failure();
    EXPECT_TRUE(replayed == recorded) << "keys, touches, tilt, pad, clicks, screen, time scale and time";
}

TEST(InputReplayTest, AReplayThatNoLongerFitsStopsAtTheLine) {
    velkora::test::TempDir dir;
    const auto file = dir.path() / "run.rec";
    recordRun(file);
    const std::string text = readFile(file);
    // Returns the failure text, or whatever failure() gives if the replay ran to its end. Screen
    // and hold events are not applied here, because the checked state holds nothing but the
    // clicks.
    auto play = [&](const std::string& recording, bool withButton) {
        ParsedRecording parsed = parseRecording(recording);
        EXPECT_FALSE(parsed.error);
        Random::seed(5);
        Scene scene(withButton);
        auto& replay = scene.runtime.addSystem<InputReplay>(std::move(parsed.recording), "run.rec",
                                                            clicksOf(scene.clicks));
        while (!replay.failed() && replay.hasNextFrame()) {
            scene.runtime.frame(replay.startNextFrame().dt);
        }
        return replay.failure();
    };
    const int clickLine =
        1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("click"), '\n'));
    const int checkLine =
        1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("check"), '\n'));

    EXPECT_EQ(play(text, false), "run.rec:" + std::to_string(clickLine) +
                                     ": no object at 'Canvas/Button' takes the recorded click");

    // Without the click the state at the check differs.
    std::string noClick = text;
    const size_t at = noClick.find("; click Canvas/Button");
    // Removes only this event from its line and no line break, so checkLine, worked out from the
    // full text, still points at the check.
    noClick.erase(at, std::string("; click Canvas/Button").size());
    // The button exists this time, but nobody clicks it. The replay therefore runs through all
    // eight frames and fails only at the closing check.
    EXPECT_EQ(play(noClick, true), "run.rec:" + std::to_string(checkLine) +
                                       ": the replay no longer follows the recording after frame 8: it has "
                                       "'clicks=0' where the recording has 'clicks=1'");
}

} // namespace
} // namespace engine
