/*
 * Sets up the trigger box and filters what enters it; the tag is read from the collider's own
 * scene object, which is also what the subclass receives.
 */
#include "Source/Game/Components/TrafficCarTrigger.h"

#include "Engine/Physics/BoxCollider.h"
#include "Source/DataControl/Constants.h"

namespace velkora {

void TrafficCarTrigger::start() {
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(true);
    }
}

void TrafficCarTrigger::triggerEnter(engine::BoxCollider& other) {
    if (other.sceneObject().compareTag(Constants::TAG_TRAFFIC_CAR)) {
        trafficCarEntered(other.sceneObject());
    }
}

} // namespace velkora
