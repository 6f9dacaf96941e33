/*
 * Drives buttons, toggles and sliders with simulated pointer input and checks their state, their
 * look and the events they send. Input is fed first and takes effect when the scene steps a frame,
 * so the checks on pointer input follow a step or a tap. Setters called from code are mostly
 * checked without a frame between. The button tests share a scene whose colours differ for each
 * state and change without a fade, which lets a tint identify the state after a single step.
 */
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/CanvasGroup.h"
#include "Tests/Engine/UI/UiTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using test::UiTestScene;

// The members initialise in the order they are declared, so the object must stay above the two
// component pointers taken from it. The constructor body runs after that and can use the button.
struct ButtonScene : UiTestScene {
    SceneObject* object = addImage("button", {100, 100, 200, 100});
    Button* button = object->addComponent<Button>();
    Image* image = object->getComponent<Image>();

    ButtonScene() {
        ColourBlock c;
        c.normal = {1, 1, 1, 1};
        c.highlighted = {0.9f, 0.9f, 0.9f, 1};
        c.pressed = {0.5f, 0.5f, 0.5f, 1};
        c.selected = {0.8f, 0.8f, 1, 1};
        c.disabled = {0.3f, 0.3f, 0.3f, 0.5f};
        c.fadeDuration = 0.0f;
        button->setColours(c);
    }
};

TEST(UiButtonTest, ColourTintFollowsTheState) {
    ButtonScene s;
    const glm::vec2 inside{150, 150};
    const glm::vec2 outside{900, 600};
    // Checks the logical state and the tint together, since the tint is applied to the image
    // separately and could lag behind.
    auto expectState = [&](SelectionState state, glm::vec4 tint) {
        EXPECT_EQ(s.button->currentState(), state);
        EXPECT_EQ(s.image->tint(), tint);
    };
    s.step();
    expectState(SelectionState::Normal, {1, 1, 1, 1});
    s.input.feedPointer(inside);
    s.step();
    expectState(SelectionState::Highlighted, {0.9f, 0.9f, 0.9f, 1});
    // The pointer was already over the button, so this step changes only the press.
    s.input.feedPointer(inside, true);
    s.step();
    expectState(SelectionState::Pressed, {0.5f, 0.5f, 0.5f, 1});
    s.input.feedPointer(inside, false);
    s.step();
    expectState(SelectionState::Selected, {0.8f, 0.8f, 1, 1}); // the press selected it
    s.input.feedPointer(outside, true);                        // a press elsewhere deselects
    s.step();
    s.input.feedPointer(outside, false);
    s.step();
    expectState(SelectionState::Normal, {1, 1, 1, 1});
    // A canvas group switched off disables the look too, picked up in the frame.
    auto* group = s.canvasObject->addComponent<CanvasGroup>();
    group->setInteractable(false);
    s.step();
    expectState(SelectionState::Disabled, {0.3f, 0.3f, 0.3f, 0.5f});
    group->setInteractable(true);
    // The group is interactable again, so the disabled state now rests on the button's own flag.
    s.button->setInteractable(false);
    expectState(SelectionState::Disabled, {0.3f, 0.3f, 0.3f, 0.5f});
    // Hiding the button leaves its graphic untinted.
    s.button->setEnabled(false);
    EXPECT_EQ(s.image->tint(), glm::vec4(1));
}

TEST(UiButtonTest, ColourFadeRunsOnUnscaledTime) {
    ButtonScene s;
    ColourBlock c = s.button->colours();
    c.fadeDuration = 0.1f;
    s.button->setColours(c);
    s.runtime.time().timeScale = 0.0f; // paused game: transitions still run
    s.input.feedPointer({150, 150}, true);
    s.step(); // pressed, the fade starts at this frame's time
    s.runtime.frame(0.05f);
    // Half of the 0.1 s fade has passed, so red is halfway from 1 to 0.5. The time scale is 0, so
    // a fade on scaled time would still be at 1.
    EXPECT_NEAR(s.image->tint().r, 0.75f, 1e-4f);
    s.runtime.frame(0.05f);
    EXPECT_NEAR(s.image->tint().r, 0.5f, 1e-4f);
}

TEST(UiButtonTest, SpriteSwapShowsTheHighlightedSpriteWhileSelected) {
    ButtonScene s;
    // The sprites get different names so that the comparisons below can tell them apart.
    Sprite normal, pressed;
    normal.name = "normal";
    pressed.name = "pressed";
    s.image->setSprite(normal);
    s.button->setTransition(SelectableTransition::SpriteSwap);
    s.button->setPressedSprite(pressed);
    s.step();
    EXPECT_EQ(*s.image->activeSprite(), normal);
    // What a held on-screen pedal does: select it and show the pressed sprite as highlighted.
    s.button->select();
    s.button->setHighlightedSprite(pressed);
    s.step();
    EXPECT_EQ(s.button->currentState(), SelectionState::Selected);
    EXPECT_EQ(*s.image->activeSprite(), pressed);
    s.button->setHighlightedSprite(std::nullopt);
    s.ui.setSelectedObject(nullptr);
    s.step();
    EXPECT_EQ(*s.image->activeSprite(), normal);
    // The swap changes what activeSprite() returns and leaves the image's own sprite as it was
    // set.
    EXPECT_EQ(*s.image->sprite(), normal);
}

