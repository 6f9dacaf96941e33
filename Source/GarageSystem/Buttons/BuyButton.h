#pragma once

#include "Source/DataControl/CarRecords.h"
#include "Source/UI/Base/BaseSlotButton.h"

#include <cstdint>

namespace velkora {

// What a buy button sells.
enum class PURCHASE_TYPE : std::int32_t { PAINT = 0, WHEEL = 1, CAR = 2, NONE = 3 };

// The buy button of a locked paint or wheel set. It learns which of the two it sells from the
// activity reports of the paint and wheels panels; a click raises onBuyClicked with
// [the paint or wheel set's record, price] for the garage merchant.
class BuyButton : public BaseSlotButton {
public:
    static inline onButtonExt onBuyClicked{"BuyButton", "onBuyClicked", "onButtonExt",
                                           "No listeners found for event 'onBuyClicked'"};

    PURCHASE_TYPE purchaseType = PURCHASE_TYPE::NONE;
    PaintSpecifications purchasePaintObject;
    WheelSpecifications purchaseWheelObject;
    uint32_t purchasePrice = 0;

    // A boxed PANEL_TYPE: PAINT and WHEELS capture the selected paint or wheel set with its
    // price; any other value changes nothing.
    void receivePanelType(const UiObject& val);

    using BaseSlotButton::sendSelectionData;
    // The click. The paint or wheel set is read again from the current selection first, so the
    // price sent is the price of the item the merchant unlocks; an item already owned is not
    // sold again (the shown locked one of the other kind is, or nothing).
    void sendSelectionData(const UiObjects& args) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void capture(PURCHASE_TYPE type);
    bool capturedItemIsLocked() const;
};

} // namespace velkora
