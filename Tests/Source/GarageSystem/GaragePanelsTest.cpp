/*
 * Builds garage panels by hand on a GarageFixture, runs some frames and compares what the panels
 * show with the fixture's data. The tests create objects with add() inside a BuildScope and wire
 * the panel's public fields before the first frame. They then change the selection through
 * g.master or the stock through g.cars and step frames, because the panels pick such changes up
 * while the runtime runs. The drop-down test differs: it calls the toggle methods and reads the
 * result with no frame between. Panels that spawn slots also need a template registered under the
 * name held in a UiDataContainer.
 */
#include "Engine/Localization/Localization.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/GarageSystem/Buttons/PaintButton.h"
#include "Source/GarageSystem/Buttons/UpgradeButton.h"
#include "Source/GarageSystem/Panels/ControlPanel.h"
#include "Source/GarageSystem/Panels/LockIcons.h"
#include "Source/GarageSystem/Panels/PaintPanel.h"
#include "Source/GarageSystem/Panels/SpecsBarPanel.h"
#include "Source/GarageSystem/Panels/ToggleGarageDropPanel.h"
#include "Source/GarageSystem/Panels/UpgradePanelNew.h"
#include "Source/GarageSystem/Panels/UpgradesPanel.h"
#include "Source/UI/Behaviours/ToggleSpriteSwap.h"
#include "Tests/Source/GarageSystem/GarageFixture.h"

#include <gtest/gtest.h>

namespace velkora {
namespace {

using engine::SceneObject;
using test::GarageFixture;

// Passing no parent creates the object with a null parent transform, which the tests do for the
// panel itself. The result is the component, so a caller that wants a second component on the same
// object goes through its sceneObject().
template <class T> T* add(engine::Runtime& r, const char* name, SceneObject* parent = nullptr) {
    return r.createObject(name, parent ? &parent->transform() : nullptr)->addComponent<T>();
}

struct ControlPanelScene {
    GarageFixture g;
    ControlPanel* panel = nullptr;

