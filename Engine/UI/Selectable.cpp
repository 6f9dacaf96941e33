/*
 * Works out which of five states a control is in and shows it on a graphic, either as a colour
 * tint or as an override sprite. Pointer events and setters change a few flags, and
 * refreshTransition then derives the state afresh through currentState and hands the look to
 * applyTransition. No state is stored, so a change in the selection or a canvas group is picked up
 * by the next refresh. lateUpdate runs that refresh each frame unless the UiSystem reports the
 * look as current. Enabling and disabling clear the pointer flags.
 */
#include "Engine/UI/Selectable.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UiSystem.h"

namespace engine {

namespace {

// A null pointer and an empty optional both mean "no override", so they match each other. Two
// present sprites are compared by value, not by address.
bool sameSprite(const Sprite* shown, const std::optional<Sprite>& wanted) {
    if (!shown || !wanted) {
        return !shown && !wanted;
    }
    return *shown == *wanted;
}

} // namespace

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) {
        return;
    }
    interactable_ = on;
    if (isActiveAndEnabled()) {
        refreshTransition();
    }
}

bool Selectable::isInteractable() const {
    if (!interactable_) {
        return false;
    }
    // The effect kept by the UiSystem is used when it has one for this control; otherwise it is
    // worked out from the scene object.
    if (const UiSystem* ui = uiSystem()) {
        CanvasGroup::Effect kept;
        if (ui->keptEffect(*this, kept)) {
            return kept.interactable;
        }
    }
    return CanvasGroup::effectOn(sceneObject()).interactable;
}

void Selectable::setTransition(SelectableTransition transition) {
    if (transition_ == transition) {
        return;
    }
    // Leave no trace of the old transition on the graphic.
    if (Graphic* g = targetGraphic()) {
        g->crossFadeColour(glm::vec4(1.0f), 0.0f);
    }
    if (Image* img = image()) {
        img->setOverrideSprite(std::nullopt);
    }
    // applyTransition does nothing for None, so the resets above are what gives a control switched
    // to None its plain look.
    transition_ = transition;
    refreshTransition(true);
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.get()) {
        return g;
    }
    return getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    target_ = graphic;
    refreshTransition(true);
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic());
}

bool Selectable::isSelected() const {
    const UiSystem* ui = uiSystem();
    return ui && ui->selectedObject() == &sceneObject();
}

void Selectable::select() {
    if (UiSystem* ui = uiSystem()) {
        ui->setSelectedObject(&sceneObject());
    }
}

SelectionState Selectable::currentState() const {
    if (!isInteractable()) {
        return SelectionState::Disabled;
    }
    // Both flags are needed: a press dragged off the control stops showing as Pressed although
    // pointerDown_ stays true, and shows again if the pointer returns before release.
    if (pointerDown_ && pointerInside_) {
        return SelectionState::Pressed;
    }
    if (isSelected()) {
        return SelectionState::Selected;
    }
    if (pointerInside_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::refreshTransition(bool instant) {
    applyTransition(instant);
    lookDirty_ = false;
    if (const UiSystem* ui = uiSystem()) {
        seenLook_ = ui->lookRevision();
    }
}

void Selectable::applyTransition(bool instant) {
    const SelectionState state = currentState();
    if (transition_ == SelectableTransition::ColourTint) {
        Graphic* g = targetGraphic();
        if (!g) {
            return;
        }
        glm::vec4 c = colours_.normal;
        switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colours_.highlighted;
            break;
        case SelectionState::Pressed:
            c = colours_.pressed;
            break;
        case SelectionState::Selected:
            c = colours_.selected;
            break;
        case SelectionState::Disabled:
            c = colours_.disabled;
            break;
        }
        // The multiplier scales alpha too: at 0.5 the default disabled colour (0.784, alpha 0.502)
        // becomes 0.392 with alpha 0.251.
        c *= colours_.colourMultiplier;
        // Compared with the colour the fade is heading for, so repeated refreshes in one state do
        // not start the fade again.
        if (g->tintTarget() != c) {
            g->crossFadeColour(c, instant ? 0.0f : colours_.fadeDuration);
        }
    } else if (transition_ == SelectableTransition::SpriteSwap) {
        Image* img = image();
        if (!img) {
            return;
        }
        const std::optional<Sprite>* wanted = nullptr;
        // Declared outside the switch because wanted may point to it until the end of this branch.
        const std::optional<Sprite> none;
        switch (state) {
        case SelectionState::Normal:
            wanted = &none;
            break;
        case SelectionState::Highlighted:
            wanted = &sprites_.highlighted;
            break;
        case SelectionState::Pressed:
            wanted = &sprites_.pressed;
            break;
        case SelectionState::Selected:
            wanted = sprites_.selected ? &sprites_.selected : &sprites_.highlighted;
            break;
        case SelectionState::Disabled:
            wanted = &sprites_.disabled;
            break;
        }
        if (!sameSprite(img->overrideSprite(), *wanted)) {
            img->setOverrideSprite(*wanted);
        }
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != MouseButton::Left || !isInteractable()) {
        return;
    }
    pointerDown_ = true;
    refreshTransition();
}

// Unlike OnPointerDown this does not ask isInteractable, so a control made non-interactable during
// a press still drops pointerDown_.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != MouseButton::Left) {
        return;
    }
    pointerDown_ = false;
    refreshTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    refreshTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    refreshTransition();
}

// A hover or press from before the control was disabled does not carry over; Highlighted needs a
// new OnPointerEnter.
void Selectable::onEnable() {
    pointerInside_ = false;
    pointerDown_ = false;
    UiElement::onEnable(); // the kept tree takes it in
    refreshTransition(true);
}

void Selectable::tellUi(UiSystem& ui, UiLifecycle step) {
    if (step == UiLifecycle::Enable) {
        ui.noteStructureChanged();
    }
}

void Selectable::onDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    // A hidden control comes back in its plain look.
    if (transition_ == SelectableTransition::ColourTint) {
        if (Graphic* g = targetGraphic()) {
            g->crossFadeColour(glm::vec4(1.0f), 0.0f);
        }
    } else if (transition_ == SelectableTransition::SpriteSwap) {
        if (Image* img = image()) {
            img->setOverrideSprite(std::nullopt);
        }
    }
    UiElement::onDisable();
}

// A setter that marked lookDirty_ forces the refresh, and without a UiSystem it runs every frame.
void Selectable::lateUpdate() {
    if (!lookDirty_) {
        if (UiSystem* ui = uiSystem(); ui && ui->lookCurrent(*this)) {
            return;
        }
    }
    refreshTransition();
}

} // namespace engine
