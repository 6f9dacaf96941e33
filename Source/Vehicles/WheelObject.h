#pragma once

#include "Source/Utilities/CustomMono.h"

#include <glm/glm.hpp>

namespace velkora {

// A wheel model of the player's car. Its own node spins about its x axis; its root (the wheel
// anchor it hangs from) turns for steering.
class WheelObject : public CustomMono {
public:
    engine::Transform* rootTransform = nullptr; // an ancestor of this wheel, in the same car
    bool inverseSpinDirection = false;
    glm::vec3 wheelRotation{0.0f}; // last spin applied, degrees
    glm::vec3 wheelTurn{0.0f};     // last turn applied, Euler degrees

    void setRootTransform(engine::Transform* root) { rootTransform = root; }

    // Spins the wheel by frame time x rotationSpeed x the game data's wheelRotationMultiplier
    // degrees: backwards about its own x axis, forwards when inverseSpinDirection is set.
    void spinWheel(float rotationSpeed);
    // Sets the root's world rotation to (0, turnAmount, roll), keeping the root's roll.
    void turnWheel(float turnAmount);

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;

private:
    float lastDeltaTime_ = 0.0f;
    float lastSpinAmount_ = 0.0f;
    float spinMultiplier_ = 150.0f;
};

} // namespace velkora
