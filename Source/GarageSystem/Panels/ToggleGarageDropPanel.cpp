/*
 * Keeps the garage's drop-downs mutually exclusive by flipping the requested panel and closing the
 * other two, with each toggle's look following its panel.
 */
#include "Source/GarageSystem/Panels/ToggleGarageDropPanel.h"

#include "Source/GarageSystem/GarageUi.h"
#include "Source/UI/Behaviours/ToggleSpriteSwap.h"

namespace velkora {

namespace {

void close(engine::SceneObject* panel, ToggleSpriteSwap* toggle) {
    garage_ui::setActive(panel, false);
    if (toggle) {
        toggle->ToggleOff();
    }
}

void flip(engine::SceneObject* panel, ToggleSpriteSwap* toggle) {
    if (!panel) {
        return;
    }
    // The panel's own active flag is the only record of being open, so a panel hidden by other
    // code opens again on the next press. Without a panel its toggle stays untouched.
    const bool open = !panel->activeSelf();
    panel->setActive(open);
    if (toggle) {
        open ? toggle->ToggleOn() : toggle->ToggleOff();
    }
}

} // namespace

void ToggleGarageDropPanel::TogglePaint() {
    flip(paint, togglePaint);
    close(wheel, toggleWheel);
    close(upgrades, toggleUpgrade);
}

void ToggleGarageDropPanel::ToggleWheels() {
    close(paint, togglePaint);
    flip(wheel, toggleWheel);
    close(upgrades, toggleUpgrade);
}

void ToggleGarageDropPanel::ToggleUpgrades() {
    close(paint, togglePaint);
    close(wheel, toggleWheel);
    flip(upgrades, toggleUpgrade);
}

} // namespace velkora
