/*
 * Shared base of the input kinds: decides when input may be read, moves pairs of opposed ramps and
 * makes held buttons look pressed. stepRamps passes both of its buttons to showHeld. Between
 * beginHeldLooks and endHeldLooks the selection changes collect in selection_ and reach the UI in
 * a single call.
 */
#include "Source/InputControl/BaseInput.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/UiSystem.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/ButtonHelper.h"
#include "Source/InputControl/UIButton.h"

#include <algorithm>

namespace velkora {

bool BaseInput::isGateOpen() {
    if (engine::Time::timeScale() <= 0.01f) {
        return false;
    }
    RaceMaster* race = RaceMaster::instance.get();
    return race && !race->gameEndingSoon && race->IsGameOn();
}

float BaseInput::stepRamps(bool positive, bool negative, float posSens, float negSens, float& up, float& down,
                           UIButton* positiveButton, UIButton* negativeButton) {
    const float dt = engine::Time::deltaTime();
    // At sensitivity 2 and a frame of 0.02 s the ramp moves by 0.04, so a full rise takes 25
    // frames; a sensitivity of 0 freezes it. With both buttons held to the end, 1 and -1 add up to
    // 0.
    up += positive ? dt * posSens : -dt * posSens;
    up = std::clamp(up, 0.0f, 1.0f);
    down += negative ? -dt * negSens : dt * negSens;
    down = std::clamp(down, -1.0f, 0.0f);
    showHeld(positiveButton, positive);
    showHeld(negativeButton, negative);
    return up + down;
}

// The look of one held (or released) control: selected and showing its pressed sprite while
// held; back to normal, and no longer selected, once released.
void BaseInput::showHeld(UIButton* button, bool held) {
    if (!button) {
        return;
    }
    engine::Selectable* look = button->look();
    engine::SceneObject* object = &button->sceneObject();
    engine::UiSystem* ui = ui_;
    if (!gathering_ || !ui) {
        ui = button->runtime().findSystem<engine::UiSystem>();
        if (gathering_ && ui) {
            // The first button of the update: where the selection stands before it.
            ui_ = ui;
            selection_ = ui->selectedObject();
        }
    }
    if (held) {
        if (gathering_ && ui) {
            selection_ = object;
        } else if (ui) {
            ui->setSelectedObject(object);
        }
        ButtonHelper::ChangeButtonToHoverState(look);
    } else {
        if (gathering_ && ui) {
            // Only the button that holds the selection gives it up, so a released brake does not
            // deselect a held gas button.
            if (selection_ == object) {
                selection_ = nullptr;
            }
        } else if (ui && ui->selectedObject() == object) {
            ui->setSelectedObject(nullptr);
        }
        ButtonHelper::ChangeButtonToNormalState(look);
    }
}

void BaseInput::beginHeldLooks() {
    gathering_ = true;
    ui_ = nullptr;
    selection_ = nullptr;
}

void BaseInput::endHeldLooks() {
    // ui_ is still null when no button was shown, and the UI's selection is then left untouched.
    if (gathering_ && ui_) {
        ui_->setSelectedObject(selection_);
    }
    gathering_ = false;
    ui_ = nullptr;
    selection_ = nullptr;
}

} // namespace velkora
