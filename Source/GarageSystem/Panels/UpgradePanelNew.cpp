/*
 * Copies the three upgrade tracks' prices, increments and full flags from GarageMaster to the
 * hand-placed widgets. Nothing is cached between frames, so a changed price or full flag shows at
 * the next update; without a master the widgets keep their last contents.
 */
#include "Source/GarageSystem/Panels/UpgradePanelNew.h"

#include "Engine/Localization/Localization.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageUi.h"

namespace velkora {

void UpgradePanelNew::update() {
    const GarageMaster* master = GarageMaster::instance.get();
    if (!master) {
        return;
    }
    struct Track {
        engine::Text* price;
        engine::Text* increment;
        engine::Button* button;
        uint32_t cost;
        UPGRADE_TYPE type;
        bool full;
    };
    // One row per track lets a single loop treat all three alike; a row must not mix widgets and
    // values of different tracks.
    const Track tracks[] = {
        {txtSpeedUpgradePrice, txtSpeedIncrement, btnSpeedUpgrade, master->speedUpgradePrice,
         UPGRADE_TYPE::SPEED, master->isCurrentSpeedUpgradeFull},
        {txtHandlingUpgradePrice, txtHandlingIncrement, btnHandlingUpgrade, master->handlingUpgradePrice,
         UPGRADE_TYPE::HANDLING, master->isCurrentHandlingUpgradeFull},
        {txtBrakingUpgradePrice, txtBrakingIncrement, btnBrakingUpgrade, master->brakingUpgradePrice,
         UPGRADE_TYPE::BRAKING, master->isCurrentBrakingUpgradeFull},
    };
    for (const Track& t : tracks) {
        if (t.full) {
            garage_ui::setText(t.price, engine::Localization::get("MAINMENU/MAX"));
        } else {
            garage_ui::setNumber(t.price, t.cost);
        }
        // Written for a full track too; only the price text and the button depend on the full
        // flag.
        garage_ui::setNumber(t.increment, master->GetUpgradeIncrementValue(t.type));
        garage_ui::setInteractable(t.button, !t.full);
    }
}

} // namespace velkora
