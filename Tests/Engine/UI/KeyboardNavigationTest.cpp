// Keyboard navigation: arrows, Tab and Enter reach and press what a pointer could use, and
// nothing hidden, covered, disabled or kept out of navigation.
#include "Engine/UI/KeyboardNavigation.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

struct KeyboardScene : UiTestScene {
    // The base struct is built first, so its runtime already exists when this reference is bound.
    KeyboardNavigation& keys = runtime.system<KeyboardNavigation>();
    std::vector<std::string> clicks;

    // The image is made a raycast target because navigation reaches only what a pointer could hit.
    // The click listener copies the name but keeps a pointer to this scene, so the scene must stay
    // where it was built for as long as its buttons can be clicked.
    Button* addButton(const std::string& name, const UiRect& rect, SceneObject* parent = nullptr) {
        SceneObject* o = addImage(name, rect, parent);
        o->getComponent<Image>()->setRaycastTarget(true);
        auto* b = o->addComponent<Button>();
        b->onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }

    // Runs two frames, one with the key down and one with it up, so pressing the same key again
    // counts as a new press. Shift goes down before the key and comes up after it, so the frame
    // that sees the key also sees Shift.
    void press(Key key, bool shift = false) {
        if (shift) {
            input.feedKey(Key::LeftShift, true);
        }
        input.feedKey(key, true);
        step();
        input.feedKey(key, false);
        if (shift) {
            input.feedKey(Key::LeftShift, false);
        }
        step();
    }

    // Gives an empty string when nothing is selected, so a comparison with a control's name fails
    // cleanly instead of dereferencing null.
    std::string selected() const {
        SceneObject* o = ui.selectedObject();
        return o ? o->name() : "";
    }
};

// Three buttons in a row above a fourth, wider one:   [A] [B] [C]
//                                                     [    D    ]
struct GridScene : KeyboardScene {
    GridScene() {
        // Made out of reading order, as layouts often are.
        addButton("D", {100, 300, 500, 50});
        addButton("C", {500, 100, 100, 50});
        addButton("A", {100, 100, 100, 50});
        addButton("B", {300, 100, 100, 50});
        step();
    }
};

TEST(KeyboardNavigationTest, TabWalksReadingOrderBothWaysAndWraps) {
    GridScene s;
    const struct {
        Key key;
        bool shift;
        const char* expected;
    } steps[] = {
        {Key::Tab, false, "A"}, // the first key with nothing selected takes the first control
        {Key::Tab, false, "B"}, {Key::Tab, false, "C"},
        {Key::Tab, false, "D"}, {Key::Tab, false, "A"}, // wraps
        {Key::Tab, true, "D"},  {Key::Tab, true, "C"},
    };
    // Each row starts from the selection the row before it left, so rows cannot be reordered or
    // removed on their own.
    for (const auto& st : steps) {
        s.press(st.key, st.shift);
        EXPECT_EQ(s.selected(), st.expected);
    }
    EXPECT_TRUE(s.clicks.empty()) << "moving never presses";
}

TEST(KeyboardNavigationTest, ArrowsGoToTheNearestControlThatWayAndStopAtTheEdge) {
    GridScene s;
    const struct {
        Key key;
        const char* expected;
    } steps[] = {
        {Key::Right, "A"},                                       // first control
        {Key::Right, "B"}, {Key::Right, "C"}, {Key::Right, "C"}, // nothing further right
        {Key::Down, "D"},  {Key::Up, "B"},                       // D's centre is under B
        {Key::Left, "A"},  {Key::Up, "A"},
    };
    // D's centre is at x = 100 + 500 / 2 = 350, the same as B's 300 + 100 / 2, so Up from D goes
    // to B although D was entered from C.
    for (const auto& st : steps) {
        s.press(st.key);
        EXPECT_EQ(s.selected(), st.expected);
    }
}

