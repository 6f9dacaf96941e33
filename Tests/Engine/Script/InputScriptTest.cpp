/*
 * Exercises timed input scripts from text to effect: parsing lines into actions ordered by time,
 * refusing malformed text with a line number and a message, installing a script from a file, and
 * playing the actions in a running Runtime. The parser tests look only at the returned
 * ParsedScript; the playback tests move its actions into an InputScript system, step frames and
 * then read InputState, a click counter or the captured log. Playback checks depend on stopping at
 * the right frame, because states such as keyDown or Began are compared in the frame where the
 * action is due.
 */
#include "Engine/Script/InputScript.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/Button.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using Kind = ScriptAction::Kind;

TEST(InputScriptTest, ParsesEveryActionAndIgnoresCommentsAndBlankLines) {
    const ParsedScript s = InputScript::parse("# a run\n"
                                              "\n"
                                              "1.5 key down Space   # nitro\n"
                                              "2.0 key up space\r\n"
                                              "  3 tap 640 360\n"
                                              "3 touch down 1 100 600\n"
                                              "3.5 touch move 1 120 600\n"
                                              "4 touch up 1\n"
                                              "5 tilt 0.3\n"
                                              "5.5 tilt -0.1 -1 0.2\n"
                                              "6 click Canvas/Pause Panel/Resume Button\n");
    // The message after << is evaluated only when the assertion fails, so reading through s.error
    // is fine here even though it is empty on success.
    ASSERT_FALSE(s.error) << s.error->message;
    ASSERT_EQ(s.actions.size(), 9u);
    const ScriptAction* a = s.actions.data();
    EXPECT_EQ(a[0].kind, Kind::KeyDown);
    EXPECT_EQ(a[0].key, Key::Space);
    EXPECT_DOUBLE_EQ(a[0].at, 1.5);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, Kind::KeyUp);
    EXPECT_EQ(a[1].key, Key::Space) << "key names in any case";
    EXPECT_EQ(a[2].kind, Kind::Tap);
    EXPECT_EQ(a[2].position, glm::vec2(640, 360));
    // A tap names no finger in the text, so the parser fills in kTapFinger; the playback test
    // finds the touch again by the same constant.
    EXPECT_EQ(a[2].fingerId, InputScript::kTapFinger);
    EXPECT_EQ(a[3].kind, Kind::TouchDown);
    EXPECT_EQ(a[3].fingerId, 1);
    EXPECT_EQ(a[4].kind, Kind::TouchMove);
    EXPECT_EQ(a[5].kind, Kind::TouchUp);
    // 'touch up' has no coordinates, so the parser has to track each finger: finger 1 went down at
    // (100, 600) and moved to (120, 600), and the lift takes that last position.
    EXPECT_EQ(a[5].position, glm::vec2(120, 600)) << "lifted where it last was";
    // A tilt with a single number sets x and leaves y and z at zero; the next line gives all
    // three.
    EXPECT_EQ(a[6].acceleration, glm::vec3(0.3f, 0, 0));
    EXPECT_EQ(a[7].acceleration, glm::vec3(-0.1f, -1, 0.2f));
    EXPECT_EQ(a[8].kind, Kind::Click);
    // The path holds blanks, so a click takes the rest of its line, not just the next word.
    EXPECT_EQ(a[8].path, "Canvas/Pause Panel/Resume Button");
}

TEST(InputScriptTest, RunsByTimeWithFileOrderForTies) {
    const ParsedScript s = InputScript::parse("2 key down B\n1 key down A\n2 key up B\n0 touch down 3 1 1\n");
    ASSERT_FALSE(s.error);
    std::vector<int> lines;
    for (const ScriptAction& a : s.actions) {
        lines.push_back(a.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{4, 2, 1, 3}));
}

