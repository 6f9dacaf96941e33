/*
 * Makes its box a trigger at start, then raises a static event carrying the scene object of each
 * entering traffic car; other tags are ignored.
 */
#include "Source/Game/Components/DisableTrigger.h"

#include "Engine/Physics/BoxCollider.h"
#include "Source/DataControl/Constants.h"

namespace velkora {

void DisableTrigger::start() {
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(true);
    }
}

void DisableTrigger::triggerEnter(engine::BoxCollider& other) {
    if (other.sceneObject().compareTag(Constants::TAG_TRAFFIC_CAR)) {
        onTouchDisable.raise(&other.sceneObject());
    }
}

} // namespace velkora