TEST(KeyboardNavigationTest, EnterClicksTheSelectionAndShowsItsFocusFrame) {
    GridScene s;
    EXPECT_FALSE(s.keys.focusRect(s.ui));
    s.press(Key::Enter);
    EXPECT_EQ(s.selected(), "A") << "with several controls Enter first selects";
    EXPECT_TRUE(s.clicks.empty());
    s.press(Key::Right);
    s.press(Key::Enter);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"B"});
    // The frame is B's own rect, as Right had moved the selection on from A.
    auto frame = s.keys.focusRect(s.ui);
    ASSERT_TRUE(frame);
    EXPECT_FLOAT_EQ(frame->x, 300.0f);
    EXPECT_FLOAT_EQ(frame->width, 100.0f);

    s.click({150.0f, 325.0f}); // the mouse chooses D: the keyboard's frame goes
    EXPECT_EQ(s.clicks.back(), "D");
    EXPECT_FALSE(s.keys.focusRect(s.ui));
}

TEST(KeyboardNavigationTest, HiddenCoveredDisabledAndNonNavigableControlsAreNotReached) {
    KeyboardScene s;
    s.addButton("Behind", {100, 100, 100, 50});
    s.addButton("Disabled", {300, 100, 100, 50})->setInteractable(false);
    s.addButton("Hidden", {500, 100, 100, 50})->sceneObject().setActive(false);
    s.addButton("Steering", {700, 100, 100, 50})->setNavigable(false);
    // Starts at x = 900, to the right of the modal's edge at 640, so it stays usable.
    s.addButton("Open", {900, 100, 100, 50});
    // A modal layer over the left half: it catches pointers, so "Behind" cannot be used.
    SceneObject* modal = s.addImage("Modal", {0, 0, 640, 720});
    modal->getComponent<Image>()->setRaycastTarget(true);
    // A child of the modal is drawn over it, so the layer that covers Behind does not cover this
    // button.
    s.addButton("Ok", {200, 400, 100, 50}, modal);
    s.step();

    std::vector<std::string> names;
    for (Selectable* sel : s.keys.reachable(s.ui)) {
        names.push_back(sel->sceneObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "Ok"}));

    modal->setActive(false);
    // Hiding the modal takes Ok along and uncovers Behind. Lone is inactive in the top left
    // corner, where it would head the list if hidden controls were counted.
    s.addButton("Lone", {0, 0, 10, 10})->sceneObject().setActive(false);
    s.step();
    names.clear();
    for (Selectable* sel : s.keys.reachable(s.ui)) {
        names.push_back(sel->sceneObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Behind", "Open"}));
}

TEST(KeyboardNavigationTest, EnterPressesALoneControlAtOnce) {
    KeyboardScene s;
    // It fills the screen and is the only control, so a single Enter both selects and clicks it;
    // in the grid the first Enter only selects.
    s.addButton("TouchToStart", {0, 0, 1280, 720});
    s.step();
    s.press(Key::Enter);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"TouchToStart"});
}

TEST(KeyboardNavigationTest, ASelectedSliderStepsWithLeftAndRightAndLeavesWithUpAndDown) {
    KeyboardScene s;
    SceneObject* o = s.addImage("Volume", {100, 100, 300, 40});
    o->getComponent<Image>()->setRaycastTarget(true);
    auto* slider = o->addComponent<Slider>();
    slider->setValueWithoutNotify(0.5f);
    s.addButton("Below", {100, 300, 300, 40});
    s.step();
    s.press(Key::Tab);
    ASSERT_EQ(s.selected(), "Volume");
    // One press moves the value by 0.1: 0.5 becomes 0.6, and two presses back give 0.4. The
    // selection stays on the slider meanwhile.
    s.press(Key::Right);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-6f);
    s.press(Key::Left);
    s.press(Key::Left);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-6f);
    EXPECT_EQ(s.selected(), "Volume");
    s.press(Key::Down);
    EXPECT_EQ(s.selected(), "Below");
}

} // namespace
} // namespace engine::test