TEST(InputScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        int line;
        // Only a part of the expected message; the loop searches for it, so the rest of the
        // wording can change freely.
        const char* message;
    };
    const Case cases[] = {
        {"1 key down Space\nsoon key up Space\n", 2, "must begin with a time"},
        {"-1 tap 1 1\n", 1, "negative"},
        {"nan tap 1 1\n", 1, "must begin with a time"},
        {"1\n", 1, "an action must follow"},
        {"1 jump\n", 1, "unknown action 'jump'"},
        {"1 key press A\n", 1, "expected 'key down NAME' or 'key up NAME'"},
        {"1 key down\n", 1, "expected 'key down NAME'"},
        {"1 key down Shift\n", 1, "unknown key 'Shift'"},
        {"1 key down A B\n", 1, "expected"},
        {"1 tap 10\n", 1, "expected 'tap X Y'"},
        {"1 tap 10 y\n", 1, "is not two numbers"},
        {"1 tap 1e999 5\n", 1, "is not two numbers"},
        {"1 touch down 1 10\n", 1, "expected 'touch down FINGER X Y'"},
        {"1 touch down -1 10 10\n", 1, "not a whole number from 0 to 99"},
        {"1 touch down 100 10 10\n", 1, "not a whole number from 0 to 99"},
        {"1 touch down 1.5 10 10\n", 1, "not a whole number"},
        {"1 touch up 1 5 5\n", 1, "expected 'touch up FINGER'"},
        {"1 touch tap 1\n", 1, "expected 'touch down FINGER X Y'"},
        {"1 tilt\n", 1, "expected 'tilt X' or 'tilt X Y Z'"},
        {"1 tilt 0.1 0.2\n", 1, "expected 'tilt X' or 'tilt X Y Z'"},
        {"1 tilt left\n", 1, "is not a number"},
        {"1 tap 1e300 5\n", 1, "the position '1e300 5' is beyond the range of a float"},
        {"1 tilt 0 -4e38 0\n", 1, "the acceleration '-4e38' is beyond the range of a float"},
        {"1 click\n", 1, "expected 'click PATH'"},
        {"1 click   # nothing\n", 1, "expected 'click PATH'"},
        {"# ok\n1 touch move 2 5 5\n", 2, "finger 2 is not down"},
        {"2 touch down 2 5 5\n1 touch up 2\n", 2, "finger 2 is not down"},
        {"1 touch down 2 5 5\n2 touch down 2 6 6\n", 2, "finger 2 is already down (line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedScript s = InputScript::parse(c.text);
        // Must be an ASSERT, since the lines below read through s.error.
        ASSERT_TRUE(s.error);
        EXPECT_EQ(s.error->line, c.line);
        EXPECT_NE(s.error->message.find(c.message), std::string::npos) << s.error->message;
        EXPECT_TRUE(s.actions.empty()) << "nothing of a refused script runs";
    }
}

TEST(InputScriptTest, LinesEndWithLfCrlfOrALoneCr) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(eol));
        const std::string e = eol;
        const ParsedScript s = InputScript::parse("# keys" + e + "1 key down A" + e + e + "2 key down B # b" +
                                                  e + "3 key down C");
        ASSERT_FALSE(s.error) << s.error->message;
        ASSERT_EQ(s.actions.size(), 3u);
        EXPECT_EQ(s.actions[0].line, 2);
        EXPECT_EQ(s.actions[1].line, 4);
        EXPECT_EQ(s.actions[2].key, Key::C);

        const ParsedScript bad = InputScript::parse("1 key down A" + e + "2 jump" + e);
        ASSERT_TRUE(bad.error);
        EXPECT_EQ(bad.error->line, 2);
    }
    const ParsedScript mixed = InputScript::parse("1 key down A\r\n2 key down B\r3 key down C\n4 jump\n");
    ASSERT_TRUE(mixed.error);
    EXPECT_EQ(mixed.error->line, 4);
}

TEST(InputScriptTest, MessagesEscapeWhatIsNotPrintable) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The first text needs its explicit length of 8, because building a std::string from a plain
    // literal would stop at the zero byte and lose 'mp'.
    const Case cases[] = {
        {std::string("1 ju\0mp\n", 8), "'ju\\x00mp'"},
        {"1 jump\xff\xc3\n", "'jump\\xff\\xc3'"},            // invalid and cut-off UTF-8
        {"1 \xed\xa0\x80x\n", "'\\xed\\xa0\\x80x'"},         // an encoded surrogate
        {"1 sp\xc3\xbcr\x1b[2J\n", "'sp\xc3\xbcr\\x1b[2J'"}, // UTF-8 kept, an escape sequence not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const ParsedScript s = InputScript::parse(c.text);
        ASSERT_TRUE(s.error);
        // Compares the whole message, so a raw byte that slipped through beside the escaped ones
        // would fail the test too.
        EXPECT_EQ(s.error->message,
                  "unknown action " + c.shown + " (expected key, tap, touch, tilt or click)");
    }
}

TEST(InputScriptTest, LoadingNamesTheFileAndLine) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("velkora_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "run.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before installInputScript reads it.
    std::ofstream(file) << "0.5 key down Up\n\n3 jump\n";
    Runtime runtime;
    const std::string error = installInputScript(runtime, file);
    EXPECT_EQ(error, file.string() + ":3: unknown action 'jump' (expected key, tap, touch, tilt or click)");
    EXPECT_EQ(runtime.findSystem<InputScript>(), nullptr) << "nothing installed";

    const std::string missing = installInputScript(runtime, dir / "absent.txt");
    // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
    // end of the message open.
    EXPECT_EQ(missing.rfind((dir / "absent.txt").string() + ": can't read the input script", 0), 0u)
        << missing;

    // Opening the stream again truncates the file, so only the one good line is left. The same
    // runtime then accepts it, which shows that the two failed attempts left nothing behind that
    // blocks a later install.
    std::ofstream(file) << "0.5 key down Up\n";
    EXPECT_EQ(installInputScript(runtime, file), "");
    ASSERT_NE(runtime.findSystem<InputScript>(), nullptr);
    EXPECT_EQ(runtime.findSystem<InputScript>()->actionCount(), 1u);
    std::filesystem::remove_all(dir);
}

