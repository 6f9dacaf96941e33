/*
 * Keeps a copy of the selected car's slot and shows its price. The same refresh runs after each
 * frame's updates and at the click, which then sends the copied slot with both prices.
 */
#include "Source/GarageSystem/Buttons/BuyCarButton.h"

#include "Engine/UI/Text.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageUi.h"

namespace velkora {

using garage_ui::setNumber;
using garage_ui::setText;

bool BuyCarButton::refresh() {
    const GarageMaster* master = GarageMaster::instance.get();
    const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
    if (!master || !cars || master->carSelectionIndex >= cars->carsDataSlots.size()) {
        return false;
    }
    // The whole slot is copied only when the selection changes or nothing is copied yet, which the
    // empty name reveals since index 0 is also the initial value. Otherwise just carSpecs is
    // renewed.
    if (_carIndex != master->carSelectionIndex || _carDataSlot.slotName.empty()) {
        _carIndex = master->carSelectionIndex;
        _carDataSlot = cars->carsDataSlots[_carIndex];
    } else {
        _carDataSlot.carSpecs = cars->carsDataSlots[_carIndex].carSpecs;
    }
    // An owned car leaves the labels and price fields untouched, which is why the click sets the
    // prices itself.
    if (master->isCurrentCarUnlocked) {
        return true;
    }
    purchasePrice = _carDataSlot.carData.price;
    diapurchasePrice = _carDataSlot.carData.diaprice;
    // Prices 5000 and 20 fill the left and right labels; 5000 and 0 show the cash icon with 5000
    // in the single label.
    const bool both = purchasePrice != 0 && diapurchasePrice != 0;
    garage_ui::setActive(icocash, !both && purchasePrice != 0);
    garage_ui::setActive(icodia, purchasePrice == 0);
    garage_ui::setActive(icocashdiaboth, both);
    if (both) {
        setNumber(priceTextL, purchasePrice);
        setNumber(priceTextR, diapurchasePrice);
        setText(priceText, "");
    } else {
        setText(priceTextL, "");
        setText(priceTextR, "");
        // At least one price is zero here, so the sum is simply the other one.
        setNumber(priceText, uint64_t(purchasePrice) + diapurchasePrice);
    }
    return true;
}

void BuyCarButton::sendSelectionData(const UiObjects& args) {
    (void)args;
    if (!refresh()) {
        onBuyCarClick.raise(UiObjects{});
        return;
    }
    purchasePrice = _carDataSlot.carData.price;
    diapurchasePrice = _carDataSlot.carData.diaprice;
    onBuyCarClick.raise(
        UiObjects{UiObject(_carDataSlot), UiObject(purchasePrice), UiObject(diapurchasePrice)});
}

} // namespace velkora
