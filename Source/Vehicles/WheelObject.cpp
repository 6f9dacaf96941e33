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

float WheelObject::spinMultiplier() {
    return GameDataContainer::instance ? GameDataContainer::instance->wheelRotationMultiplier : 150.0f;
}

void WheelObject::spinWheel(float rotationSpeed) {
    if (GameDataContainer::instance) {
        spinMultiplier_ = GameDataContainer::instance->wheelRotationMultiplier;
    }
    const float deltaTime = engine::Time::deltaTime();
    const float amount = deltaTime * rotationSpeed * spinMultiplier_;
    // The factor of a turn about x alone; the speed, and so the angle, stays the same over many
    // frames.
    if (amount != spinAngle_) {
        spinAngle_ = amount;
        spinFactor_ = glm::angleAxis(glm::radians(amount), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    lastDeltaTime_ = deltaTime;
    lastSpinAmount_ = amount;
    const float angle = inverseSpinDirection ? amount : -amount;
    wheelRotation = glm::vec3(angle, 0.0f, 0.0f);
    if (angle == 0.0f) {
        return; // a standing wheel keeps its rotation
    }
    // Transform::rotate(wheelRotation) in local space; backwards is the same turn undone.
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() *
                       (inverseSpinDirection ? spinFactor_ : glm::conjugate(spinFactor_)));
}

void WheelObject::spinWheels(std::span<WheelObject* const> wheels, float rotationSpeed) {
    const float deltaTime = engine::Time::deltaTime();
    const float multiplier = spinMultiplier();
    const float amount = deltaTime * rotationSpeed * multiplier;
    const float radians = glm::radians(amount);
    for (WheelObject* wheel : wheels) {
        if (!wheel) {
            continue;
        }
        wheel->spinMultiplier_ = multiplier;
        wheel->lastDeltaTime_ = deltaTime;
        wheel->lastSpinAmount_ = amount;
        const bool forwards = wheel->inverseSpinDirection;
        wheel->wheelRotation = glm::vec3(forwards ? amount : -amount, 0.0f, 0.0f);
        // The turn is worked out when the wheel is next read (drawn): a frame that draws
        // nothing pays a store for it.
        wheel->transform().spinAboutLocalX(forwards ? radians : -radians);
    }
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