    // Play and buy sit under the navigation panel and the price under the buy button, while the
    // arrows hang on the root, so they stay independent of the navigation panel. All fields are
    // filled before the constructor returns, and so before a test runs its first frame.
    ControlPanelScene() {
        engine::Runtime::BuildScope scope(g.runtime);
        engine::Runtime& r = g.runtime;
        panel = add<ControlPanel>(r, "Control");
        SceneObject* root = &panel->sceneObject();
        panel->navigationPanel = r.createObject("Navigation", &root->transform());
        panel->unlockPanel = r.createObject("Unlock", &root->transform());
        panel->playButton = add<engine::Button>(r, "Play", panel->navigationPanel);
        panel->playButtonImage = panel->playButton->sceneObject().addComponent<engine::Image>();
        panel->buyButton = add<engine::Button>(r, "Buy", panel->navigationPanel);
        panel->txtUnlockPrice = add<engine::Text>(r, "Price", &panel->buyButton->sceneObject());
        panel->prevCarButton = add<engine::Button>(r, "Prev", root);
        panel->prevCarButtonImage = panel->prevCarButton->sceneObject().addComponent<engine::Image>();
        panel->nextCarButton = add<engine::Button>(r, "Next", root);
        panel->nextCarButtonImage = panel->nextCarButton->sceneObject().addComponent<engine::Image>();
    }
    // Reads the object's own flag and not its parents'. For a locked car the play and buy buttons
    // must therefore be off themselves, even though the navigation panel around them is off too.
    bool shown(engine::Component* c) const { return c->sceneObject().activeSelf(); }
};

TEST(GaragePanelsTest, ControlPanelOffersWhatTheShownCompositionAllows) {
    struct Case {
        const char* what;
        int car;
        uint8_t paint, wheel;
        // The first car has no previous arrow and car 2, the last one, has no next arrow. The
        // price is expected to be empty whenever the buy button is hidden.
        bool play, buy, navigation, unlock, prev, next;
        const char* price;
    } cases[] = {
        {"owned car, owned items", 0, 0, 0, true, false, true, false, false, true, ""},
        {"owned car, locked paint", 0, 1, 0, false, true, true, false, false, true, "800"},
        {"owned car, locked wheels", 0, 0, 1, false, true, true, false, false, true, "1500"},
        {"locked car", 1, 0, 0, false, false, false, true, true, true, ""},
        {"last car", 2, 0, 0, false, false, false, true, true, false, ""},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the selection and the button states of one row from
        // leaking into the next.
        ControlPanelScene s;
        s.g.frame();
        // The frame before this lets the garage start, so that the selections land on a running
        // garage. The car index travels inside a UiObject, which holds the exact type it is given:
        // c.car is an int and the held value is one too.
        s.g.master->updateCarSelectionIndex(UiObject(c.car));
        s.g.master->DoPaintSelect(c.paint);
        s.g.master->DoWheelSelect(c.wheel);
        s.g.frame(2);
        ControlPanel& p = *s.panel;
        EXPECT_EQ(s.shown(p.playButton), c.play) << c.what;
        EXPECT_EQ(s.shown(p.buyButton), c.buy) << c.what;
        EXPECT_EQ(p.navigationPanel->activeSelf(), c.navigation) << c.what;
        EXPECT_EQ(p.unlockPanel->activeSelf(), c.unlock) << c.what;
        EXPECT_EQ(s.shown(p.prevCarButton), c.prev) << c.what;
        EXPECT_EQ(s.shown(p.nextCarButton), c.next) << c.what;
        EXPECT_EQ(p.txtUnlockPrice->text(), c.price) << c.what;
        if (c.play) {
            EXPECT_EQ(p.playButtonImage->colour(), p.availableColor);
            EXPECT_TRUE(p.playButton->interactable());
        }
    }
}

// With an owned paint priced 500 and a locked wheel set priced 1500, the buy button sells the
// wheel set and shows its price.
TEST(GaragePanelsTest, ControlPanelPricesTheLockedItemOnly) {
    ControlPanelScene s;
    // With 500 for the paint and 1500 for the wheels, a panel that added up both would show 2000
    // and one that looked at the paint first would show 500, so the expected text rules out both
    // mistakes.
    s.g.cars.paintDataSlots[2].paintSpecs.isUnlocked = true; // 500, owned
    s.g.frame();
    s.g.master->DoPaintSelect(2);
    s.g.master->DoWheelSelect(1);
    s.g.frame(2);
    EXPECT_EQ(s.panel->txtUnlockPrice->text(), "1500");
}

TEST(GaragePanelsTest, UpgradePanelShowsPricesPointsAndMax) {
    GarageFixture g;
    // The three specs cover three states: speed at its limit, handling closer to its limit than a
    // full step, and braking left at the fixture's value for an ordinary first step.
    g.cars.carsDataSlots[0].carSpecs.speed = 45;    // the limit
    g.cars.carsDataSlots[0].carSpecs.handling = 48; // 2 short of 50
    UpgradePanelNew* panel = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        panel = add<UpgradePanelNew>(g.runtime, "Upgrades");
        SceneObject* o = &panel->sceneObject();
        panel->txtSpeedUpgradePrice = add<engine::Text>(g.runtime, "SP", o);
        panel->txtHandlingUpgradePrice = add<engine::Text>(g.runtime, "HP", o);
        panel->txtBrakingUpgradePrice = add<engine::Text>(g.runtime, "BP", o);
        panel->txtSpeedIncrement = add<engine::Text>(g.runtime, "SI", o);
        panel->txtHandlingIncrement = add<engine::Text>(g.runtime, "HI", o);
        panel->txtBrakingIncrement = add<engine::Text>(g.runtime, "BI", o);
        panel->btnSpeedUpgrade = add<engine::Button>(g.runtime, "SB", o);
        panel->btnHandlingUpgrade = add<engine::Button>(g.runtime, "HB", o);
        panel->btnBrakingUpgrade = add<engine::Button>(g.runtime, "BB", o);
    }
    g.frame(2);
    // Compared through the localization key and not a literal word, so the check does not depend
    // on the language in use.
    EXPECT_EQ(panel->txtSpeedUpgradePrice->text(), engine::Localization::get("MAINMENU/MAX"));
    EXPECT_FALSE(panel->btnSpeedUpgrade->interactable());
    EXPECT_EQ(panel->txtSpeedIncrement->text(), "0");
    // The division is a whole-number one: 18 / 5 gives 3, plus 1 is step 4, and four times the 500
    // of a first step makes 2000.
    EXPECT_EQ(panel->txtHandlingUpgradePrice->text(), "2000"); // (48 - 30) / 5 + 1: the 4th step
    // A full step is 5, but only 2 points are left up to 50, so the last step shrinks to fit. It
    // is still for sale, hence the button stays interactable.
    EXPECT_EQ(panel->txtHandlingIncrement->text(), "2");
    EXPECT_TRUE(panel->btnHandlingUpgrade->interactable());
    EXPECT_EQ(panel->txtBrakingUpgradePrice->text(), "500");
    EXPECT_EQ(panel->txtBrakingIncrement->text(), "5");
}

TEST(GaragePanelsTest, SpecBarsShowTheShownCarAndItsTopSpeed) {
    GarageFixture g;
    g.cars.carsDataSlots[0].carData.speedLimitVal = 150;
    SpecsBarPanel* bars = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        bars = add<SpecsBarPanel>(g.runtime, "Specs");
        SceneObject* o = &bars->sceneObject();
        bars->speedBarParent = add<engine::RectTransform>(g.runtime, "SpeedBar", o);
        bars->speedFillSlider = add<engine::Slider>(g.runtime, "SpeedFill", o);
        bars->speedMarkerSlider = add<engine::Slider>(g.runtime, "SpeedMark", o);
        bars->speedBarValueText = add<engine::Text>(g.runtime, "SpeedValue", o);
        bars->txtMaxSpeed = add<engine::Text>(g.runtime, "MaxSpeed", o);
    }
    g.frame();
    // Ruling out 0.3 here gives the later check its meaning: the right value can then only have
    // come from a refresh during the following frames.
    EXPECT_NE(bars->speedFillSlider->value(), 0.3f) << "the first frame reads a garage not yet started";
    g.frame(40); // past the first half second
    EXPECT_FLOAT_EQ(bars->speedFillSlider->value(), 0.3f);
    // A speed of 30 fills 0.3 of the bar, which puts its end at 100. The limit of 150 would be 1.5
    // and is held at 1.
    EXPECT_FLOAT_EQ(bars->speedMarkerSlider->value(), 1.0f) << "150 is past the bar's end";
    EXPECT_EQ(bars->speedBarValueText->text(), "30");
    EXPECT_EQ(bars->txtMaxSpeed->text(), "330");
}

