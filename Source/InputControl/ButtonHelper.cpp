#include "Source/InputControl/ButtonHelper.h"

#include "Engine/UI/Selectable.h"

namespace velkora {

// Both run every frame for every held control: they write only on a change, so the sprite
// (and its name string) is not copied again and again.
void ButtonHelper::ChangeButtonToHoverState(engine::Selectable* button) {
    if (!button || button->spriteState().highlighted == button->spriteState().pressed) {
        return;
    }
    button->setHighlightedSprite(button->spriteState().pressed);
}

void ButtonHelper::ChangeButtonToNormalState(engine::Selectable* button) {
    if (!button || !button->spriteState().highlighted) {
        return;
    }
    button->setHighlightedSprite(std::nullopt);
}

} // namespace velkora
