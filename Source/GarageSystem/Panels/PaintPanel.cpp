#include "Source/GarageSystem/Panels/PaintPanel.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/GarageSystem/Buttons/PaintButton.h"
#include "Source/GarageSystem/GarageUi.h"

#include <algorithm>
#include <string>

namespace velkora {

void PaintPanel::initializePanel() {
    panel = &sceneObject();
    if (const UiDataContainer* ui = UiDataContainer::instance) {
        slotButton = ui->paintSlotButton;
    }
    paintSlotsObjects =
        CarsResourcesContainer::instance ? &CarsResourcesContainer::instance->paintDataSlots : nullptr;
    counter = counterMax;
    repeatCounter = repeatCounterMax;
}

void PaintPanel::spawnSlotButtons() {
    if (!paintSlotsObjects || slotButton.empty()) {
        return;
    }
    const size_t n = std::min<size_t>(paintSlotsObjects->size(), 255);
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* copy = runtime().instantiate(slotButton);
        if (!copy) {
            continue;
        }
        // Numbered, so that each slot has a path of its own (scripts, --list-ui).
        copy->setName("PaintSlotButton" + std::to_string(i));
        copy->transform().setParent(&panel->transform(), false);
        slotGrid.place(*copy, i);
        auto* button = copy->getComponent<PaintButton>();
        if (button) {
            button->initializeButton(UiObject(static_cast<uint8_t>(i)));
        }
        paintButtonsObjs.push_back(copy->getComponent<engine::Button>());
        paintButtons.push_back(button);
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
    if (!paintSlotsObjects) {
        return;
    }
    for (size_t i = 0; i < paintButtons.size() && i < paintSlotsObjects->size(); ++i) {
        if (paintButtons[i]) {
            garage_ui::setActive(paintButtons[i]->lockImage, !(*paintSlotsObjects)[i].paintSpecs.isUnlocked);
        }
    }
}

void PaintPanel::start() {
    initializePanel();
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
