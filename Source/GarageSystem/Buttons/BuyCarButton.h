#pragma once

#include "Source/DataControl/CarRecords.h"
#include "Source/UI/Base/BaseSlotButton.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace velkora {

// The buy button of a locked car: after every frame it shows the shown car's price in cash,
// diamonds or both; a click raises onBuyCarClick with [car slot, cash price, diamond price].
class BuyCarButton : public BaseSlotButton {
public:
    static inline onButtonExt onBuyCarClick{"BuyCarButton", "onBuyCarClick", "onButtonExt",
                                            "No listeners found for event 'onBuyCarClick'"};

    uint32_t purchasePrice = 0;
    uint32_t diapurchasePrice = 0;
    engine::Text* priceText = nullptr;  // a single price
    engine::Text* priceTextL = nullptr; // cash, when both are asked
    engine::Text* priceTextR = nullptr; // diamonds, when both are asked
    engine::SceneObject* icocashdiaboth = nullptr;
    engine::SceneObject* icodia = nullptr;
    engine::SceneObject* icocash = nullptr;

    CarDataSlot _carDataSlot;
    uint8_t _carIndex = 0;

    using BaseSlotButton::sendSelectionData;
    // The click. The shown car is read again first, so the prices sent are those of the car the
    // merchant unlocks even when the selection moved since the last frame.
    void sendSelectionData(const UiObjects& args) override;

protected:
    void lateUpdate() override { refresh(); }

private:
    // Returns false when there is no catalogue or garage to read.
    bool refresh();
};

} // namespace velkora
