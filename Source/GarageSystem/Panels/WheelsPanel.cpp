/*
 * Fills the wheels drop-down from the shared wheel catalogue and keeps its locks current. Start
 * resolves the template and catalogue, optionally spawns the slots, then sets icons and colours;
 * update only refreshes locks and reports the panel as active. The catalogue and both button lists
 * are matched by index.
 */
#include "Source/GarageSystem/Panels/WheelsPanel.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/GarageSystem/Buttons/WheelButton.h"
#include "Source/GarageSystem/GarageUi.h"
#include "Source/GarageSystem/Panels/ButtonColours.h"

namespace velkora {

void WheelsPanel::initializePanel() {
    panel = &sceneObject();
    if (const UiDataContainer* ui = UiDataContainer::instance) {
        slotButton = ui->wheelSlotButton;
    }
    // Looked up only here, so the container has to exist before this runs; otherwise the pointer
    // stays null and the slot methods skip their work.
    wheelsSlotsObjects =
        CarsResourcesContainer::instance ? &CarsResourcesContainer::instance->wheelsDataSlots : nullptr;
    counter = counterMax;
    repeatCounter = repeatCounterMax;
}

void WheelsPanel::spawnSlotButtons() {
    if (wheelsSlotsObjects && !slotButton.empty()) {
        garage_ui::spawnCatalogueSlots(runtime(), slotButton, *panel, slotGrid, *wheelsSlotsObjects,
                                       "WheelSlotButton", wheelsButtons, wheelButtons);
    }
}

void WheelsPanel::setButtonsAppearance() {
    if (!wheelsSlotsObjects) {
        return;
    }
    for (size_t i = 0; i < wheelButtons.size() && i < wheelsSlotsObjects->size(); ++i) {
        if (wheelButtons[i] && wheelButtons[i]->mainImage && sprites) {
            wheelButtons[i]->mainImage->setSprite(
                sprites((*wheelsSlotsObjects)[i].wheelObject.wheelIconSprite));
        }
        // The loop is bounded by wheelButtons and the catalogue, not by wheelsButtons, which must
        // therefore be at least as long as wheelButtons.
        if (wheelsButtons[i]) {
            wheelsButtons[i]->setColours(garageButtonColours());
        }
    }
}

void WheelsPanel::updateLockedButtons() {
    if (wheelsSlotsObjects) {
        garage_ui::showLocks(wheelButtons, *wheelsSlotsObjects,
                             [](const WheelDataSlot& slot) { return slot.wheelSpecs.isUnlocked; });
    }
}

void WheelsPanel::start() {
    initializePanel();
    if (useSpawnButtons) {
        spawnSlotButtons();
    }
    setButtonsAppearance();
    if (useUpdateLockedButton) {
        updateLockedButtons();
    }
}

void WheelsPanel::update() {
    if (--counter <= 0) {
        counter = 10;
        updateLockedButtons();
    }
    // With the default counts, every third lock refresh falls on a reporting frame and runs before
    // the report.
    if (--repeatCounter <= 0) {
        repeatCounter = 30;
        reportActive(UiObject(panelType));
    }
}

} // namespace velkora
