#pragma once

#include "Source/Utilities/CustomMono.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>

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
    // spinWheel for every wheel of a car (nulls are passed by), each turn worked out only when
    // the wheel is next read (Transform::spinAboutLocalX): the same rotation but for rounding.
    static void spinWheels(std::span<WheelObject* const> wheels, float rotationSpeed);
    // Sets the root's world rotation to (0, turnAmount, roll), keeping the root's roll.
    void turnWheel(float turnAmount);
    // Whether the root is as the last turn left it: neither it nor its parent turned since.
    bool rootAsTurned() const;

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;

private:
    static float spinMultiplier();

    float lastDeltaTime_ = 0.0f;
    float lastSpinAmount_ = 0.0f;
    float spinMultiplier_ = 150.0f;
    // The spin's quaternion factor for spinAngle_ degrees: the speed, and so the angle, stays
    // the same over many frames.
    float spinAngle_ = 0.0f;
    glm::quat spinFactor_{1.0f, 0.0f, 0.0f, 0.0f};
    // What the last turn left: the root's local rotation and its parent's world rotation.
    bool turned_ = false;
    glm::quat turnedLocal_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat turnedParent_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace velkora
