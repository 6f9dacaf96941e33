/*
 * Tests small UI components on a bare runtime, without a race or the HUD template. Objects are
 * built inside a build scope, which lets a test set fields after adding a component and before the
 * component starts to work; frames are then stepped by hand. The language tables and the two
 * button events outlive a single test, so the tests that use them clean up at their end.
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Source/UI/Base/BasePanel.h"
#include "Source/UI/Base/BaseSlotButton.h"
#include "Source/UI/LocalizedText.h"
#include "Source/UI/NumberAnimation.h"
#include "Source/UI/PopUpDropper.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace velkora;
using engine::Runtime;
using engine::SceneObject;

namespace {

// Google Test creates a new fixture for each test, so each one starts with an empty runtime.
class UiWidgetsTest : public ::testing::Test {
protected:
    ~UiWidgetsTest() override { runtime.shutdown(); }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) {
            runtime.frame(dt);
        }
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient such as 29.999 does not lose one.
    void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }

    // A counting label built (and enabled) inside one build scope.
    NumberAnimation* label(int from, int to, float delay, engine::TweenAnimation* wait = nullptr) {
        Runtime::BuildScope scope(runtime);
        SceneObject* o = runtime.createObject("Count");
        // The dash marks a text that has not been written yet; a count starting at 0 could not be
        // told from an untouched "0".
        o->addComponent<engine::Text>()->setText("-");
        auto* n = o->addComponent<NumberAnimation>();
        n->fromValue = from;
        n->setToValue(to);
        n->delay = delay;
        n->waitForTween = wait;
        return n;
    }

    Runtime runtime;
};

// ---- counting label ----

TEST_F(UiWidgetsTest, NumberAnimationCountsOverOneSecondAfterItsDelay) {
    NumberAnimation* n = label(10, 110, 0.5f);
    EXPECT_EQ(n->oldValue, "-");
    frames(1);
    // The clock stands at 0.42 s, inside the 0.5 s delay. The next step leads to 1.02 s, about
    // halfway through the count, and the last one to 1.62 s, past its end at 1.5 s.
    seconds(0.4f);
    EXPECT_EQ(n->txt->text(), "-") << "nothing written during the delay";
    seconds(0.6f);
    // Only the bounds are checked, so the test does not depend on the curve of the count. A text
    // that is still "-" makes stoi throw and fails the test.
    const int midway = std::stoi(n->txt->text());
    EXPECT_GT(midway, 10);
    EXPECT_LT(midway, 110);
    seconds(0.6f);
    EXPECT_EQ(n->txt->text(), "110");
    EXPECT_EQ(n->animatedValue, 110);
}

TEST_F(UiWidgetsTest, NumberAnimationNewEndValueKeepsTheDuration) {
    NumberAnimation* n = label(0, 100, 0.0f);
    frames(1);
    seconds(0.3f);
    n->setToValue(40);
    EXPECT_EQ(n->toValue(), 40);
    // This is 1.1 s after the start but only 0.8 s after the change. A count restarted by the new
    // end value would not be finished yet.
    seconds(0.8f);
    EXPECT_EQ(n->txt->text(), "40") << "ends on the new value";
    n->setToValue(70); // the count is over: only stored
    frames(3);
    EXPECT_EQ(n->txt->text(), "40");
    EXPECT_EQ(n->toValue(), 70);
}

TEST_F(UiWidgetsTest, NumberAnimationWaitsForItsTween) {
    engine::TweenAnimation* pop = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        SceneObject* panel = runtime.createObject("Panel");
        pop = panel->addComponent<engine::TweenAnimation>();
        pop->kind = engine::TweenAnimationKind::PopScale;
        pop->duration = 0.5f;
    }
    // With a delay of 0 the wait comes from the 0.5 s tween alone: at 0.42 s nothing is written,
    // at 0.62 s the label is initialised and its own second of counting has begun.
    NumberAnimation* n = label(0, 5, 0.0f, pop);
    frames(1);
    EXPECT_FALSE(n->isInitialised);
    seconds(0.4f);
    EXPECT_EQ(n->txt->text(), "-");
    seconds(0.2f);
    EXPECT_TRUE(n->isInitialised);
    seconds(1.1f);
    EXPECT_EQ(n->txt->text(), "5");
}

// ---- sliding pop-up ----

TEST_F(UiWidgetsTest, PopUpDropperGlidesToItsMarkerAndGoesBack) {
    PopUpDropper* dropper = nullptr;
    SceneObject* root = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        root = runtime.createObject("PopUp");
        SceneObject* target = runtime.createObject("Target");
        target->transform().setPosition({300.0f, 100.0f, 0.0f});
        SceneObject* sliding = runtime.createObject("Sliding", &root->transform());
        auto* rt = sliding->addComponent<engine::RectTransform>();
        dropper = sliding->addComponent<PopUpDropper>();
        dropper->rootPopUpPanel = root;
        dropper->toLocater = target->addComponent<engine::RectTransform>();
        dropper->thisTransform = rt;
    }
    frames(1);
    // The starting position is read after the first frame and kept, since it must be restored
    // exactly at the end.
    const glm::vec3 start = dropper->fromPos;
    seconds(2.0f);
    const float after2 = dropper->transform().position().x;
    EXPECT_GT(after2, start.x);
    EXPECT_LT(after2, 300.0f) << "a 5 s spring is still on its way";
    // A spring nears its goal ever more slowly, hence the long wait and the tolerance of half a
    // unit.
    seconds(40.0f);
    EXPECT_NEAR(dropper->transform().position().x, 300.0f, 0.5f);
    // Despite its name, this moves the pop-up back at once and hides the root. Both objects still
    // exist and can be read afterwards.
    dropper->destroyPopUp();
    EXPECT_EQ(dropper->transform().position(), start);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(UiWidgetsTest, PopUpDropperReportsMissingReferences) {
    // The capture has to begin before the scope, because the message is already there when the
    // scope closes, before any frame.
    engine::LogCapture log;
    {
        Runtime::BuildScope scope(runtime);
        runtime.createObject("PopUp")->addComponent<PopUpDropper>();
    }
    EXPECT_TRUE(log.contains("Some references are null"));
    frames(2); // and carries on
}

// ---- localized labels ----

TEST_F(UiWidgetsTest, LocalizedTextFollowsTheLanguage) {
    engine::LocalizationService& languages = engine::Localization::service();
    // The service is shared by the whole process, so tables left by another test are dropped
    // first.
    languages.clear();
    languages.addTable({"en", "English", {{"GAME/YES", "Yes"}}});
    languages.addTable({"de", "Deutsch", {{"GAME/YES", "Ja"}}});
    engine::Text* text = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        SceneObject* o = runtime.createObject("Label");
        text = o->addComponent<engine::Text>();
        // The term is set after the component is added, yet the label shows "Yes" without a frame:
        // the word is looked up when the scope closes.
        o->addComponent<LocalizedText>()->term = "GAME/YES";
    }
    EXPECT_EQ(text->text(), "Yes");
    languages.setLanguage("de");
    EXPECT_EQ(text->text(), "Ja");
    text->sceneObject().setActive(false);
    languages.setLanguage("en");
    EXPECT_EQ(text->text(), "Ja") << "a hidden label does not listen";
    // Showing the label again must look the word up anew, as it missed the switch while hidden.
    text->sceneObject().setActive(true);
    EXPECT_EQ(text->text(), "Yes");
    languages.clear();
}

// ---- panel and slot-button bases ----

struct Received {
    int single = 0;
    int lists = 0;
    UiObject lastSingle;
    UiObjects lastList;
    void onSingle(const UiObject& v) {
        ++single;
        lastSingle = v;
    }
    void onList(const UiObjects& v) {
        ++lists;
        lastList = v;
    }
};

onButton testSingleEvent{"TestSlotButton", "onTestSingle", "onButton", nullptr};
onButtonExt testListEvent{"TestListButton", "onTestList", "onButtonExt", nullptr};

// Each of the two buttons overrides only one form of the data calls, single value or list, and
// raises its own event. The counters therefore show which form a click took.
class SingleButton : public BaseSlotButton {
public:
    void initializeButton(const UiObject& data) override { selectionData = data; }
    void sendSelectionData(const UiObject& param) override { testSingleEvent.raise(param); }
};

class ListButton : public BaseSlotButton {
public:
    void initializeButton(const UiObjects& data) override { selectionDatas = data; }
    void sendSelectionData(const UiObjects& args) override { testListEvent.raise(args); }
};

TEST_F(UiWidgetsTest, OneClickRaisesExactlyOneEventWithTheButtonsData) {
    Received r;
    testSingleEvent.add(&r, &Received::onSingle);
    testListEvent.add(&r, &Received::onList);
    SingleButton* single = nullptr;
    ListButton* list = nullptr;
    SingleButton* untouched = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        single = runtime.createObject("Paint")->addComponent<SingleButton>();
        list = runtime.createObject("Buy")->addComponent<ListButton>();
        untouched = runtime.createObject("Fresh")->addComponent<SingleButton>();
    }
    // The stored type matters: any_cast<int> throws unless the value went in as an int.
    single->initializeButton(UiObject(3));
    list->initializeButton(UiObjects{UiObject(500), UiObject(2)});
    engine::PointerEventData click;

    single->OnPointerClick(click);
    EXPECT_EQ(r.single, 1);
    EXPECT_EQ(r.lists, 0);
    EXPECT_EQ(std::any_cast<int>(r.lastSingle), 3);

    list->OnPointerClick(click);
    EXPECT_EQ(r.single, 1);
    EXPECT_EQ(r.lists, 1);
    ASSERT_EQ(r.lastList.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(r.lastList[0]), 500);

    untouched->OnPointerClick(click);
    EXPECT_EQ(r.single, 2);
    EXPECT_FALSE(r.lastSingle.has_value()) << "a button never initialized sends its authored (empty) data";

    // The events are global and refer to r, which ends with this function.
    testSingleEvent.remove(&r, &Received::onSingle);
    testListEvent.remove(&r, &Received::onList);
}

TEST_F(UiWidgetsTest, BasePanelOperationsDoNothing) {
    BasePanel* panel = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        panel = runtime.createObject("Panel")->addComponent<BasePanel>();
    }
    const std::size_t objects = runtime.objectCount();
    // No such template exists, so an attempt to spawn from it should show up in the object count
    // or the log. The capture starts after the panel is built and sees only the three calls.
    panel->slotButton = "NoSuchTemplate";
    engine::LogCapture log;
    panel->initializePanel();
    panel->spawnSlotButtons();
    panel->reportActive(UiObject(1));
    EXPECT_EQ(runtime.objectCount(), objects);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(panel->panelType, PANEL_TYPE::PAINT);
    EXPECT_EQ(static_cast<int>(PANEL_TYPE::MISC), 3);
}

} // namespace
