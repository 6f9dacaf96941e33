/*
 * Takes payment for garage items and upgrades and works out upgrade prices. A buy request lists an
 * item, a cash price and optionally a diamond price; once it is read and paid for, the entry
 * selected in the garage master is unlocked. The type of the boxed item only decides whether that
 * is a paint, a wheel set or a car. A failed payment unlocks nothing and raises onPurchaseFailed
 * with the prices. Upgrades use only the pricing and upgradeTransaction(), and the master does the
 * rest.
 */
#include "Source/GarageSystem/GarageMerchant.h"

#include "Engine/Core/Log.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/GarageSystem/Buttons/BuyButton.h"
#include "Source/GarageSystem/Buttons/BuyCarButton.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageSynchronizer.h"

#include <algorithm>
#include <limits>

namespace velkora {

namespace {

// Caps prices beyond the int range, which a plain cast would turn negative.
int toInt(uint32_t value) {
    return static_cast<int>(std::min<uint32_t>(value, std::numeric_limits<int>::max()));
}

// The price element of a request: a boxed 32-bit unsigned integer (other whole numbers of a
// sender are taken when they fit).
bool unboxPrice(const UiObject& element, uint32_t& out) {
    if (const auto* v = std::any_cast<uint32_t>(&element)) {
        out = *v;
        return true;
    }
    // Negative numbers are refused because the cast would turn -1 into a price of 4294967295.
    if (const auto* v = std::any_cast<int>(&element); v && *v >= 0) {
        out = static_cast<uint32_t>(*v);
        return true;
    }
    return false;
}

} // namespace

// Keeps a reference to the master, which owns this object and so outlives it. The step size and
// starting price are copied once and do not follow later changes in GameData.
GarageMerchant::GarageMerchant(GarageMaster& master) : master_(master) {
    subscribe();
    upgradePercentage = GameData::upgradePercentage;
    initialUpgradePrice = GameData::startUpgradePrice;
}

GarageMerchant::~GarageMerchant() {
    unsubscribe();
}

void GarageMerchant::subscribe() {
    if (subscribed_) {
        return;
    }
    BuyButton::onBuyClicked.add(this, &GarageMerchant::receiveBuyRequest);
    BuyCarButton::onBuyCarClick.add(this, &GarageMerchant::receiveBuyRequest);
    subscribed_ = true;
}

// May be called repeatedly: the master calls it when it is destroyed, and the destructor calls it
// again.
void GarageMerchant::unsubscribe() {
    if (!subscribed_) {
        return;
    }
    BuyButton::onBuyClicked.remove(this, &GarageMerchant::receiveBuyRequest);
    BuyCarButton::onBuyCarClick.remove(this, &GarageMerchant::receiveBuyRequest);
    subscribed_ = false;
}

// Without a profile both balances read 0.
int GarageMerchant::CurrentCash() const {
    return ProfileDataContainer::instance ? ProfileDataContainer::instance->getUserCash() : 0;
}

int GarageMerchant::CurrentDia() const {
    return ProfileDataContainer::instance ? ProfileDataContainer::instance->getUserDiamonds() : 0;
}

void GarageMerchant::receiveBuyRequest(const UiObjects& args) {
    const size_t n = std::min<size_t>(args.size(), 255);
    buyRequestData.assign(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(n));
    // A request without an item and a price sells nothing.
    uint32_t price = 0;
    // The size is tested first, so element 1 is read only when it exists.
    if (n < 2 || !unboxPrice(buyRequestData[1], price)) {
        engine::Log::error("Buy request without an item and a cash price: nothing bought");
        buyRequestData.clear();
        return;
    }
    objectPrice = price;
    // Two elements mean a cash-only item, so the diamond price is passed as 0.
    if (n < 3) {
        tryUnlockItem(buyRequestData[0], objectPrice, 0);
        return;
    }
    uint32_t dia = 0;
    if (!unboxPrice(buyRequestData[2], dia)) {
        engine::Log::error("Buy request with an unreadable diamond price: nothing bought");
        buyRequestData.clear();
        objectPrice = 0;
        return;
    }
    objectPriceDia = dia;
    // tryUnlockItem() clears buyRequestData before it returns; the copy keeps the item alive
    // beyond that.
    const UiObject item = buyRequestData[0];
    tryUnlockItem(item, objectPrice, objectPriceDia);
}

bool GarageMerchant::purchaseTransaction(uint32_t cashprice, uint32_t diaprice) {
    ProfileDataContainer* profile = ProfileDataContainer::instance;
    // Both balances are checked before either is reduced, so an item is paid in full or not at
    // all. Comparing in 64 bits keeps a negative balance negative; against an unsigned price, -5
    // would count as 4294967291.
    if (!profile || int64_t(CurrentCash()) < int64_t(cashprice) ||
        int64_t(CurrentDia()) < int64_t(diaprice)) {
        if (AudioObject* audio = AudioObject::instance.get()) {
            audio->playClickSound();
        }
        return false;
    }
    if (cashprice > 0) {
        // The cap in toInt() cannot shorten the charge here, because a price that passed the check
        // is no larger than an int balance.
        profile->subtractCash(toInt(cashprice));
    }
    if (diaprice > 0) {
        profile->subtractDiamonds(toInt(diaprice));
    }
    if (AudioObject* audio = AudioObject::instance.get()) {
        audio->playPurchaseSound();
    }
    return true;
}

// Charges cash only and plays no sound. The caller adds the sound and, on failure, the pop-up.
bool GarageMerchant::upgradeTransaction(uint32_t price) {
    ProfileDataContainer* profile = ProfileDataContainer::instance;
    if (!profile || int64_t(CurrentCash()) < int64_t(price)) {
        return false;
    }
    profile->subtractCash(toInt(price));
    return true;
}

void GarageMerchant::triggerAddCashPopUp(int cash, int dia) {
    onPurchaseFailed.raise(cash, dia);
}

void GarageMerchant::tryUnlockItem(const UiObject& purchaseObj, uint32_t price, uint32_t diaprice) {
    if (!purchaseTransaction(price, diaprice)) {
        triggerAddCashPopUp(toInt(price), toInt(diaprice));
        buyRequestData.clear();
        objectPrice = 0;
        return;
    }
    GarageSynchronizer* sync = master_.garageSync.get();
    // The box is examined for its type alone; which entry to unlock comes from the master's
    // current selection.
    if (std::any_cast<PaintSpecifications>(&purchaseObj)) {
        const uint8_t index = master_.paintSelectionIndex;
        if (sync) {
            sync->unlockPaint(index);
        }
        // The slot is looked up only for its name in the analytics event; without a slot the name
        // is left empty.
        const PaintDataSlot* slot = sync ? sync->paintSlot(index) : nullptr;
        AnalyticsHelper::SendDesignEvent("garagebuy:paint:" + (slot ? slot->slotName : std::string()));
    } else if (std::any_cast<WheelSpecifications>(&purchaseObj)) {
        const uint8_t index = master_.wheelsSelectionIndex;
        if (sync) {
            sync->unlockWheel(index);
        }
        const WheelDataSlot* slot = sync ? sync->wheelSlot(index) : nullptr;
        AnalyticsHelper::SendDesignEvent("garagebuy:wheel:" + (slot ? slot->slotName : std::string()));
    } else if (std::any_cast<CarDataSlot>(&purchaseObj)) {
        const uint8_t index = master_.carSelectionIndex;
        if (sync) {
            sync->unlockCar(index);
        }
        const CarDataSlot* slot = sync ? sync->carSlot(index) : nullptr;
        AnalyticsHelper::SendDesignEvent("garagebuy:car:" + (slot ? slot->slotName : std::string()));
    }
    // The item may be a reference into this list, so it must not be used after this point.
    buyRequestData.clear();
    objectPrice = 0;
    // Calling an empty std::function would throw, so a scene without a rating prompt is skipped.
    if (master_.openRatingPanelIfPossible) {
        master_.openRatingPanelIfPossible();
    }
}

uint16_t GarageMerchant::getNextUpgradeIndex(uint16_t defaultValue, uint16_t currentValue,
                                             uint16_t maxValue) const {
    (void)maxValue;
    // A value below the default (never stored: the save raises it) prices as the first step
    // rather than wrapping round to a step in the tens of thousands.
    const int above = std::max(0, int(currentValue) - int(defaultValue));
    // A step size of 0 counts as 1, which avoids dividing by zero.
    const int step = upgradePercentage > 0 ? int(upgradePercentage) : 1;
    // Steps are counted from 1, and a partial step does not count as taken. With a default of 100,
    // a current value of 125 and a step of 10, 25 / 10 gives 2, so step 3 is next.
    return static_cast<uint16_t>(above / step + 1);
}

// The price grows evenly with the step: if the first costs 500, the third costs 1500.
uint32_t GarageMerchant::getActualUpgradePrice(uint16_t upgradeIndex, uint32_t initialUpgradePrice) {
    return uint32_t(upgradeIndex) * initialUpgradePrice;
}

// The limit has no effect on the price, so a full track still gets one; upgradeStats() is what
// refuses the purchase.
uint32_t GarageMerchant::updateUpgradePriceForSelection(uint16_t selectionDefaultVal,
                                                        uint16_t selectionCurrentVal,
                                                        uint16_t selectionMaxVal) const {
    return getActualUpgradePrice(
        getNextUpgradeIndex(selectionDefaultVal, selectionCurrentVal, selectionMaxVal), initialUpgradePrice);
}

} // namespace velkora
