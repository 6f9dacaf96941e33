/*
 * Checks what garage purchases and upgrades charge, unlock, report and sound like, and what
 * happens when money is short or a request is malformed. Requests reach the merchant directly,
 * through the master, or through a buy button clicked by way of the UI system. A direct request
 * holds an item, whose type names the kind of goods, followed by its price; the item currently
 * selected is the one bought. When the price can't be paid, onPurchaseFailed is raised, and
 * PopUpSpy records it. Money is set on the profile before the first frame, and useTestClips()
 * comes before any comparison of sounds.
 */
#include "Source/GarageSystem/GarageMerchant.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/Text.h"
#include "Source/GarageSystem/Buttons/BuyButton.h"
#include "Source/GarageSystem/Buttons/BuyCarButton.h"
#include "Source/GarageSystem/Panels/PaintPanel.h"
#include "Tests/Source/GarageSystem/GarageFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace velkora {
namespace {

using test::GarageFixture;

// Records the need-more pop-up's arguments.
struct PopUpSpy {
    // Cash and diamonds as the full price, not the shortfall: a step for 500 with 499 in hand is
    // recorded as {500, 0}.
    std::vector<std::pair<int, int>> calls;
    void spawn(int cash, int dia) { calls.emplace_back(cash, dia); }
    // The event is static and outlives the spy, so the destructor must remove the listener.
    // Otherwise the event would keep a pointer to a dead object, and the test without a pop-up
    // would still find a listener.
    PopUpSpy() { GarageMerchant::onPurchaseFailed.add(this, &PopUpSpy::spawn); }
    ~PopUpSpy() { GarageMerchant::onPurchaseFailed.remove(this, &PopUpSpy::spawn); }
};

// The price ladder: each step costs 500 more than the one before, a step adds 5 points and never
// passes the limit; a full track is refused without a charge.
TEST(GarageMerchantTest, UpgradeStepsClimbThePriceLadderToTheLimit) {
    // The price follows from the whole steps of 5 above the default of 100: price = 500 * (steps +
    // 1). So 125 has five steps behind it and costs 3000; 127 still counts as five and costs the
    // same; 103 counts as none and costs 500.
    struct Case {
        uint16_t current;
        uint32_t price; // of the next step
        uint16_t after; // value after it
        // The smaller of 5 and the distance to the limit: from 127 to 130 only 3 points are left,
        // at the full price.
        uint16_t increment;
    } ladder[] = {{100, 500, 105, 5},  {105, 1000, 110, 5}, {110, 1500, 115, 5}, {115, 2000, 120, 5},
                  {120, 2500, 125, 5}, {125, 3000, 130, 5}, {127, 3000, 130, 3}, {103, 500, 108, 5}};
    for (const Case& c : ladder) {
        GarageFixture g;
        CarDataSlot& slot = g.cars.carsDataSlots[0];
        // A range of 30 points gives six steps, more than the three that car 0 has by default. It
        // is set before the first frame, so the master starts from it.
        slot.carData.speedDefaultVal = 100;
        slot.carData.speedLimitVal = 130;
        slot.carSpecs.speed = c.current;
        g.profile.userCash = 10000;
        g.frame();
        g.useTestClips();
        EXPECT_EQ(g.master->speedUpgradePrice, c.price) << c.current;
        EXPECT_EQ(g.master->GetUpgradeIncrementValue(UPGRADE_TYPE::SPEED), c.increment) << c.current;
        g.master->receiveUpgradeRequest(UiObject(UPGRADE_TYPE::SPEED));
        // The slot itself changes during the request, with no frame needed.
        EXPECT_EQ(slot.carSpecs.speed, c.after) << c.current;
        // Cash is signed and prices are unsigned, so the result is cast to keep the comparison
        // between like types.
        EXPECT_EQ(g.profile.userCash, int(10000 - c.price)) << c.current;
        EXPECT_EQ(g.events(), std::vector<std::string>{"garagebuy:upgrade:speed"});
        EXPECT_EQ(g.sound(), "upgrade");
    }

    // At the limit: refused with its warning, nothing charged, no sound; the price shown is the
    // next rung.
    const std::pair<UPGRADE_TYPE, const char*> full[] = {
        {UPGRADE_TYPE::SPEED, "Speed upgrade has reached its limitations."},
        {UPGRADE_TYPE::HANDLING, "Handling upgrade has reached its limitations."},
        {UPGRADE_TYPE::BRAKING, "Braking upgrade has reached its limitations."}};
    GarageFixture g;
    CarSpecifications& specs = g.cars.carsDataSlots[0].carSpecs;
    const PermanentCarData& data = g.cars.carsDataSlots[0].carData;
    // All three tracks stand at their limits, and the last value keeps the car owned, as the
    // upgrades are tried on the shown car.
    specs = {data.speedLimitVal, data.handlingLimitVal, data.brakingLimitVal, true};
    g.profile.userCash = 10000;
    g.frame();
    g.useTestClips();
    // 15 points above the default are three steps, so the rung shown is 500 * 4, although it can
    // no longer be bought.
    EXPECT_EQ(g.master->speedUpgradePrice, 2000u) << "30 to 45: three steps bought";
    EXPECT_TRUE(g.master->isCurrentSpeedUpgradeFull);
    for (auto [type, warning] : full) {
        // A fresh capture for each track, so that a warning from one can't satisfy the check of
        // another.
        engine::LogCapture log;
        g.master->upgradeStats(type);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, warning));
    }
    // Checked after all three attempts, so a charge by any one of them would show.
    EXPECT_EQ(g.profile.userCash, 10000);
    EXPECT_TRUE(g.events().empty());
    EXPECT_EQ(g.sound(), "");
}

