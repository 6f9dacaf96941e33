/*
 * Turns the four life calls of a UI component into one notification: each goes through tell, which
 * looks up the runtime's UiSystem and hands it to the virtual tellUi, whose default asks for a new
 * build.
 */
#include "Engine/UI/UiElement.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/UiSystem.h"

namespace engine {

UiSystem* UiElement::uiSystem() const {
    return runtime().findSystem<UiSystem>();
}

void UiElement::tell(UiLifecycle step) {
    if (UiSystem* ui = uiSystem()) {
        tellUi(*ui, step);
    }
}

void UiElement::tellUi(UiSystem& ui, UiLifecycle) {
    ui.noteStructureChanged();
}

void UiElement::awake() {
    tell(UiLifecycle::Awake);
}
void UiElement::onEnable() {
    tell(UiLifecycle::Enable);
}
void UiElement::onDisable() {
    tell(UiLifecycle::Disable);
}
void UiElement::onDestroy() {
    tell(UiLifecycle::Destroy);
}

} // namespace engine
