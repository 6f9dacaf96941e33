/*
 * Sells the selected paint or wheel set. A panel's activity report picks the kind, capture reads
 * the garage's current selection into the purchase fields and the event payload, and a click
 * captures again before raising onBuyClicked. Both paths share selectionDatas, which is empty when
 * there is nothing to sell.
 */
#include "Source/GarageSystem/Buttons/BuyButton.h"

#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/Panels/PaintPanel.h"
#include "Source/GarageSystem/Panels/WheelsPanel.h"

namespace velkora {

void BuyButton::onEnable() {
    // Removing before adding keeps each handler registered once even if it was still attached, so
    // one report is not handled twice.
    PaintPanel::onActive.remove(this, &BuyButton::receivePanelType);
    PaintPanel::onActive.add(this, &BuyButton::receivePanelType);
    WheelsPanel::onActive.remove(this, &BuyButton::receivePanelType);
    WheelsPanel::onActive.add(this, &BuyButton::receivePanelType);
}

void BuyButton::onDisable() {
    PaintPanel::onActive.remove(this, &BuyButton::receivePanelType);
    WheelsPanel::onActive.remove(this, &BuyButton::receivePanelType);
    purchaseType = PURCHASE_TYPE::NONE;
    purchasePaintObject = {};
    purchaseWheelObject = {};
    selectionData.reset();
}

void BuyButton::receivePanelType(const UiObject& val) {
    // The pointer form of any_cast yields null for another boxed type instead of throwing.
    const PANEL_TYPE* type = std::any_cast<PANEL_TYPE>(&val);
    if (!type) {
        return;
    }
    if (*type == PANEL_TYPE::PAINT) {
        capture(PURCHASE_TYPE::PAINT);
    } else if (*type == PANEL_TYPE::WHEELS) {
        capture(PURCHASE_TYPE::WHEEL);
    }
}

// Clears the old record, price and payload before any lookup, so an early return cannot leave the
// previous item's data behind.
void BuyButton::capture(PURCHASE_TYPE type) {
    const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
    const GarageMaster* master = GarageMaster::instance.get();
    purchaseType = type;
    purchasePaintObject = {};
    purchaseWheelObject = {};
    purchasePrice = 0;
    // Without the item there is nothing to sell: an empty request, which the merchant refuses.
    selectionDatas.clear();
    if (!cars || !master) {
        return;
    }
    if (type == PURCHASE_TYPE::PAINT) {
        // The selection index is checked against the catalogue first: with 8 slots, 0 to 7 pass
        // and 8 leaves the payload empty.
        if (master->paintSelectionIndex >= cars->paintDataSlots.size()) {
            return;
        }
        const PaintDataSlot& slot = cars->paintDataSlots[master->paintSelectionIndex];
        purchasePaintObject.isUnlocked = slot.paintSpecs.isUnlocked;
        purchasePrice = slot.paintprice;
        selectionDatas = {UiObject(purchasePaintObject), UiObject(purchasePrice)};
    } else {
        if (master->wheelsSelectionIndex >= cars->wheelsDataSlots.size()) {
            return;
        }
        const WheelDataSlot& slot = cars->wheelsDataSlots[master->wheelsSelectionIndex];
        purchaseWheelObject.isUnlocked = slot.wheelSpecs.isUnlocked;
        purchasePrice = slot.wheelprice;
        selectionDatas = {UiObject(purchaseWheelObject), UiObject(purchasePrice)};
    }
}

// Kinds other than paint and wheel count as not locked.
bool BuyButton::capturedItemIsLocked() const {
    return purchaseType == PURCHASE_TYPE::PAINT   ? !purchasePaintObject.isUnlocked
           : purchaseType == PURCHASE_TYPE::WHEEL ? !purchaseWheelObject.isUnlocked
                                                  : false;
}

// Example: the last report was WHEELS, the selected wheels are owned and the selected paint is
// locked at 500. The first capture finds nothing locked, the second switches to the paint, and the
// event carries the paint record and 500. If both are owned, the event still goes out, but empty.
void BuyButton::sendSelectionData(const UiObjects& args) {
    (void)args;
    if (purchaseType == PURCHASE_TYPE::PAINT || purchaseType == PURCHASE_TYPE::WHEEL) {
        capture(purchaseType);
        // The last report may name the other panel (it comes every 30 frames): what is for sale
        // is the shown item that is locked, never one already owned.
        if (!capturedItemIsLocked()) {
            capture(purchaseType == PURCHASE_TYPE::PAINT ? PURCHASE_TYPE::WHEEL : PURCHASE_TYPE::PAINT);
        }
        if (!capturedItemIsLocked()) {
            selectionDatas.clear();
        }
    }
    onBuyClicked.raise(selectionDatas);
}

} // namespace velkora