TEST(GarageMerchantTest, EachTrackUpgradesItsOwnValueWithItsOwnEvent) {
    GarageFixture g;
    // Exactly three first steps at 500. This only works if every track climbs its own ladder: on a
    // shared one the second step would already cost 1000.
    g.profile.userCash = 1500;
    g.frame();
    g.master->DoUpgradePower();
    g.master->DoUpgradeHandling();
    g.master->DoUpgradeBraking();
    // All three values rise from 30 to 35 in the slot before another frame has run.
    EXPECT_EQ(g.cars.carsDataSlots[0].carSpecs, (CarSpecifications{35, 35, 35, true}));
    EXPECT_EQ(g.events(), (std::vector<std::string>{"garagebuy:upgrade:speed", "garagebuy:upgrade:handling",
                                                    "garagebuy:upgrade:brakes"}));
    EXPECT_EQ(g.profile.userCash, 0);
    g.frame();
    // At 35 one step is bought, so the next costs 1000. The master's price field is refreshed by
    // the frame, not by the purchase.
    EXPECT_EQ(g.master->speedUpgradePrice, 1000u) << "the model picks the new value up next frame";
}

TEST(GarageMerchantTest, AnUpgradeThatCantBePaidShowsThePopUpAndClicks) {
    GarageFixture g;
    // One short of the first step's 500.
    g.profile.userCash = 499;
    g.frame();
    g.useTestClips();
    // Listens before the request is made; with no listener the failure would end in a log warning
    // instead.
    PopUpSpy popUp;
    g.master->DoUpgradePower();
    EXPECT_EQ(popUp.calls, (std::vector<std::pair<int, int>>{{500, 0}}));
    EXPECT_EQ(g.profile.userCash, 499);
    EXPECT_EQ(g.cars.carsDataSlots[0].carSpecs.speed, 30);
    EXPECT_EQ(g.sound(), "click");
    EXPECT_TRUE(g.events().empty());
}