TEST(UiToggleTest, ClicksFlipAndGroupsKeepOneOn) {
    UiTestScene s;
    auto* group = s.canvasObject->addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::vector<bool>> changes(3);
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = s.addImage("toggle" + std::to_string(i), {100.0f * i, 0, 100, 100});
        auto* t = o->addComponent<Toggle>();
        // The starting value is set before the toggle joins the group and before a listener
        // exists, so setting up records no change.
        t->setIsOnWithoutNotify(i == 0);
        t->setGroup(group);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        t->onValueChanged.addListener([&changes, i](bool on) { changes[i].push_back(on); });
        toggles.push_back(t);
    }
    // The toggles are 100 wide and side by side, so x = 150 hits the second. Turning it on turns
    // the first off, and each reports its own change once.
    s.tap({150, 50}); // the second
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes[0], std::vector<bool>{false});
    EXPECT_EQ(changes[1], std::vector<bool>{true});

    s.tap({150, 50}); // the one that is on stays on, without an event
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes[1].size(), 1u);

    toggles[2]->setIsOnWithoutNotify(true); // quiet for all of the group
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(changes[1].size(), 1u);
    EXPECT_TRUE(changes[2].empty());

    // Once the group may have none on, a tap on the active toggle turns it off and sends an event.
    group->setAllowSwitchOff(true);
    s.tap({250, 50});
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_EQ(changes[2], std::vector<bool>{false});
}

TEST(UiToggleTest, CheckMarkFadesWithTheValue) {
    UiTestScene s;
    SceneObject* o = s.addImage("toggle", {0, 0, 100, 100});
    SceneObject* mark = s.addImage("mark", {0, 0, 100, 100}, o);
    auto* t = o->addComponent<Toggle>();
    t->setGraphic(mark->getComponent<Image>());
    // A new toggle starts on, so its mark is fully visible without a frame.
    EXPECT_EQ(mark->getComponent<Image>()->tint().a, 1.0f);
    t->setIsOn(false);
    // Ten frames leave the fade time to finish, so the alpha can be compared exactly.
    s.step(10);
    EXPECT_EQ(mark->getComponent<Image>()->tint().a, 0.0f);
}

TEST(UiSliderTest, ValuesAreClampedRoundedAndReportedOnChange) {
    UiTestScene s;
    SceneObject* o = s.addImage("slider", {0, 0, 200, 20});
    auto* slider = o->addComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged.addListener([&](float v) { changes.push_back(v); });

    slider->setMaxValue(10.0f);
    slider->setValue(12.0f);
    EXPECT_EQ(slider->value(), 10.0f);
    slider->setValue(10.0f); // unchanged: no event
    slider->setValue(-3.0f);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->setWholeNumbers(true);
    slider->setValue(2.5f); // halves go to the even neighbour
    EXPECT_EQ(slider->value(), 2.0f);
    slider->setValue(3.6f);
    slider->setMaxValue(3.0f); // the range shrinks under the value
    EXPECT_EQ(slider->value(), 3.0f);
    slider->setValueWithoutNotify(1.0f);
    // One entry for each notified change: 12 clamped to 10, -3 clamped to 0, 2.5 rounded to 2, 3.6
    // rounded to 4, then 3 when the maximum drops. The repeated 10 and the quiet 1 add none.
    EXPECT_EQ(changes, (std::vector<float>{10, 0, 2, 4, 3}));

    LogCapture log;
    slider->setValue(std::nanf(""));
    // NaN would pass through a clamp made of comparisons, so it is refused and the earlier value
    // stays.
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NaN"));

    // A range given upside down still clamps into it.
    slider->setMinValue(8.0f);
    // The minimum is 8 and the maximum 3, so the value 1 moves to the nearer end, 3. Its
    // normalised value is (3 - 8) / (3 - 8) = 1.
    EXPECT_EQ(slider->value(), 3.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST(UiSliderTest, PressAndDragSetTheValueAndMoveTheFill) {
    UiTestScene s;
    SceneObject* o = s.addImage("slider", {100, 100, 200, 20});
    auto* slider = o->addComponent<Slider>();
    SceneObject* area = s.runtime.createObject("fill area", &o->transform());
    auto* areaRect = area->addComponent<RectTransform>();
    areaRect->setAnchors({0, 0}, {1, 1});
    areaRect->setSizeDelta({0, 0});
    // The fill has no size of its own, so its anchors alone decide how much of the area it covers.
    SceneObject* fill = s.addImage("fill", {0, 0, 0, 0}, area);
    auto* fillRect = fill->getComponent<RectTransform>();
    fillRect->setAnchors({0, 0}, {0, 1});
    slider->setFillRect(fillRect);
    slider->setValue(0.5f);
    // The slider moves the fill by writing its right anchor, and the value 0.5 fills half the
    // width.
    EXPECT_EQ(fillRect->anchorMax(), glm::vec2(0.5f, 1));

    s.input.feedPointer({150, 110}, true); // a quarter of the way
    s.step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    s.input.feedPointer({252, 110}); // a short move already drags
    s.step();
    // The value follows the pointer's place along the slider's 200 pixels: (252 - 100) / 200 =
    // 0.76.
    EXPECT_FLOAT_EQ(slider->value(), 0.76f);
    s.input.feedPointer({400, 110}, false); // beyond the end
    s.step();
    // At x = 400 the fraction would be 1.5, which is clamped to the top of the range.
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(fillRect->screenRect(), (UiRect{100, 100, 200, 20}));
}

} // namespace
} // namespace engine
