/*
 * Checks the two control layouts in a working input setup, and how a button finds its touch region
 * and its look. InputFixture starts with an input type, and one frame is run before the tests read
 * the master's buttons. Those pointers belong to the current layout, so they have to be read again
 * after ReinitButtons(). The last two tests change the objects on or below a button and expect
 * clickableRegionRect() and look() to answer for the present state, not for an earlier one.
 */
#include "Content/Layouts/Controls/ControlsLayouts.h"

#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Source/DataControl/GameData.h"
#include "Source/InputControl/BaseControlsContainer.h"
#include "Source/InputControl/ClickableRegion.h"
#include "Source/Vehicles/NitroReference.h"
#include "Tests/Source/InputControl/InputFixture.h"

#include <gtest/gtest.h>

namespace velkora {
namespace {

using test::InputFixture;

TEST(ControlsLayoutsTest, BothLayoutsCarryTheirButtons) {
    for (INPUT_TYPE type : {INPUT_TYPE::TILT, INPUT_TYPE::BUTTONS}) {
        const bool buttons = type == INPUT_TYPE::BUTTONS;
        SCOPED_TRACE(buttons ? "buttons" : "tilt");
        InputFixture f(type);
        f.frames(1);
        InputMaster& m = *f.master;
        engine::SceneObject* layout = m.currentLayout.get();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(&layout->transform().parent()->sceneObject(), f.panel);
        EXPECT_EQ(layout->name(), buttons ? kButtonsControlsTemplate : kAccelerometerControlsTemplate);
        EXPECT_EQ(m.buttonsControls != nullptr, buttons);
        EXPECT_EQ(m.accelerometerControls != nullptr, !buttons);

        // These four exist in both layouts, while the steering buttons below are null in the tilt
        // layout.
        for (UIButton* b : {m.gasButton, m.brakeButton, m.hornButton, m.nitroButton}) {
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->transform().isChildOf(layout->transform()));
            EXPECT_NE(b->getComponent<engine::Button>(), nullptr) << b->name() << " has the toolkit button";
            // Anything hit at the centre is enough here; the overlap check further down rules out
            // a neighbouring control.
            EXPECT_NE(f.ui.raycast(f.centreOf(b)), nullptr) << b->name() << " takes touches";
        }
        for (UIButton* b : {m.steerLeftButton, m.steerRightButton}) {
            EXPECT_EQ(b != nullptr, buttons);
            if (b) {
                EXPECT_NE(b->sceneObject().getComponentInChildren<ClickableRegion>(), nullptr);
            }
        }
        auto* nitro = m.nitroButton->sceneObject().getComponentInChildren<NitroReference>(true);
        ASSERT_NE(nitro, nullptr);
        ASSERT_NE(nitro->nitroProgressBarImage, nullptr);
        EXPECT_EQ(nitro->nitroProgressBarImage->type(), engine::ImageType::Filled);
        ASSERT_NE(nitro->endingEffect, nullptr);
        EXPECT_FALSE(nitro->endingEffect->isPlaying()) << "plays only when the burn runs low";

        // No two controls overlap: each takes its own touches.
        std::vector<UIButton*> all{m.gasButton, m.brakeButton, m.hornButton, m.nitroButton};
        if (buttons) {
            all.push_back(m.steerLeftButton);
            all.push_back(m.steerRightButton);
        }
        // Compares each pair once: 6 pairs for the 4 tilt buttons, 15 for the 6 of the buttons
        // layout.
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                const engine::UiRect a = all[i]->getComponent<engine::RectTransform>()->screenRect();
                const engine::UiRect b = all[j]->getComponent<engine::RectTransform>()->screenRect();
                // Two rectangles overlap when they do so on both axes. The comparisons are strict,
                // so buttons that merely share an edge pass.
                const bool overlap =
                    a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
                EXPECT_FALSE(overlap) << all[i]->name() << " and " << all[j]->name();
            }
        }
    }
}

