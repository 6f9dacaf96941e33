/*
 * Glides a pop-up to the position of a target object. start() records the target and the starting
 * position, update() eases each axis towards the target every frame, and destroyPopUp() puts the
 * object back and hides the root panel.
 */
#include "Source/UI/PopUpDropper.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/RectTransform.h"

namespace velkora {

void PopUpDropper::awake() {
    if (!rootPopUpPanel || !toLocater || !thisTransform) {
        engine::Log::error("Some references are null");
    }
}

void PopUpDropper::start() {
    thisTransform = getComponent<engine::RectTransform>();
    // Read once, so later moves of the target are not followed.
    if (toLocater) {
        toPosition = toLocater->transform().position();
    }
    fromPos = transform().position();
}

void PopUpDropper::update() {
    const float dt = engine::Time::deltaTime();
    currentPosition = transform().position();
    for (int axis = 0; axis < 3; ++axis) {
        resultPosition[axis] = engine::math::smoothDamp(currentPosition[axis], toPosition[axis],
                                                        velocityVector[axis], snapSpeed, dt);
    }
    // Skips the write when the step changes nothing.
    if (resultPosition != currentPosition) {
        transform().setPosition(resultPosition);
    }
}

void PopUpDropper::destroyPopUp() {
    transform().setPosition(fromPos);
    if (rootPopUpPanel) {
        rootPopUpPanel->setActive(false);
    }
}

} // namespace velkora
