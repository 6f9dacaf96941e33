/*
 * Follows the save problem notice through one runtime: hidden at first, shown with the reported
 * reason, and still shown after a change of scene. A frame is run before each look at the strip.
 */
#include "App/SaveProblemNotice.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiSystem.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

namespace velkora::app {
namespace {

TEST(SaveProblemNoticeTest, ShowsOverEverySceneOnceSavingFails) {
    test::ScopedServices services;
    engine::Runtime runtime;
    runtime.system<engine::InputState>();
    runtime.system<engine::UiSystem>();
    runtime.registerScene("a", [](engine::Runtime& r) { r.createObject("A"); });
    runtime.registerScene("b", [](engine::Runtime& r) { r.createObject("B"); });
    runtime.loadScene("a");
    SaveProblemNotice* notice = installSaveProblemNotice(runtime);
    runtime.frame(0.016f);
    EXPECT_FALSE(notice->strip->activeSelf()) << "nothing to tell while saving works";

    // The report goes through the static Services and not to the notice itself, so the next frame
    // has to carry it into the strip.
    engine::Services::reportSaveProblem("cannot write 'prefs.txt': No space left on device");
    runtime.frame(0.016f);
    EXPECT_TRUE(notice->strip->activeInHierarchy());
    EXPECT_EQ(notice->text->text(),
              "Progress is not being saved: cannot write 'prefs.txt': No space left on device");

    runtime.loadScene("b");
    runtime.frame(0.016f);
    // Looked up by path first, and with ASSERT, so the test stops before using the old notice
    // pointer if the object went with scene "a".
    ASSERT_NE(runtime.findByPath("SaveProblemNotice/Strip/Text"), nullptr) << "it outlives the scene";
    EXPECT_TRUE(notice->strip->activeInHierarchy());
}

} // namespace
} // namespace velkora::app
