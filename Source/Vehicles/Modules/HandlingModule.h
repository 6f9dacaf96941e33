#pragma once

#include "Source/Vehicles/IModule.h"
#include "Source/Vehicles/RotationAngles.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velkora {

// Moves the car sideways at a rate set by the steering input and the car's handling level, and
// turns its nose a few degrees into the steer (straight ahead while it rubs a road edge).
class HandlingModule : public IModule {
public:
    HandlingModule(BasePlayerCar& master, Controls controls) : IModule(master, controls) {}

    float handlingMinTargetVal = 0.0f;
    float handlingMaxTargetVal = 0.0f;
    float handlingUpgradeContrVal = 0.0f; // sideways speed factor of this car
    float handlingTweakVal = 0.0f;
    float minUpgradeVal = 0.0f;
    float maxUpgradeVal = 100.0f;
    glm::vec3 steerVector{0.0f};
    glm::vec3 turnEulers{0.0f};
    glm::quat turnRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float turnAngle = 0.0f; // nose turn at full steer, degrees
    float turnDegreesApplied = 0.0f;

    void initializeModule() override;
    void updateModule(Controls controls) override;
    void steer(Controls controls);
    void turnBodyOnSteer();

private:
    // The nose turn, worked out again only when the steer changes.
    LastEulerRotation turnRotationOf_;
};

} // namespace velkora