// Every purchase path: what is paid, what is unlocked, what is sent, what is heard.
TEST(GarageMerchantTest, PurchasesPayAndUnlockOrShowWhatIsMissing) {
    enum Kind { PAINT, WHEEL, CAR };
    // The prices here go into the request and are not those of the catalogue: the free case buys
    // paint 1 for 0 although its slot says 800, and car 1 asks for 3 diamonds although its slot
    // asks for none. What is charged is therefore what the request says.
    struct Case {
        const char* what;
        Kind kind;
        uint8_t index;
        uint32_t cash, dia; // prices
        int heldCash, heldDia;
        bool bought;
    } cases[] = {
        {"paint", PAINT, 1, 800, 0, 1000, 0, true},
        {"paint exactly paid", PAINT, 2, 500, 0, 500, 0, true},
        {"paint short of cash", PAINT, 1, 800, 0, 799, 50, false},
        {"wheel set", WHEEL, 2, 3000, 0, 3000, 0, true},
        {"car for cash and diamonds", CAR, 2, 2000, 10, 2000, 10, true},
        {"car short of diamonds", CAR, 2, 2000, 10, 5000, 5, false},
        {"car short of both", CAR, 1, 3500, 3, 250, 2, false},
        {"free item", PAINT, 1, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        GarageFixture g;
        g.profile.userCash = c.heldCash;
        g.profile.userDiamonds = c.heldDia;
        int prompts = 0;
        g.frame();
        // Counts how often the rating prompt is asked for: once after a purchase, not at all after
        // a refusal.
        g.master->openRatingPanelIfPossible = [&prompts] { ++prompts; };
        g.useTestClips();
        PopUpSpy popUp;
        UiObject item;
        // Points into the catalogue, so it shows whether the slot itself was unlocked. The slot
        // lists must not grow while it is in use.
        bool* unlocked = nullptr;
        std::string event;
        if (c.kind == PAINT) {
            // Chooses the slot to be unlocked; the empty specifications below only tell the
            // merchant that it is a paint.
            g.master->DoPaintSelect(c.index);
            item = PaintSpecifications{};
            unlocked = &g.cars.paintDataSlots[c.index].paintSpecs.isUnlocked;
            event = "garagebuy:paint:Paint" + std::to_string(c.index);
        } else if (c.kind == WHEEL) {
            g.master->DoWheelSelect(c.index);
            item = WheelSpecifications{};
            unlocked = &g.cars.wheelsDataSlots[c.index].wheelSpecs.isUnlocked;
            event = "garagebuy:wheel:Wheel" + std::to_string(c.index);
        } else {
            // The fixture opens on car 0, so this value leads to the car with the same index. The
            // request follows without a frame, so the merchant must go by the new selection at
            // once.
            g.master->updateCarSelectionIndex(UiObject(int(c.index)));
            // A car is requested with its whole data slot, where paints and wheels send only their
            // specifications.
            item = g.cars.carsDataSlots[c.index];
            unlocked = &g.cars.carsDataSlots[c.index].carSpecs.isUnlocked;
            event = "garagebuy:car:Car" + std::to_string(c.index);
        }
        // Item first, then cash; only a car adds a third entry, the diamonds.
        UiObjects request{item, UiObject(c.cash)};
        if (c.kind == CAR) {
            request.push_back(UiObject(c.dia));
        }
        g.master->garageMerchant->receiveBuyRequest(request);

        EXPECT_EQ(*unlocked, c.bought) << c.what;
        // Payment is all or nothing: the car short of diamonds leaves the 5000 cash untouched,
        // though it would cover the 2000 asked. Diamonds don't stand in for cash either: 799 cash
        // and 50 diamonds don't buy a paint for 800.
        EXPECT_EQ(g.profile.userCash, c.bought ? c.heldCash - int(c.cash) : c.heldCash) << c.what;
        EXPECT_EQ(g.profile.userDiamonds, c.bought ? c.heldDia - int(c.dia) : c.heldDia) << c.what;
        EXPECT_EQ(g.events(), c.bought ? std::vector<std::string>{event} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(popUp.calls.size(), c.bought ? 0u : 1u) << c.what;
        // EXPECT doesn't stop the test, so the list is checked again before its first entry is
        // read.
        if (!c.bought && !popUp.calls.empty()) {
            EXPECT_EQ(popUp.calls[0], std::make_pair(int(c.cash), int(c.dia))) << c.what;
        }
        EXPECT_EQ(g.sound(), c.bought ? "purchase" : "click") << c.what;
        EXPECT_EQ(prompts, c.bought ? 1 : 0) << c.what;
        // Emptied after success and refusal alike, so nothing of one request is left for the next.
        EXPECT_TRUE(g.master->garageMerchant->buyRequestData.empty());
    }
}

TEST(GarageMerchantTest, WithoutAPopUpAFailedPurchaseIsLogged) {
    GarageFixture g;
    g.frame();
    engine::LogCapture log;
    // The profile holds no cash and no PopUpSpy exists here, so the request for 800 fails with
    // nobody listening.
    g.master->garageMerchant->receiveBuyRequest({UiObject(PaintSpecifications{}), UiObject(800u)});
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No listeners found for event 'onPurchaseFailed'"));
}

TEST(GarageMerchantTest, RequestsWithoutItemAndPriceBuyNothing) {
    GarageFixture g;
    g.frame();
    // A locked paint is selected, so there is something that a bad request could wrongly unlock.
    g.master->DoPaintSelect(1);
    // Nothing at all, an item without a price, and a price given as text: "800" is not converted
    // to a number.
    const UiObjects bad[] = {
        {}, {UiObject(PaintSpecifications{})}, {UiObject(PaintSpecifications{}), UiObject("800")}};
    for (const UiObjects& request : bad) {
        engine::LogCapture log;
        g.master->garageMerchant->receiveBuyRequest(request);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "nothing bought"));
    }
    EXPECT_FALSE(g.cars.paintDataSlots[1].paintSpecs.isUnlocked);
    EXPECT_TRUE(g.events().empty());
}

