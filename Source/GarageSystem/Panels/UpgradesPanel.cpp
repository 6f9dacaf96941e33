/*
 * Builds the three upgrade buttons at start and then keeps their prices and full marks in step
 * with GarageMaster. Spawning stores each track's button and price text in named members, which
 * the styling and the periodic refresh use afterwards. The template must therefore be fetched
 * before spawning, and spawning must come before styling.
 */
#include "Source/GarageSystem/Panels/UpgradesPanel.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/GarageSystem/Buttons/UpgradeButton.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageUi.h"
#include "Source/GarageSystem/Panels/ButtonColours.h"

namespace velkora {

namespace {

UpgradeButton* slotOf(engine::Button* button) {
    return button ? button->getComponent<UpgradeButton>() : nullptr;
}

void showFull(engine::Button* button, bool full) {
    // A missing button, slot component or mark image leaves this track alone, so a partly built
    // panel still refreshes the rest.
    if (UpgradeButton* slot = slotOf(button); slot && slot->upgradeFullImage) {
        garage_ui::setActive(&slot->upgradeFullImage->sceneObject(), full);
    }
}

} // namespace

void UpgradesPanel::initializePanel() {
    panel = &sceneObject();
    if (const UiDataContainer* ui = UiDataContainer::instance) {
        slotButton = ui->upgradeButton;
    }
    counter = counterMax;
}

void UpgradesPanel::spawnSlotButtons() {
    if (slotButton.empty()) {
        return;
    }
    // The three arrays run in parallel: index 1 is handling in each, so a change of order must be
    // made in all of them.
    const UPGRADE_TYPE types[] = {UPGRADE_TYPE::SPEED, UPGRADE_TYPE::HANDLING, UPGRADE_TYPE::BRAKING};
    // Addresses of the members, so the loop can fill the named fields themselves.
    engine::Button** buttons[] = {&speedUpgradeButton, &handlingUpgradeButton, &brakingUpgradeButton};
    engine::Text** prices[] = {&speedPriceText, &handlingPriceText, &brakingPriceText};
    for (size_t i = 0; i < 3; ++i) {
        engine::SceneObject* copy = garage_ui::spawnSlot(runtime(), slotButton, *panel, slotGrid, i);
        // A failed copy leaves that track's members null, while later tracks keep their own grid
        // index. upgradesButtons gets no entry for it, so if handling fails, braking sits at index
        // 1 there; use the named members to find a track.
        if (!copy) {
            continue;
        }
        if (auto* slot = copy->getComponent<UpgradeButton>()) {
            slot->initializeButton(UiObject(types[i]));
            *prices[i] = slot->upgradePrice;
        }
        *buttons[i] = copy->getComponent<engine::Button>();
        upgradesButtons.push_back(*buttons[i]);
    }
}

void UpgradesPanel::setButtonsAppearance() {
    const UiDataContainer* ui = UiDataContainer::instance;
    // Same track order as the buttons below. Without the UI container the icons are skipped but
    // the colours still apply.
    const std::string* icons[] = {ui ? &ui->speedUpgradeSprite : nullptr,
                                  ui ? &ui->handlingUpgradeSprite : nullptr,
                                  ui ? &ui->brakingUpgradeSprite : nullptr};
    engine::Button* buttons[] = {speedUpgradeButton, handlingUpgradeButton, brakingUpgradeButton};
    for (size_t i = 0; i < 3; ++i) {
        if (!buttons[i]) {
            continue;
        }
        // An empty std::function throws when called, so sprites is tested before the lookup.
        if (UpgradeButton* slot = slotOf(buttons[i]); slot && slot->mainImage && sprites && icons[i]) {
            slot->mainImage->setSprite(sprites(*icons[i]));
        }
        buttons[i]->setColours(garageButtonColours());
    }
}

void UpgradesPanel::start() {
    initializePanel();
    spawnSlotButtons();
    setButtonsAppearance();
}

void UpgradesPanel::update() {
    if (--counter > 0) {
        return;
    }
    // Reloading from counterMax makes it the refresh period: with 10, the first refresh comes on
    // the tenth update.
    counter = counterMax;
    refresh();
}

void UpgradesPanel::refresh() {
    const GarageMaster* master = GarageMaster::instance.get();
    if (!master) {
        return;
    }
    speedUpgradePrice = master->speedUpgradePrice;
    handlingUpgradePrice = master->handlingUpgradePrice;
    brakingUpgradePrice = master->brakingUpgradePrice;
    // The price is written even for a full track; the full mark is switched separately below.
    garage_ui::setNumber(speedPriceText, speedUpgradePrice);
    garage_ui::setNumber(handlingPriceText, handlingUpgradePrice);
    garage_ui::setNumber(brakingPriceText, brakingUpgradePrice);
    showFull(speedUpgradeButton, master->isCurrentSpeedUpgradeFull);
    showFull(handlingUpgradeButton, master->isCurrentHandlingUpgradeFull);
    showFull(brakingUpgradeButton, master->isCurrentBrakingUpgradeFull);
}

} // namespace velkora
