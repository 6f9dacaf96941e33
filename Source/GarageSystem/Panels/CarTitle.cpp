#include "Source/GarageSystem/Panels/CarTitle.h"

#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageUi.h"

namespace velkora {

void CarTitle::update() {
    const GarageMaster* master = GarageMaster::instance.get();
    const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
    if (!master || !cars || master->carSelectionIndex >= cars->carsDataSlots.size()) {
        return;
    }
    garage_ui::setText(nameText, cars->carsDataSlots[master->carSelectionIndex].slotName);
    garage_ui::setActive(lockedBadge, !master->isCurrentCarUnlocked);
}

} // namespace velkora
