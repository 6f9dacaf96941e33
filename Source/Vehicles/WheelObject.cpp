#include "Source/Vehicles/WheelObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameDataContainer.h"

namespace velkora {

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
    transform().rotate(wheelRotation, false);
}

void WheelObject::turnWheel(float turnAmount) {
    if (!rootTransform) {
        return;
    }
    const float roll = rootTransform->eulerAngles().z;
    wheelTurn = glm::vec3(0.0f, turnAmount, roll);
    rootTransform->setEulerAngles(wheelTurn);
}

} // namespace velkora
