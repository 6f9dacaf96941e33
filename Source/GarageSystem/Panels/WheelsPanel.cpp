#include "Source/GarageSystem/Panels/WheelsPanel.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/GarageSystem/Buttons/WheelButton.h"
#include "Source/GarageSystem/Panels/ButtonColours.h"

#include <algorithm>
#include <string>

namespace velkora {

void WheelsPanel::initializePanel() {
    panel = &sceneObject();
    if (const UiDataContainer* ui = UiDataContainer::instance) {
        slotButton = ui->wheelSlotButton;
    }
    wheelsSlotsObjects =
        CarsResourcesContainer::instance ? &CarsResourcesContainer::instance->wheelsDataSlots : nullptr;
    counter = counterMax;
    repeatCounter = repeatCounterMax;
}

void WheelsPanel::spawnSlotButtons() {
    if (!wheelsSlotsObjects || slotButton.empty()) {
        return;
    }
    const size_t n = std::min<size_t>(wheelsSlotsObjects->size(), 255);
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* copy = runtime().instantiate(slotButton);
        if (!copy) {
            continue;
        }
        // Numbered, so that each slot has a path of its own (scripts, --list-ui).
        copy->setName("WheelSlotButton" + std::to_string(i));
        copy->transform().setParent(&panel->transform(), false);
        slotGrid.place(*copy, i);
        auto* button = copy->getComponent<WheelButton>();
        if (button) {
            button->initializeButton(UiObject(static_cast<uint8_t>(i)));
        }
        wheelsButtons.push_back(copy->getComponent<engine::Button>());
        wheelButtons.push_back(button);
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
        if (wheelsButtons[i]) {
            wheelsButtons[i]->setColours(garageButtonColours());
        }
    }
}

void WheelsPanel::updateLockedButtons() {
    if (!wheelsSlotsObjects) {
        return;
    }
    for (size_t i = 0; i < wheelButtons.size() && i < wheelsSlotsObjects->size(); ++i) {
        if (wheelButtons[i]) {
            garage_ui::setActive(wheelButtons[i]->lockImage, !(*wheelsSlotsObjects)[i].wheelSpecs.isUnlocked);
        }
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
    if (--repeatCounter <= 0) {
        repeatCounter = 30;
        reportActive(UiObject(panelType));
    }
}

} // namespace velkora
