/*
 * Records the button's pressed sprite and the image's own at creation; the two toggle calls then
 * swap between these copies.
 */
#include "Source/UI/Behaviours/ToggleSpriteSwap.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"

namespace velkora {

void ToggleSpriteSwap::awake() {
    target = getComponent<engine::Image>();
    targetBtn = getComponent<engine::Button>();
    if (targetBtn) {
        activeSprite = targetBtn->spriteState().pressed;
    }
    // Without a sprite to copy, normalSprite stays empty and ToggleOff passes that on.
    if (target && target->sprite()) {
        normalSprite = *target->sprite();
    }
}

void ToggleSpriteSwap::ToggleOn() {
    if (target) {
        target->setSprite(activeSprite);
    }
}

void ToggleSpriteSwap::ToggleOff() {
    if (target) {
        target->setSprite(normalSprite);
    }
}

} // namespace velkora