// A runtime stepping 0.02 s frames with a script.
struct ScriptRun {
    Runtime runtime;
    // Members are initialised in declaration order, so runtime has to stay declared above this
    // reference.
    InputState& input = runtime.system<InputState>();
    InputScript* script = nullptr;

    explicit ScriptRun(std::string_view text) {
        ParsedScript s = InputScript::parse(text);
        // An EXPECT, because the ASSERT macros return from the function and can't be used in a
        // constructor.
        EXPECT_FALSE(s.error);
        script = &runtime.addSystem<InputScript>(std::move(s.actions));
    }
    // Steps until the clock reads `t` (frames of 0.02 s).
    void until(double t) {
        // The frame steps are floats, so five of them may sum to slightly less than 0.1. Without
        // the small tolerance the loop could then run a sixth frame and step past the one frame in
        // which keyDown is true. The time is absolute: a call for a moment already reached runs no
        // frame.
        while (runtime.time().realtimeSinceStartup < t - 1e-5) {
            runtime.frame(0.02f);
        }
    }
};

TEST(InputScriptTest, ActionsAreSeenInTheFrameTheirTimeComes) {
    ScriptRun run("0.1 key down Space\n0.2 key up Space\n0.3 tilt 0.4\n0.4 touch down 2 50 60\n"
                  "0.5 touch move 2 70 60\n0.6 touch up 2\n0.7 tap 10 20\n");
    run.until(0.08);
    EXPECT_FALSE(run.input.key(Key::Space));
    run.until(0.1);
    EXPECT_TRUE(run.input.keyDown(Key::Space)) << "at 0.1 s exactly, despite the sum of frame times";
    run.until(0.18);
    // Asks for the held state, not the press: nothing happens at 0.18, but the key pressed at 0.1
    // must still be down.
    EXPECT_TRUE(run.input.key(Key::Space));
    run.until(0.2);
    EXPECT_TRUE(run.input.keyUp(Key::Space));
    run.until(0.3);
    EXPECT_FLOAT_EQ(run.input.acceleration().x, 0.4f);
    run.until(0.4);
    ASSERT_NE(run.input.findTouch(2), nullptr);
    EXPECT_EQ(run.input.findTouch(2)->phase, TouchPhase::Began);
    run.until(0.5);
    EXPECT_EQ(run.input.findTouch(2)->position, glm::vec2(70, 60));
    run.until(0.6);
    EXPECT_EQ(run.input.findTouch(2)->phase, TouchPhase::Ended);
    run.until(0.7);
    ASSERT_NE(run.input.findTouch(InputScript::kTapFinger), nullptr);
    EXPECT_EQ(run.input.findTouch(InputScript::kTapFinger)->phase, TouchPhase::Began);
    // A tap is one line in the script but takes two frames, Began at 0.7 and Ended at 0.72, so the
    // touch is seen down for one frame before it lifts.
    run.until(0.72);
    EXPECT_EQ(run.input.findTouch(InputScript::kTapFinger)->phase, TouchPhase::Ended)
        << "up in the next frame";
    EXPECT_TRUE(run.script->finished());
    // Seven lines give seven performed actions; the tap counts once although it causes two touch
    // phases.
    EXPECT_EQ(run.script->performedCount(), 7u);
}

TEST(InputScriptTest, TimesAreUnscaledSeconds) {
    ScriptRun run("0.5 key down Enter\n");
    // A scale of zero stops scaled time. The script must follow the real time that until() also
    // reads, or the key would never go down.
    run.runtime.time().timeScale = 0.0f;
    run.until(0.5);
    EXPECT_TRUE(run.input.keyDown(Key::Enter));
}

TEST(InputScriptTest, ClicksGoToTheObjectAtThePath) {
    test::UiTestScene scene;
    SceneObject* panel = scene.addImage("Pause Panel", {0, 0, 300, 300});
    SceneObject* resume = scene.addImage("Resume", {10, 10, 100, 40}, panel);
    int clicks = 0;
    auto* button = resume->addComponent<Button>();
    button->onClick.addListener([&] { ++clicks; });
    // The times are spaced so that each step(1) below performs exactly one click, which lets the
    // count and the log be checked after each.
    ParsedScript s = InputScript::parse("0.01 click Canvas/Pause Panel/Resume\n"
                                        "0.03 click Canvas/Nowhere\n"
                                        "0.05 click Canvas/Pause Panel/Resume\n");
    ASSERT_FALSE(s.error);
    scene.runtime.addSystem<InputScript>(std::move(s.actions));
    LogCapture log;
    scene.step(1);
    EXPECT_EQ(clicks, 1);
    scene.step(1);
    // A path that leads nowhere is logged with its script line and skipped; the script goes on, as
    // the third click shows.
    EXPECT_TRUE(log.contains("Input script line 2: no object at 'Canvas/Nowhere'; click skipped"));
    // Now the object is found but its button refuses the click, so the count stays at 1 and a
    // different message is logged.
    button->setInteractable(false);
    scene.step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.contains("'Canvas/Pause Panel/Resume' took no click"));
}

} // namespace
} // namespace engine
