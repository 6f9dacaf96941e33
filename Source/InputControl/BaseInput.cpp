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

namespace {

// The look of one held (or released) control: selected and showing its pressed sprite while
// held; back to normal, and no longer selected, once released.
void showHeld(UIButton* button, bool held) {
    if (!button) {
        return;
    }
    auto* look = button->getComponent<engine::Selectable>();
    engine::UiSystem* ui = button->runtime().findSystem<engine::UiSystem>();
    engine::SceneObject* object = &button->sceneObject();
    if (held) {
        if (ui) {
            ui->setSelectedObject(object);
        }
        ButtonHelper::ChangeButtonToHoverState(look);
    } else {
        if (ui && ui->selectedObject() == object) {
            ui->setSelectedObject(nullptr);
        }
        ButtonHelper::ChangeButtonToNormalState(look);
    }
}

} // namespace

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
    up += positive ? dt * posSens : -dt * posSens;
    up = std::clamp(up, 0.0f, 1.0f);
    down += negative ? -dt * negSens : dt * negSens;
    down = std::clamp(down, -1.0f, 0.0f);
    showHeld(positiveButton, positive);
    showHeld(negativeButton, negative);
    return up + down;
}

} // namespace velkora
