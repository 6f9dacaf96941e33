/*
 * Turns clicks, from a pointer or from code, into a short-lived flag and a flipping toggle, and
 * finds the components other code needs from the button. Both kinds of click meet in
 * OnPointerClick, whose routine lowers the flag again. The lookups are kept in mutable weak
 * references, so const getters can fill them.
 */
#include "Source/InputControl/UIButton.h"

#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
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
    // A blank event is enough, because OnPointerClick ignores its argument.
    engine::PointerEventData data;
    OnPointerClick(data);
}

engine::Routine UIButton::releaseButton() {
    co_await engine::waitSeconds(0.02f);
    buttonClicked = false;
}

// Read every frame by the steering: the kept region is checked by its life and place alone.
const engine::RectTransform* UIButton::clickableRegionRect() const {
    if (const engine::RectTransform* kept = regionRect_.get();
        kept && region_.alive() && kept->transform().isChildOf(transform())) {
        return kept;
    }
    ClickableRegion* region = sceneObject().getComponentInChildren<ClickableRegion>(true);
    // A failed search is not remembered: a button without a region searches its children again on
    // the next call.
    region_ = region;
    regionRect_ = region ? region->getComponent<engine::RectTransform>() : nullptr;
    return regionRect_.get();
}

engine::Selectable* UIButton::look() const {
    if (engine::Selectable* kept = look_.get()) {
        return kept;
    }
    engine::Selectable* found = getComponent<engine::Selectable>();
    look_ = found;
    return found;
}

} // namespace velkora
