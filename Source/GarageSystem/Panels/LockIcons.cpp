#include "Source/GarageSystem/Panels/LockIcons.h"

#include "Engine/UI/Image.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageUi.h"

namespace velkora {

namespace {

// Locked: the slot exists and is not unlocked.
template <class Slot, class Specs>
bool isLocked(const std::vector<Slot>& slots, int index, Specs Slot::*specs) {
    return index >= 0 && size_t(index) < slots.size() && !(slots[size_t(index)].*specs).isUnlocked;
}

} // namespace

void UpdatePaintLockIcon::start() {
    lockIcon = getComponent<engine::Image>();
}

void UpdatePaintLockIcon::update() {
    if (const CarsResourcesContainer* cars = CarsResourcesContainer::instance) {
        garage_ui::setImageEnabled(lockIcon,
                                   isLocked(cars->paintDataSlots, paintIndex, &PaintDataSlot::paintSpecs));
    }
}

void UpdateWheelLockIcon::start() {
    lockIcon = getComponent<engine::Image>();
}

void UpdateWheelLockIcon::update() {
    if (const CarsResourcesContainer* cars = CarsResourcesContainer::instance) {
        garage_ui::setImageEnabled(lockIcon,
                                   isLocked(cars->wheelsDataSlots, wheelIndex, &WheelDataSlot::wheelSpecs));
    }
}

} // namespace velkora
