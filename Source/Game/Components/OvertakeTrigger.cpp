#include "Source/Game/Components/OvertakeTrigger.h"

#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Source/DataControl/Constants.h"

namespace velkora {

void OvertakeTrigger::start() {
    if (!cBoxCollider) {
        return;
    }
    cBoxCollider->setIsTrigger(true);
    const glm::vec3 size = cBoxCollider->size();
    cBoxCollider->setSize({size.x * kWidthScale, size.y, size.z * kLengthScale});
}

void OvertakeTrigger::triggerEnter(engine::BoxCollider& other) {
    if (_wasTriggered || !other.sceneObject().compareTag(Constants::TAG_PLAYER)) {
        return;
    }
    _wasTriggered = true;
    onOvertakeTrigger.raise();
}

void OvertakeTrigger::update() {
    if (!_wasTriggered) {
        return;
    }
    _delayTimer -= engine::Time::deltaTime();
    if (_delayTimer <= 0.0f) {
        _wasTriggered = false;
        // Every lock lasts the full time, not only the first one of the trigger's life: the
        // cars are recycled for the whole race, so a lock that ended in the next frame would let
        // a player weaving beside one car score it again and again.
        _delayTimer = kLockSeconds;
    }
}

} // namespace velkora
