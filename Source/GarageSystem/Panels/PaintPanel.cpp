/*
 * Fills the paint drop-down from the shared paint catalogue and keeps its locks current. The first
 * frame fetches the template and catalogue, spawns slots if asked, then colours them; after that
 * two frame countdowns drive the lock refresh and the active report. Button i stands for catalogue
 * entry i throughout, so neither list may be reordered alone.
 */
#include "Source/GarageSystem/Panels/PaintPanel.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/GarageSystem/Buttons/PaintButton.h"
#include "Source/GarageSystem/GarageUi.h"

namespace velkora {

void PaintPanel::initializePanel() {
    panel = &sceneObject();
    if (const UiDataContainer* ui = UiDataContainer::instance) {
        slotButton = ui->paintSlotButton;
    }
    // Points into the container instead of copying, so later unlocks show at the next lock
    // refresh. Without a container it stays null and the slot methods do nothing.
    paintSlotsObjects =
        CarsResourcesContainer::instance ? &CarsResourcesContainer::instance->paintDataSlots : nullptr;
    counter = counterMax;
    repeatCounter = repeatCounterMax;
}

void PaintPanel::spawnSlotButtons() {
    if (paintSlotsObjects && !slotButton.empty()) {
        garage_ui::spawnCatalogueSlots(runtime(), slotButton, *panel, slotGrid, *paintSlotsObjects,
                                       "PaintSlotButton", paintButtonsObjs, paintButtons);
    }
}

void PaintPanel::setButtonsAppearance() {
    if (!paintSlotsObjects) {
        return;
    }
    for (size_t i = 0; i < paintButtons.size() && i < paintSlotsObjects->size(); ++i) {
        if (paintButtons[i] && paintButtons[i]->paintImage) {
            paintButtons[i]->paintImage->setColour((*paintSlotsObjects)[i].paintObject.garagePaintColor);
        }
    }
}

void PaintPanel::updateLockedButtons() {
    if (paintSlotsObjects) {
        garage_ui::showLocks(paintButtons, *paintSlotsObjects,
                             [](const PaintDataSlot& slot) { return slot.paintSpecs.isUnlocked; });
    }
}

void PaintPanel::start() {
    initializePanel();
    // Must follow initializePanel, which supplies the template and catalogue. With spawning off,
    // the steps below work on whatever buttons the lists already hold.
    if (useSpawnButtons) {
        spawnSlotButtons();
    }
    setButtonsAppearance();
    if (useUpdateLockedButton) {
        updateLockedButtons();
    }
}

void PaintPanel::update() {
    if (--counter <= 0) {
        counter = 10;
        updateLockedButtons();
    }
    if (--repeatCounter <= 0) {
        repeatCounter = 30;
        reportActive(UiObject(panelType));
    }
}

} // namespace velkora