// The buy button learns from the paint panel that it sells a paint; the click sells the paint
// selected at that moment, at that paint's price.
TEST(GarageMerchantTest, TheBuyButtonSellsThePaintSelectedAtTheClick) {
    GarageFixture g;
    g.profile.userCash = 1000;
    BuyButton* buy = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        buy = g.runtime.createObject("Buy")->addComponent<BuyButton>();
    }
    g.frame();
    g.master->DoPaintSelect(2); // 500
    g.frame();
    // Raised by hand; the scene has no paint panel, and the button listens to the static event.
    PaintPanel::onActive.raise(UiObject(PANEL_TYPE::PAINT));
    EXPECT_EQ(buy->purchaseType, PURCHASE_TYPE::PAINT);
    // The button has noted the price of paint 2, which is out of date once the selection changes
    // below.
    EXPECT_EQ(buy->purchasePrice, 500u);
    g.master->DoPaintSelect(1); // 800, chosen after the report
    g.runtime.system<engine::UiSystem>().sendClick(buy->sceneObject());
    EXPECT_TRUE(g.cars.paintDataSlots[1].paintSpecs.isUnlocked);
    EXPECT_FALSE(g.cars.paintDataSlots[2].paintSpecs.isUnlocked);
    // 1000 less the 800 of paint 1. Charging the price noted earlier would have left 500.
    EXPECT_EQ(g.profile.userCash, 200);
    EXPECT_EQ(g.events(), std::vector<std::string>{"garagebuy:paint:Paint1"});
}

// The paint panel reported last, but the paint shown is owned and the wheel set shown is locked:
// the click buys the wheel set, never the owned paint again.
TEST(GarageMerchantTest, TheBuyButtonNeverSellsAnOwnedItem) {
    GarageFixture g;
    g.profile.userCash = 5000;
    // Paint 2 is owned from the start, so selecting it leaves the button no paint to sell.
    g.cars.paintDataSlots[2].paintSpecs.isUnlocked = true;
    BuyButton* buy = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        buy = g.runtime.createObject("Buy")->addComponent<BuyButton>();
    }
    g.frame();
    g.master->DoPaintSelect(2);
    PaintPanel::onActive.raise(UiObject(PANEL_TYPE::PAINT));
    g.master->DoWheelSelect(1); // 1500, locked
    auto& ui = g.runtime.system<engine::UiSystem>();
    ui.sendClick(buy->sceneObject());
    EXPECT_TRUE(g.cars.wheelsDataSlots[1].wheelSpecs.isUnlocked);
    // 5000 less 1500 for the wheel set; selling paint 2 again at 500 would have left 4500 instead.
    EXPECT_EQ(g.profile.userCash, 3500);
    ui.sendClick(buy->sceneObject()); // both owned now: nothing to sell
    EXPECT_EQ(g.profile.userCash, 3500);
    // Two clicks, but a single event: the second one sent nothing.
    EXPECT_EQ(g.events(), std::vector<std::string>{"garagebuy:wheel:Wheel1"});
}

