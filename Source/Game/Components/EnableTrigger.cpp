/*
 * Makes its box a trigger at start, then raises an event without arguments for each entering
 * collider tagged as a traffic car.
 */
#include "Source/Game/Components/EnableTrigger.h"

#include "Engine/Physics/BoxCollider.h"
#include "Source/DataControl/Constants.h"

namespace velkora {

void EnableTrigger::start() {
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(true);
    }
}

void EnableTrigger::triggerEnter(engine::BoxCollider& other) {
    if (other.sceneObject().compareTag(Constants::TAG_TRAFFIC_CAR)) {
        onTouchEnable.raise();
    }
}

} // namespace velkora