// Spawned paint slots: one per paint in its colour with a lock while locked; a report every
// 30th frame.
TEST(GaragePanelsTest, PaintPanelSpawnsItsSlotsAndReportsEvery30thFrame) {
    GarageFixture g;
    UiDataContainer ui;
    ui.paintSlotButton = "TestPaintSlot";
    ui.initializeContainer();
    // The container carries only the template's name, and the runtime finds this builder by that
    // name, so the two strings have to match. Both are in place before the first frame, in which
    // the panel spawns its slots.
    g.runtime.registerTemplate("TestPaintSlot", [](engine::Runtime& r) {
        SceneObject* o = r.createObject("TestPaintSlot");
        o->addComponent<engine::RectTransform>();
        o->addComponent<engine::Button>();
        auto* b = o->addComponent<PaintButton>();
        b->paintImage = o->addComponent<engine::Image>();
        b->lockImage = r.createObject("Lock", &o->transform());
        return o;
    });
    PaintPanel* panel = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        panel = add<PaintPanel>(g.runtime, "Paints");
        panel->useSpawnButtons = panel->useUpdateLockedButton = true;
    }
    int reports = 0;
    PaintPanel::onActive.add(&reports, 1, [&reports](const UiObject& v) {
        // A report with another panel type adds 100 instead of 1, so the single count checks both
        // how many reports came and that each was for the paint panel.
        reports += std::any_cast<PANEL_TYPE>(v) == PANEL_TYPE::PAINT ? 1 : 100;
    });
    g.frame();
    ASSERT_EQ(panel->paintButtons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->paintButtons[i]->name(), "PaintSlotButton" + std::to_string(i));
        EXPECT_EQ(panel->paintButtons[i]->paintImage->colour(),
                  g.cars.paintDataSlots[i].paintObject.garagePaintColor);
        // Only paint 0 is owned in the fixture, so the other two slots start with their lock
        // showing.
        EXPECT_EQ(panel->paintButtons[i]->lockImage->activeSelf(), i != 0);
    }
    // One frame has run already, so these 28 end at frame 29, the last one without a report.
    g.frame(28);
    EXPECT_EQ(reports, 0);
    g.frame();
    EXPECT_EQ(reports, 1) << "the 30th frame";
    // The data is changed behind the panel's back. Ten more frames have to be enough for it to
    // notice and drop the lock, without any selection or click.
    g.cars.paintDataSlots[1].paintSpecs.isUnlocked = true;
    g.frame(10);
    EXPECT_FALSE(panel->paintButtons[1]->lockImage->activeSelf());
    // Paint 2 is still locked at this point: a click on a locked slot selects it all the same, and
    // buying is a separate step.
    g.runtime.system<engine::UiSystem>().sendClick(panel->paintButtons[2]->sceneObject());
    EXPECT_EQ(g.master->paintSelectionIndex, 2);
    // onActive is static and outlives this test, while the handler refers to the local count.
    // Removal takes the same pair, &reports and 1, that was used to add it.
    PaintPanel::onActive.remove(&reports, 1);
}

