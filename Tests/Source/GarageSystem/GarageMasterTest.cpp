/*
 * Checks how the garage master turns selections into a visible car and a published composition,
 * and what it does with locked previews, stored favourites and duplicates of itself. A test sets
 * up data before the first frame, changes a selection directly, through a button or through the
 * menu, and then reads the master's fields, the models and cars.vehicleCreator. Where the result
 * is expected at once, no frame runs between the action and the check. Tests that touch
 * preferences declare their ScopedServices before the fixture, so that the services outlive it.
 */
#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/GarageSystem/Buttons/PaintButton.h"
#include "Source/GarageSystem/Buttons/WheelButton.h"
#include "Source/GarageSystem/GarageMerchant.h"
#include "Source/GarageSystem/GarageWheel.h"
#include "Source/GarageSystem/Panels/PaintPanel.h"
#include "Source/UI/Menu/UiMaster.h"
#include "Tests/Source/GarageSystem/GarageFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkora {
namespace {

using test::GarageFixture;

// Which car models are active, as indices.
std::vector<size_t> activeCars(const GarageMaster& m) {
    // Returns a list rather than one index, so that no model or two models shown at once also fail
    // the comparison.
    std::vector<size_t> out;
    for (size_t i = 0; i < m.garageCars.size(); ++i) {
        if (m.garageCars[i]->sceneObject().activeSelf()) {
            out.push_back(i);
        }
    }
    return out;
}

TEST(GarageMasterTest, BuildsEveryModelOnceAndShowsTheFirstComposition) {
    GarageFixture g;
    g.frame();
    GarageMaster& m = *g.master;
    // ASSERT rather than EXPECT, because the rest of the test makes no sense without the models.
    ASSERT_EQ(m.garageCars.size(), 3u);
    ASSERT_EQ(m.paintsObjects.size(), 3u);
    EXPECT_EQ(m.carsParent->name(), "CarsParent");
    EXPECT_EQ(m.paintsParent->name(), "PaintsParent");
    EXPECT_EQ(activeCars(m), std::vector<size_t>{0});
    GarageCar& car = *m.shownCar();
    EXPECT_EQ(car.getPaint(), g.cars.paintDataSlots[0].paintObject.garagePaintColor);
    EXPECT_TRUE(m.isCurrentCarUnlocked && m.isCurrentPaintUnlocked && m.isCurrentWheelPackUnlocked);
    // Car 0 stands at its default of 30 with a limit of 45; with no step bought yet, the next one
    // costs 500.
    EXPECT_EQ(m.speed, 30);
    EXPECT_EQ(m.speedLimitVal, 45);
    EXPECT_EQ(m.speedUpgradePrice, 500u);
    EXPECT_EQ(g.cars.vehicleCreator,
              VehicleCreatorModule(std::string(carTemplates()[0]), std::string(wheelTemplates()[0]),
                                   std::string(paintTemplates()[0].templateName), 30, 30, 30));

    // Browsing repaints the car and swaps its wheels; the composition follows.
    m.DoPaintSelect(2);
    m.DoWheelSelect(1);
    g.frame();
    EXPECT_EQ(car.getPaint(), g.cars.paintDataSlots[2].paintObject.garagePaintColor);
    // wheelsRR is indexed by wheel set: choosing set 1 turns its wheel on and that of set 0 off.
    EXPECT_TRUE(car.wheelsRR[1]->activeSelf());
    EXPECT_FALSE(car.wheelsRR[0]->activeSelf());
    EXPECT_FALSE(m.isCurrentPaintUnlocked);
    EXPECT_EQ(m.selectedPaintPrice, 500u);
    EXPECT_EQ(m.selectedWheelPrice, 1500u);
    // The composition takes the previewed paint and wheels although neither is owned yet.
    EXPECT_EQ(g.cars.vehicleCreator.paintResourceName, paintTemplates()[2].templateName);
    EXPECT_EQ(g.cars.vehicleCreator.wheelResourceName, wheelTemplates()[1]);
}

// The car list wraps both ways; a stored car beyond the list opens on the first (255: the last).
TEST(GarageMasterTest, CarSelectionWrapsInBothDirections) {
    // Each case stores a favourite, applies the menu steps and names the car expected. From 1, two
    // steps back go to 0 and then wrap to 2; from 0, back, back and on go 2, 1, 2.
    struct Case {
        int favorite;
        std::vector<int> steps;
        size_t shown;
    } cases[] = {
        {0, {-1}, 2}, {2, {+1}, 0}, {0, {+1, +1}, 2}, {1, {-1, -1}, 2},
        {200, {}, 0}, {255, {}, 2}, {3, {}, 0},       {0, {-1, -1, +1}, 2},
    };
    for (const Case& c : cases) {
        test::ScopedServices services;
        // Written before the fixture exists, so the master finds it however early it reads it.
        engine::Preferences::setInt(PreferenceKeys::FAVORITE_CAR, c.favorite);
        GarageFixture g;
        g.frame();
        UiMaster* menu = nullptr;
        {
            engine::Runtime::BuildScope scope(g.runtime);
            menu = g.runtime.createObject("Menu")->addComponent<UiMaster>();
        }
        for (int step : c.steps) {
            menu->switchCar(step); // the previous and next buttons
            g.frame();
        }
        EXPECT_EQ(g.master->carSelectionIndex, c.shown) << "favorite " << c.favorite;
        // The index and the visible model are checked apart, since one could be right while the
        // other lags behind.
        EXPECT_EQ(activeCars(*g.master), std::vector<size_t>{c.shown}) << "favorite " << c.favorite;
        EXPECT_EQ(g.cars.vehicleCreator.bodyResourceName, carTemplates()[c.shown]);
    }
}

TEST(GarageMasterTest, ShowingALockedCarDropsLockedPreviewsInTheSameFrame) {
    GarageFixture g;
    g.frame();
    GarageMaster& m = *g.master;
    m.DoPaintSelect(1);
    m.DoWheelSelect(2);
    g.frame();
    EXPECT_EQ(m.paintSelectionIndex, 1) << "an owned car may preview locked items";
    EXPECT_EQ(m.wheelsSelectionIndex, 2);

    // Until here car 0 is owned and keeps its locked previews; the single frame below must put
    // both back to index 0, the owned item.
    m.updateCarSelectionIndex(UiObject(+1)); // the locked Car1
    g.frame();
    EXPECT_FALSE(m.isCurrentCarUnlocked);
    EXPECT_EQ(m.paintSelectionIndex, 0);
    EXPECT_EQ(m.wheelsSelectionIndex, 0);
    // The locked car's composition is published all the same.
    EXPECT_EQ(g.cars.vehicleCreator.bodyResourceName, carTemplates()[1]);
    EXPECT_EQ(g.cars.vehicleCreator.paintResourceName, paintTemplates()[0].templateName);
}

TEST(GarageMasterTest, OpeningAPanelDropsALockedPaintPreview) {
    GarageFixture g;
    g.frame();
    g.master->DoPaintSelect(1);
    g.master->DoWheelSelect(1); // unlocked below: stays
    // Done before the frame, so that set 1 counts as owned when the panel opens, while paint 1 is
    // still locked.
    g.cars.wheelsDataSlots[1].wheelSpecs.isUnlocked = true;
    g.frame();
    {
        engine::Runtime::BuildScope scope(g.runtime);
        g.runtime.createObject("Paints")->addComponent<PaintPanel>(); // enabled: raises its onEnable
    }
    // No frame has run since the panel was built: enabling it drops the preview at once, and only
    // the locked one.
    EXPECT_EQ(g.master->paintSelectionIndex, 0);
    EXPECT_EQ(g.master->wheelsSelectionIndex, 1);
}

TEST(GarageMasterTest, PublishesTrackValuesWithinDefaultAndLimit) {
    // Car 0's speed runs from 30 to 45: 20 is raised to 30, 60 is cut to 45, and the two bounds
    // themselves pass unchanged.
    struct Case {
        uint16_t speed;
        uint16_t published;
    } cases[] = {{20, 30}, {30, 30}, {40, 40}, {45, 45}, {60, 45}};
    for (const Case& c : cases) {
        GarageFixture g;
        g.cars.carsDataSlots[0].carSpecs.speed = c.speed;
        g.frame();
        EXPECT_EQ(g.cars.vehicleCreator.speed, c.published) << c.speed;
        // The specifications handed out must be held to the same range as the published ones.
        EXPECT_EQ(g.master->getCurrentCarSpecs(0).speed, c.published) << c.speed;
    }
}

TEST(GarageMasterTest, SlotButtonClicksSelectThroughTheirEvents) {
    GarageFixture g;
    g.frame();
    PaintButton* paint = nullptr;
    WheelButton* wheel = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        paint = g.runtime.createObject("PaintSlot")->addComponent<PaintButton>();
        wheel = g.runtime.createObject("WheelSlot")->addComponent<WheelButton>();
    }
    paint->initializeButton(UiObject(uint8_t{2}));
    // Starts after the paint button is set up, so the error found below comes from the wheel
    // button.
    engine::LogCapture log; // the wheel button has no images
    wheel->initializeButton(UiObject(uint8_t{1}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Lock image is null"));
    auto& ui = g.runtime.system<engine::UiSystem>();
    EXPECT_TRUE(ui.sendClick(paint->sceneObject()));
    EXPECT_TRUE(ui.sendClick(wheel->sceneObject()));
    // The selections change during the click itself, with no frame in between.
    EXPECT_EQ(g.master->paintSelectionIndex, 2);
    EXPECT_EQ(g.master->wheelsSelectionIndex, 1);
}

TEST(GarageMasterTest, LeavingStoresTheShownCarAndWritesNoFile) {
    test::ScopedServices services;
    const auto prefs = services.folder() / "prefs.txt";
    // The file may already exist, so the test compares before and after instead of demanding that
    // it be absent.
    const bool prefsBefore = std::filesystem::exists(prefs);
    {
        GarageFixture g;
        g.profile.userCash = 10000;
        g.frame();
        g.master->DoUpgradePower();
        g.master->DoPaintSelect(1);
        g.frame();
        // The item's type says that a paint is wanted; which paint is decided by the selection,
        // here paint 1.
        g.master->garageMerchant->receiveBuyRequest({UiObject(PaintSpecifications{}), UiObject(800u)});
        EXPECT_EQ(g.profile.userCash, 10000 - 500 - 800);
        g.master->updateCarSelectionIndex(UiObject(+1)); // the locked Car1
        // Several frames, so that a save made some frames after the purchase would show up too.
        g.frame(3);
        EXPECT_FALSE(std::filesystem::exists(services.folder() / "CarsData.dat"));
        EXPECT_EQ(std::filesystem::exists(prefs), prefsBefore) << "the garage itself writes nothing";
        // Removes only the master; the rest of the scene lives on, and the composition must keep
        // the last shown car.
        g.runtime.destroyImmediate(&g.master->sceneObject());
        EXPECT_EQ(g.cars.vehicleCreator.bodyResourceName, carTemplates()[1]);
    }
    // Car 1 is stored although it is locked. The default of -1 is no valid index, so a missing
    // entry can't pass for a stored one.
    EXPECT_EQ(engine::Preferences::getInt(PreferenceKeys::FAVORITE_CAR, -1), 1);
    EXPECT_FALSE(std::filesystem::exists(services.folder() / "CarsData.dat"));
}

TEST(GarageMasterTest, ASecondGarageMasterRemovesItself) {
    GarageFixture g;
    g.frame();
    engine::SceneObject* second = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        second = g.runtime.createObject("Second");
        second->addComponent<GarageMaster>();
    }
    // Checked before any frame: the duplicate goes while it is being built, before it could start.
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_EQ(GarageMaster::instance.get(), g.master);
    // Gives a leftover duplicate the chance to build its models, which the count below would
    // reveal.
    g.frame();
    EXPECT_EQ(g.master->garageCars.size(), 3u) << "only one set of models";
}

} // namespace
} // namespace velkora
