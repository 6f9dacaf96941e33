#include "Source/InputControl/UIButton.h"

#include "Source/DataControl/SettingsDataContainer.h"

namespace velkora {

void UIButton::start() {
    if (SettingsDataContainer::instance) {
        inputSensitivity = SettingsDataContainer::instance->buttonsSensitivity;
    }
}

void UIButton::OnPointerClick(engine::PointerEventData&) {
    buttonClicked = true;
    buttonToggled = !buttonToggled;
    startRoutine(releaseButton());
}

void UIButton::click() {
    if (!isActiveAndEnabled()) {
        return;
    }
    engine::PointerEventData data;
    OnPointerClick(data);
}

engine::Routine UIButton::releaseButton() {
    co_await engine::waitSeconds(0.02f);
    buttonClicked = false;
}

} // namespace velkora
