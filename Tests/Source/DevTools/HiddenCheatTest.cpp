/*
 * Tests the two ways the cheat pays into the profile: taps, whose times are passed in directly,
 * and the F1 key, which is read through the input system as frames run. Neither pays outside the
 * editor, where the editor-only object is inactive as well. Each case builds its own scene with
 * 100 cash and 1 diamond, so payments don't add up from one case to the next.
 */
#include "Source/DevTools/HiddenCheat.h"
#include "Source/DevTools/EditorOnly.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Source/DataControl/ProfileDataContainer.h"

#include <gtest/gtest.h>

namespace velkora {
namespace {

struct CheatScene {
    engine::Runtime runtime;
    ProfileDataContainer profile;
    HiddenCheat* cheat = nullptr;
    engine::SceneObject* devOnly = nullptr;

    explicit CheatScene(bool editor) {
        runtime.setEditor(editor);
        runtime.system<engine::InputState>();
        profile.initializeContainer();
        // Set after initializeContainer(), so the starting amounts hold whatever that call writes.
        profile.userCash = 100;
        profile.userDiamonds = 1;
        engine::Runtime::BuildScope scope(runtime);
        devOnly = runtime.createObject("DevTools");
        devOnly->addComponent<EditorOnly>();
        cheat = runtime.createObject("Cheat")->addComponent<HiddenCheat>();
    }
    // Runs before the members are destroyed, so the profile still exists while the runtime shuts
    // down.
    ~CheatScene() { runtime.shutdown(); }
};

// Five taps, each less than 2 s after the one before, pay once; a longer gap starts over.
TEST(HiddenCheatTest, FiveQuickTapsPayFiftyThousandAndAThousandDiamonds) {
    // In the case with a gap of exactly 2 s, the tap at 3 is the first of a new run, so 3, 4, 5
    // and 6 make four, one short of a payment. The count also starts over after paying, which is
    // why ten taps pay twice.
    struct Case {
        const char* what;
        std::vector<float> taps;
        int paid;
    } cases[] = {
        {"five quick taps", {0, 1, 2, 3, 3.5f}, 1},
        {"four taps", {0, 1, 2, 3}, 0},
        {"a gap of exactly 2 s starts over", {0, 1, 3, 4, 5, 6}, 0},
        {"a gap starts over, then five quick ones", {0, 5, 6, 7, 8, 9}, 1},
        {"ten quick taps pay twice", {0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f}, 2},
    };
    for (const Case& c : cases) {
        CheatScene s(true);
        for (float t : c.taps) {
            s.cheat->tap(t);
        }
        EXPECT_EQ(s.profile.userCash, 100 + 50000 * c.paid) << c.what;
        EXPECT_EQ(s.profile.userDiamonds, 1 + 1000 * c.paid) << c.what;
    }
}

TEST(HiddenCheatTest, F1GivesAThousandOnlyInTheEditor) {
    for (bool editor : {true, false}) {
        CheatScene s(editor);
        s.runtime.frame(0.02f);
        for (int press = 0; press < 2; ++press) {
            // Key down and key up each get a frame of their own, so the second round counts as a
            // new press.
            s.runtime.system<engine::InputState>().feedKey(engine::Key::F1, true);
            s.runtime.frame(0.02f);
            s.runtime.system<engine::InputState>().feedKey(engine::Key::F1, false);
            s.runtime.frame(0.02f);
        }
        for (float t : {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}) {
            s.cheat->tap(t);
        }
        // In the editor two presses give 2000 and the five taps 50000, so 100 becomes 52100.
        EXPECT_EQ(s.profile.userCash, editor ? 100 + 2000 + 50000 : 100) << editor;
        EXPECT_EQ(s.devOnly->activeSelf(), editor);
    }
}

} // namespace
} // namespace velkora