TEST(GarageMerchantTest, TheBuyButtonIgnoresOtherPanelsAndNeverListensTwice) {
    GarageFixture g;
    BuyButton* buy = nullptr;
    {
        engine::Runtime::BuildScope scope(g.runtime);
        buy = g.runtime.createObject("Buy")->addComponent<BuyButton>();
    }
    g.frame();
    // Each round takes the button off and on again. If disabling didn't remove the listener, three
    // rounds would leave four of them.
    for (int i = 0; i < 3; ++i) {
        buy->sceneObject().setActive(false);
        buy->sceneObject().setActive(true);
    }
    EXPECT_EQ(PaintPanel::onActive.listenerCount(), 1u);
    // Calls the handler directly, to give the button a kind and data that the other panels must
    // leave alone.
    buy->receivePanelType(UiObject(PANEL_TYPE::WHEELS));
    const UiObjects captured = buy->selectionDatas;
    // Two entries, in line with a request for a wheel set: the item and its price.
    ASSERT_EQ(captured.size(), 2u);
    for (PANEL_TYPE other : {PANEL_TYPE::UPGRADES, PANEL_TYPE::MISC}) {
        buy->receivePanelType(UiObject(other));
        EXPECT_EQ(buy->purchaseType, PURCHASE_TYPE::WHEEL);
        EXPECT_EQ(buy->selectionDatas.size(), 2u);
    }
    // Disabling resets the kind to NONE and removes the listener, but keeps the data noted last.
    buy->sceneObject().setActive(false);
    EXPECT_EQ(buy->purchaseType, PURCHASE_TYPE::NONE);
    EXPECT_EQ(PaintPanel::onActive.listenerCount(), 0u);
    EXPECT_EQ(buy->selectionDatas.size(), 2u) << "the last data stays";
}

// What the car's buy button shows for each pair of prices, and that its click buys the car shown.
TEST(GarageMerchantTest, TheCarBuyButtonShowsItsPricesAndBuysTheShownCar) {
    // A price in one currency goes into the single text, a price in both into the left and right
    // ones, cash on the left. With no cash price the diamond icon is used, even for 0 diamonds, so
    // a free car shows "0" beside it.
    struct Case {
        uint32_t cash, dia;
        const char *icon, *single, *left, *right;
    } cases[] = {{0, 25, "dia", "25", "", ""},
                 {3000, 20, "both", "", "3000", "20"},
                 {0, 0, "dia", "0", "", ""},
                 {3500, 0, "cash", "3500", "", ""}};
    for (const Case& c : cases) {
        GarageFixture g;
        // Overwrites car 1's prices before the first frame, so that the button reads them from the
        // catalogue.
        g.cars.carsDataSlots[1].carData.price = c.cash;
        g.cars.carsDataSlots[1].carData.diaprice = c.dia;
        // Enough for every case: the highest prices are 3500 cash and 25 diamonds.
        g.profile.userCash = 5000;
        g.profile.userDiamonds = 30;
        BuyCarButton* buy = nullptr;
        {
            engine::Runtime::BuildScope scope(g.runtime);
            engine::SceneObject* o = g.runtime.createObject("BuyCar");
            buy = o->addComponent<BuyCarButton>();
            const auto text = [&](const char* name) {
                return g.runtime.createObject(name, &o->transform())->addComponent<engine::Text>();
            };
            buy->priceText = text("Price");
            buy->priceTextL = text("PriceL");
            buy->priceTextR = text("PriceR");
            buy->icocash = g.runtime.createObject("Cash", &o->transform());
            buy->icodia = g.runtime.createObject("Dia", &o->transform());
            buy->icocashdiaboth = g.runtime.createObject("Both", &o->transform());
        }
        g.frame();
        g.master->updateCarSelectionIndex(UiObject(1));
        // Two frames, so the result doesn't depend on whether the button updates before or after
        // the master within one frame.
        g.frame(2);
        const std::string icon = buy->icocashdiaboth->activeSelf() ? "both"
                                 : buy->icodia->activeSelf()       ? "dia"
                                 : buy->icocash->activeSelf()      ? "cash"
                                                                   : "none";
        EXPECT_EQ(icon, c.icon) << c.cash << "/" << c.dia;
        // The texts that a case doesn't use must be empty, so all three are compared every time.
        EXPECT_EQ(buy->priceText->text(), c.single);
        EXPECT_EQ(buy->priceTextL->text(), c.left);
        EXPECT_EQ(buy->priceTextR->text(), c.right);

        g.runtime.system<engine::UiSystem>().sendClick(buy->sceneObject());
        // The click alone buys the car: the button takes the shown car and its prices without a
        // request built by the test.
        EXPECT_TRUE(g.cars.carsDataSlots[1].carSpecs.isUnlocked) << c.cash << "/" << c.dia;
        // For 3000 cash and 20 diamonds, 2000 and 10 are left; a car priced in one currency leaves
        // the other untouched.
        EXPECT_EQ(g.profile.userCash, int(5000 - c.cash));
        EXPECT_EQ(g.profile.userDiamonds, int(30 - c.dia));
        EXPECT_EQ(g.events(), std::vector<std::string>{"garagebuy:car:Car1"});
    }
}

} // namespace
} // namespace velkora
