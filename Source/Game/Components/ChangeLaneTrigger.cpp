/*
 * Keeps a flag and a name that describe what is near the trigger box. Contacts set both, while a
 * countdown loaded from timer repeats a sphere test about once a second. That test can only lower
 * the flag; raising it again is left to triggerExit.
 */
#include "Source/Game/Components/ChangeLaneTrigger.h"

#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Source/DataControl/Constants.h"

namespace velkora {

void ChangeLaneTrigger::awake() {
    initializeCustomMono();
    if (sceneObject().layer() != Constants::LAYER_CHANGE_LANE_NUM) {
        sceneObject().setLayer(Constants::LAYER_CHANGE_LANE_NUM);
    }
}

void ChangeLaneTrigger::start() {
    counter = timer;
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(true);
    }
}

void ChangeLaneTrigger::update() {
    counter -= engine::Time::deltaTime();
    if (counter > 0.0f) {
        return;
    }
    // Reloaded with the full period, so the overshoot of a long frame is dropped: with 0.05 s left
    // and a 0.2 s frame, the next look is still 1 s away.
    counter = timer;
    if (cBoxCollider) {
        // Off and on again, so the contacts are reported afresh at the next step.
        cBoxCollider->setEnabled(false);
        cBoxCollider->setEnabled(true);
    }
    if (engine::Physics::checkSphere(transform().position(), kPerimeterRadius)) {
        setIsPerimeterClear(false);
    }
}

void ChangeLaneTrigger::triggerEnter(engine::BoxCollider& other) {
    setIsPerimeterClear(false);
    setObjectNameInRange(other.sceneObject().name());
}

void ChangeLaneTrigger::triggerExit(engine::BoxCollider& other) {
    setIsPerimeterClear(true);
    setObjectNameInRange("");
}

} // namespace velkora
