#include "Source/Vehicles/WheelObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Vehicles/RotationAngles.h"

#include <cstring>

namespace velkora {

namespace {

const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

bool sameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

glm::quat parentRotation(const engine::Transform& t) {
    return t.parent() ? t.parent()->rotation() : kIdentity;
}

} // namespace

void WheelObject::start() {
    if (!rootTransform) {
        engine::Log::error("Root transform is null");
    }
}

void WheelObject::spinWheel(float rotationSpeed) {
    if (GameDataContainer::instance) {
        spinMultiplier_ = GameDataContainer::instance->wheelRotationMultiplier;
    }
    lastDeltaTime_ = engine::Time::deltaTime();
    lastSpinAmount_ = lastDeltaTime_ * rotationSpeed * spinMultiplier_;
    const float angle = inverseSpinDirection ? lastSpinAmount_ : -lastSpinAmount_;
    wheelRotation = glm::vec3(angle, 0.0f, 0.0f);
    if (angle == 0.0f) {
        return; // a standing wheel keeps its rotation
    }
    // Transform::rotate(wheelRotation) in local space: a turn about x alone is this one factor.
    if (angle != spinAngle_) {
        spinAngle_ = angle;
        spinFactor_ = glm::angleAxis(glm::radians(angle), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * spinFactor_);
}

bool WheelObject::rootAsTurned() const {
    return turned_ && rootTransform && sameBits(rootTransform->localRotation(), turnedLocal_) &&
           sameBits(parentRotation(*rootTransform), turnedParent_);
}

void WheelObject::turnWheel(float turnAmount) {
    if (!rootTransform) {
        return;
    }
    // While the root is as the last turn left it, its roll is the one set then, and the same turn
    // again would change nothing.
    const bool asTurned = rootAsTurned();
    if (asTurned && turnAmount == wheelTurn.y) {
        return;
    }
    const float roll = asTurned ? wheelTurn.z : eulerRoll(rootTransform->rotation());
    wheelTurn = glm::vec3(0.0f, turnAmount, roll);
    rootTransform->setEulerAngles(wheelTurn);
    turned_ = true;
    turnedLocal_ = rootTransform->localRotation();
    turnedParent_ = parentRotation(*rootTransform);
}

} // namespace velkora
