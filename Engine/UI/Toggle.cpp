/*
 * Keeps a toggle's state, the fade of its graphic and its group in step. Clicks and setters end in
 * one routine, which honours the group's rule on switching off, has the group turn the others off,
 * fades the graphic and then runs the change event. Membership in the group's list follows
 * enabling and disabling.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/UI/Graphic.h"
#include "Engine/UI/ToggleGroup.h"

namespace engine {

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->remove(*this);
    }
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->add(*this);
        if (isOn_) {
            group->notifyToggleOn(*this, true);
        }
    }
}

void Toggle::setGraphic(Graphic* graphic) {
    graphic_ = graphic;
    showGraphic(true);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) {
        return;
    }
    ToggleGroup* g = group_.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff()) {
        // The last toggle that is on stays on.
        isOn_ = false;
        // Lowered for this query, since anyTogglesOn would otherwise count this toggle itself.
        const bool othersOn = g->anyTogglesOn();
        isOn_ = true;
        if (!othersOn) {
            return;
        }
    }
    // Stored before the group is told: the others may go off only because anyTogglesOn already
    // finds this one.
    isOn_ = on;
    if (grouped && on) {
        g->notifyToggleOn(*this, notify);
    }
    showGraphic(false);
    if (notify) {
        onValueChanged.invoke(isOn_);
    }
}

void Toggle::showGraphic(bool instant) {
    if (Graphic* g = graphic_.get()) {
        g->crossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : kGraphicFade);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == MouseButton::Left && isActiveAndEnabled() && isInteractable()) {
        setIsOn(!isOn_);
    }
}

void Toggle::onEnable() {
    Selectable::onEnable();
    if (ToggleGroup* g = group_.get()) {
        g->add(*this);
    }
    showGraphic(true);
}

void Toggle::onDisable() {
    if (ToggleGroup* g = group_.get()) {
        g->remove(*this);
    }
    Selectable::onDisable();
}

} // namespace engine
