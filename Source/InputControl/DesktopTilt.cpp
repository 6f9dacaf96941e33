/*
 * Feeds the mouse's horizontal position into InputState as a sideways acceleration whenever the
 * pointer has moved, provided a mouse is present and the settings select tilt.
 */
#include "Source/InputControl/DesktopTilt.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Source/DataControl/SettingsDataContainer.h"

#include <algorithm>

namespace velkora {

float DesktopTilt::accelerationForPointer(float x, float width) {
    if (width <= 0.0f) {
        return 0.0f;
    }
    // In a window 800 wide, x = 600 gives 0.75 * 2 - 1 = 0.5; a pointer outside the window is held
    // at -1 or 1.
    return std::clamp(x / width * 2.0f - 1.0f, -1.0f, 1.0f);
}

void DesktopTilt::beginFrame(engine::Runtime& runtime) {
    engine::InputState* input = runtime.findSystem<engine::InputState>();
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    if (!input || !input->mousePresent() || !settings || settings->inputType() != INPUT_TYPE::TILT) {
        return;
    }
    const glm::vec2 pointer = input->mousePosition();
    if (pointer == lastPointer_) {
        return;
    }
    // Recorded only past the tilt check, so a move made in another mode still counts once tilt is
    // chosen.
    lastPointer_ = pointer;
    const float x = accelerationForPointer(pointer.x, static_cast<float>(runtime.screenWidth()));
    input->setAcceleration({x, 0.0f, 0.0f});
}

void installDesktopTilt(engine::Runtime& runtime) {
    runtime.system<engine::InputState>();
    runtime.system<DesktopTilt>();
}

} // namespace velkora