TEST(ControlsLayoutsTest, TheNitroBarOfANewLayoutFollowsTheBurn) {
    InputFixture f(INPUT_TYPE::BUTTONS);
    f.frames(1);
    // Looks the bar up anew on each call, through the master's current nitro button, because a new
    // layout brings another button and another bar.
    const auto barOf = [&] {
        return f.master->nitroButton->sceneObject()
            .getComponentInChildren<NitroReference>(true)
            ->nitroProgressBarImage;
    };
    engine::Image* first = barOf();
    // Puts the race in the state of a nitro just fired. After 2 s of a 10 s burn it is still on,
    // so the bar is partly empty and the button cannot be pressed.
    f.race->nitroAvailable = false;
    f.race->nitroCdTimer = GameData::nitroCooldown;
    f.race->nitroOn = true;
    f.seconds(2.0f);
    EXPECT_LT(first->fillAmount(), 1.0f) << "the bar empties as the nitro burns";
    EXPECT_FALSE(f.master->nitroButton->getComponent<engine::Button>()->interactable());

    // The new type has to be set before ReinitButtons(), which builds the layout for the type it
    // finds in the settings.
    f.settings.setInputType(INPUT_TYPE::TILT);
    f.master->ReinitButtons();
    f.frames(1);
    engine::Image* second = barOf();
    ASSERT_NE(second, first) << "another layout, another bar";
    // Nothing is fired after the switch, so the second bar can know of the burn only from the
    // race's state.
    EXPECT_LT(second->fillAmount(), 1.0f) << "the new bar shows the burn too";
    EXPECT_FALSE(f.master->nitroButton->getComponent<engine::Button>()->interactable());
}

TEST(ControlsLayoutsTest, AButtonsTouchRegionIsFoundAgainWhenItChanges) {
    InputFixture f(INPUT_TYPE::BUTTONS);
    f.frames(1);
    UIButton* button = f.master->steerLeftButton;
    ASSERT_NE(button, nullptr);
    auto* region = button->sceneObject().getComponentInChildren<ClickableRegion>(true);
    ASSERT_NE(region, nullptr);
    // This first call gives the button a result it could hold on to; each change below has to make
    // such a remembered result invalid.
    const engine::RectTransform* first = button->clickableRegionRect();
    EXPECT_EQ(first, region->getComponent<engine::RectTransform>());

    // The region moves to another button: this one's is looked for again (none left).
    engine::SceneObject& regionObject = region->sceneObject();
    // Nothing is destroyed here: the old rectangle is still alive, so testing only that it exists
    // would wrongly return it. What has changed is that it no longer lies below this button.
    regionObject.transform().setParent(&f.master->steerRightButton->transform());
    EXPECT_EQ(button->clickableRegionRect(), nullptr);

    // A new region below the button is found.
    engine::SceneObject* fresh = f.runtime.createObject("Fresh", &button->transform());
    fresh->addComponent<engine::RectTransform>();
    fresh->addComponent<ClickableRegion>();
    EXPECT_EQ(button->clickableRegionRect(), fresh->getComponent<engine::RectTransform>());
    // Its marker goes, the object stays: no longer a region.
    f.runtime.destroy(fresh->getComponent<ClickableRegion>());
    // destroy() does not have to take effect at once, so a frame is run before looking. The
    // rectangle itself survives, and only the marker component is gone.
    f.frames(1);
    EXPECT_EQ(button->clickableRegionRect(), nullptr) << "a rectangle without its marker is not kept";
    fresh->addComponent<ClickableRegion>();
    EXPECT_EQ(button->clickableRegionRect(), fresh->getComponent<engine::RectTransform>());
    // No frame follows destroyImmediate(), so the very next lookup already has to find nothing.
    f.runtime.destroyImmediate(fresh);
    EXPECT_EQ(button->clickableRegionRect(), nullptr) << "a destroyed region is not kept";
}

TEST(ControlsLayoutsTest, AButtonsLookIsItsFirstLivingSelectable) {
    InputFixture f(INPUT_TYPE::BUTTONS);
    f.frames(1);
    UIButton* button = f.master->gasButton;
    ASSERT_NE(button, nullptr);
    engine::Selectable* first = button->getComponent<engine::Selectable>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(button->look(), first);
    // Two selectables now sit on one object, and the one added first keeps its role for as long as
    // it lives.
    auto* second = button->sceneObject().addComponent<engine::Button>();
    EXPECT_EQ(button->look(), first) << "a later one does not take its place";
    // With the first one gone the second takes over, and once both are gone look() returns null
    // and not an old pointer.
    f.runtime.destroy(first);
    f.frames(1);
    EXPECT_EQ(button->look(), second) << "a destroyed one is not kept";
    f.runtime.destroy(second);
    f.frames(1);
    EXPECT_EQ(button->look(), nullptr);
}

} // namespace
} // namespace velkora
