#include "Source/InputControl/UIButton.h"

#include "Engine/UI/RectTransform.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/InputControl/ClickableRegion.h"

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

const engine::RectTransform* UIButton::clickableRegionRect() const {
    if (const engine::RectTransform* kept = regionRect_.get();
        kept && kept->getComponent<ClickableRegion>() && kept->transform().isChildOf(transform())) {
        return kept;
    }
    const auto* region = sceneObject().getComponentInChildren<ClickableRegion>(true);
    regionRect_ = region ? region->getComponent<engine::RectTransform>() : nullptr;
    return regionRect_.get();
}

} // namespace velkora
