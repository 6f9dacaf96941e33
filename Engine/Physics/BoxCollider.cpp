/*
 * Stores the box's settings and forwards each change to the physics world while id_ is set;
 * otherwise only the fields change.
 */
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/PhysicsSystem.h"

namespace engine {

void BoxCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    if (!id_.isNull()) {
        system_->world_.setCenter(id_, center);
    }
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    if (!id_.isNull()) {
        system_->world_.setSize(id_, size);
    }
}

void BoxCollider::setIsTrigger(bool isTrigger) {
    isTrigger_ = isTrigger;
    if (!id_.isNull()) {
        system_->world_.setTrigger(id_, isTrigger);
    }
}

void BoxCollider::onEnable() {
    // Set before registering, because the setters reach the world through system_ once id_ is not
    // null.
    system_ = &runtime().system<PhysicsSystem>();
    system_->registerCollider(*this);
}

void BoxCollider::onDisable() {
    if (system_) {
        system_->unregisterCollider(*this);
    }
}

} // namespace engine