TEST(GaragePanelsTest, LockIconsFollowTheirSlot) {
    GarageFixture g;
    UpdatePaintLockIcon* paint = nullptr;
    UpdateWheelLockIcon* wheel = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        paint = add<UpdatePaintLockIcon>(g.runtime, "PaintLock");
        // The image is added after the icon component and lockIcon is never assigned here, so the
        // component has to find the image on its own object, and later than its own creation.
        paint->sceneObject().addComponent<engine::Image>();
        paint->paintIndex = 1;
        wheel = add<UpdateWheelLockIcon>(g.runtime, "WheelLock");
        wheel->sceneObject().addComponent<engine::Image>();
        wheel->wheelIndex = 0;
    }
    g.frame();
    EXPECT_TRUE(paint->lockIcon->enabled());
    EXPECT_FALSE(wheel->lockIcon->enabled());
    g.cars.paintDataSlots[1].paintSpecs.isUnlocked = true;
    // A single frame is enough here, unlike the slots of the paint panel, which get ten. The icon
    // is switched through the image's enabled flag, not by hiding the object.
    g.frame();
    EXPECT_FALSE(paint->lockIcon->enabled());
}

} // namespace
} // namespace velkora

namespace velkora {
namespace {

TEST(GaragePanelsTest, DropDownsOpenOneAtATimeWithTheirToggleSprites) {
    GarageFixture g;
    ToggleGarageDropPanel* drops = nullptr;
    const engine::Sprite normal{"normal", nullptr, {}, glm::vec4(0.0f)};
    const engine::Sprite pressed{"pressed", nullptr, {}, glm::vec4(0.0f)};
    {
        engine::Runtime::BuildScope scope(g.runtime);
        drops = add<ToggleGarageDropPanel>(g.runtime, "Drops");
        SceneObject* o = &drops->sceneObject();
        // The normal sprite goes on the image and the pressed one on the button, and the swap
        // component is added last, when both are there. Its target is not set here, yet state()
        // reads the sprite through it.
        const auto toggle = [&](const char* name) {
            SceneObject* t = g.runtime.createObject(name, &o->transform());
            t->addComponent<engine::Image>()->setSprite(normal);
            t->addComponent<engine::Button>()->setPressedSprite(pressed);
            return t->addComponent<ToggleSpriteSwap>();
        };
        drops->togglePaint = toggle("PaintToggle");
        drops->toggleWheel = toggle("WheelsToggle");
        drops->toggleUpgrade = toggle("UpgradesToggle");
        drops->paint = g.runtime.createObject("PaintDrop", &o->transform());
        drops->wheel = g.runtime.createObject("WheelsDrop", &o->transform());
        drops->upgrades = g.runtime.createObject("UpgradesDrop", &o->transform());
        // All three start closed, which matches the normal sprite that their toggles start with.
        for (SceneObject* d : {drops->paint, drops->wheel, drops->upgrades}) {
            d->setActive(false);
        }
    }
    g.frame();
    // Gives one letter per drop-down in the order paint, wheels, upgrades: "O" for open with the
    // pressed sprite, "-" for closed with the normal one. After the paint toggle alone the text is
    // "O--".
    const auto state = [&] {
        std::string s;
        for (auto [panel, toggle] :
             {std::pair{drops->paint, drops->togglePaint}, std::pair{drops->wheel, drops->toggleWheel},
              std::pair{drops->upgrades, drops->toggleUpgrade}}) {
            const bool open = panel->activeSelf();
            const bool lit = toggle->target->sprite()->name == "pressed";
            s += open == lit ? (open ? "O" : "-") : "?"; // "?": the sprite disagrees with the panel
        }
        return s;
    };
    // No frame runs between the calls and the checks, so a toggle has to change the panels and the
    // sprites, including those of the one it closes, before it returns.
    drops->TogglePaint();
    EXPECT_EQ(state(), "O--");
    drops->ToggleWheels();
    EXPECT_EQ(state(), "-O-") << "opening the wheels closes the paint";
    drops->ToggleUpgrades();
    EXPECT_EQ(state(), "--O");
    drops->ToggleUpgrades();
    EXPECT_EQ(state(), "---") << "pressing the open one again closes it";
}

TEST(GaragePanelsTest, UpgradesPanelSpawnsThreeTracksAndMarksTheFullOne) {
    GarageFixture g;
    g.cars.carsDataSlots[0].carSpecs.braking = 50; // the limit
    UiDataContainer ui;
    ui.upgradeButton = "TestUpgradeSlot";
    ui.initializeContainer();
    g.runtime.registerTemplate("TestUpgradeSlot", [](engine::Runtime& r) {
        SceneObject* o = r.createObject("TestUpgradeSlot");
        o->addComponent<engine::Button>();
        auto* b = o->addComponent<UpgradeButton>();
        b->mainImage = o->addComponent<engine::Image>();
        // Main and overlay share one image, since the test looks only at the price and at the
        // separate "Full" image.
        b->overlayImage = b->mainImage;
        b->upgradeFullImage = add<engine::Image>(r, "Full", o);
        b->upgradePrice = add<engine::Text>(r, "Price", o);
        return o;
    });
    UpgradesPanel* panel = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        panel = add<UpgradesPanel>(g.runtime, "Upgrades");
    }
    g.frame(11);
    ASSERT_EQ(panel->upgradesButtons.size(), 3u);
    EXPECT_EQ(panel->speedPriceText->text(), "500");
    EXPECT_FALSE(panel->speedUpgradeButton->getComponent<UpgradeButton>()
                     ->upgradeFullImage->sceneObject()
                     .activeSelf());
    // Braking stands at its limit and shows the full mark, while speed, with a first step still
    // for sale at 500, does not.
    EXPECT_TRUE(panel->brakingUpgradeButton->getComponent<UpgradeButton>()
                    ->upgradeFullImage->sceneObject()
                    .activeSelf());
    // Exactly the price of the first step, so the purchase goes through with nothing to spare and
    // handling rises by one step of 5, from 30 to 35.
    g.profile.userCash = 500;
    g.runtime.system<engine::UiSystem>().sendClick(panel->handlingUpgradeButton->sceneObject());
    EXPECT_EQ(g.cars.carsDataSlots[0].carSpecs.handling, 35) << "the handling button buys a handling step";
}

} // namespace
} // namespace velkora
