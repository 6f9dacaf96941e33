#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/UI/Base/UiEventTypes.h"
#include "Source/Utilities/IMessaging.h"

#include <cstdint>

namespace velkora {

class GarageMaster;

// The event type of a purchase that can't be paid: the price in cash and in diamonds.
using onPurchase = engine::StaticEvent<int, int>;

// The garage's money rules. It takes the buy requests of the buy buttons ([item, cash price] or
// [item, cash price, diamond price]), pays them from the profile and unlocks the item selected in
// the garage at that moment; the element type of the item alone tells whether a paint, a wheel
// set or a car is bought. A purchase that can't be paid takes nothing and raises
// onPurchaseFailed, which shows the need-more pop-up. Also the price ladder of upgrade steps and
// their payment. Nothing here touches storage.
class GarageMerchant : public IMessaging {
public:
    static inline onPurchase onPurchaseFailed{"GarageMerchant", "onPurchaseFailed", "onPurchase",
                                              "No listeners found for event 'onPurchaseFailed'"};

    // Subscribes to the buy buttons' events. The merchant belongs to `master`, which outlives it.
    explicit GarageMerchant(GarageMaster& master);
    ~GarageMerchant() override;
    GarageMerchant(const GarageMerchant&) = delete;
    GarageMerchant& operator=(const GarageMerchant&) = delete;

    uint32_t upgradePercentage = 0;   // points a step adds
    uint32_t initialUpgradePrice = 0; // price of the first step; step n costs n times it
    UiObjects buyRequestData;         // the request being handled
    uint32_t objectPrice = 0;         // its cash price
    uint32_t objectPriceDia = 0;      // the last diamond price

    int CurrentCash() const;
    int CurrentDia() const;

    void subscribe() override;
    void unsubscribe() override;

    void receiveBuyRequest(const UiObjects& args);
    void tryUnlockItem(const UiObject& purchaseObj, uint32_t price, uint32_t diaprice);
    // Takes both prices when both are covered; otherwise nothing (click sound).
    bool purchaseTransaction(uint32_t cashprice, uint32_t diaprice);
    // Upgrades are paid in cash only.
    bool upgradeTransaction(uint32_t price);
    void triggerAddCashPopUp(int cash, int dia);

    // The step about to be bought (1 for the first), from the track's default and current value.
    uint16_t getNextUpgradeIndex(uint16_t defaultValue, uint16_t currentValue, uint16_t maxValue) const;
    static uint32_t getActualUpgradePrice(uint16_t upgradeIndex, uint32_t initialUpgradePrice);
    uint32_t updateUpgradePriceForSelection(uint16_t selectionDefaultVal, uint16_t selectionCurrentVal,
                                            uint16_t selectionMaxVal) const;

private:
    GarageMaster& master_;
    bool subscribed_ = false;
};

} // namespace velkora
