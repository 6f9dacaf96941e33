/*
 * Turns left pointer clicks into click(), whose single guard decides whether onClick runs; other
 * mouse buttons are ignored.
 */
#include "Engine/UI/Button.h"

namespace engine {

bool Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) {
        return false;
    }
    onClick.invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left) {
        click();
    }
}

} // namespace engine
