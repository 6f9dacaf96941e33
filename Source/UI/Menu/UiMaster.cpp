/*
 * Picks the first menu screen, passes car switching and game start on as static events, and opens
 * the pop-up when the garage reports a failed purchase. It listens for that only while enabled.
 */
#include "Source/UI/Menu/UiMaster.h"

#include "Engine/Core/Log.h"
#include "Source/GarageSystem/GarageMerchant.h"
#include "Source/UI/Base/BasePanel.h"
#include "Source/UI/Menu/PopUpAddCash.h"

namespace velkora {

void UiMaster::onEnable() {
    subscribe();
}

void UiMaster::onDisable() {
    unsubscribe();
}

void UiMaster::subscribe() {
    GarageMerchant::onPurchaseFailed.add(this, &UiMaster::spawnPopUpPanel);
}

void UiMaster::unsubscribe() {
    GarageMerchant::onPurchaseFailed.remove(this, &UiMaster::spawnPopUpPanel);
}

void UiMaster::start() {
    // Everything is hidden first, so the screen chosen below stays visible even if it is in this
    // list.
    for (BasePanel* p : panels) {
        if (p) {
            p->sceneObject().setActive(false);
        }
    }
    // The flag is static: a later UiMaster in the same run goes straight to the garage.
    if (showTouchSplash) {
        if (splashPanel) {
            splashPanel->setActive(true);
        }
        showTouchSplash = false;
    } else if (garagePanel) {
        garagePanel->setActive(true);
    }
}

void UiMaster::switchCar(int dir) {
    onCarSwitch.raise(UiObject(dir));
}

void UiMaster::startGame() {
    onStartGame.raise();
}

void UiMaster::spawnPopUpPanel(int cash, int dia) {
    if (!popupPanel) {
        engine::Log::error("Pop-up panel is null");
        return;
    }
    popupPanel->setActive(true);
    if (auto* popup = popupPanel->getComponent<PopUpAddCash>()) {
        popup->setPanelData(cash, dia);
    }
}

} // namespace velkora
