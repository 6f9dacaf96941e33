/*
 * Moves the camera after the target has moved, easing its yaw and height but keeping the
 * horizontal distance exact. Each frame gathers its inputs, skips the work if the camera has
 * settled and nothing changed, and otherwise places and aims it anew.
 */
#include "Source/Vehicles/Cameras/SmoothFollow.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Source/Vehicles/Cameras/CameraMath.h"
#include "Source/Vehicles/RotationAngles.h"

#include <cstring>

namespace velkora {

void SmoothFollow::lateUpdate() {
    engine::SceneObject* followed = target.get();
    if (!followed) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = followed->transform();
    engine::Transform& self = transform();
    const glm::vec3 targetPosition = t.position();

    // A camera that the last frame left where it was, following a target that has not moved,
    // would be put in the same place again.
    const Inputs inputs{targetPosition, t.rotation(), self.localPosition(), self.localRotation(), dt,
                        distance,       height,       rotationDamping,      heightDamping};
    // The inputs hold only the local pose, so a moving parent would go unnoticed; a parented
    // camera is therefore worked out every frame.
    const bool unparented = self.parent() == nullptr;
    if (settled_ && unparented && std::memcmp(&inputs, &lastInputs_, sizeof(Inputs)) == 0) {
        return;
    }
    lastInputs_ = inputs;

    const float wantedYaw = targetYaw_(inputs.targetRotation);
    const float wantedHeight = targetPosition.y + height;
    // Closes a share of the gap: with damping 3 at 60 frames per second that is 5%, so a 20 degree
    // gap shrinks by 1 degree.
    const float yaw = engine::math::lerpAngle(eulerYaw(self.rotation()), wantedYaw, rotationDamping * dt);
    const float y = engine::math::lerp(self.position().y, wantedHeight, heightDamping * dt);

    const glm::vec3 back =
        engine::Transform::fromEuler(glm::vec3(0.0f, yaw, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 p = targetPosition - back * distance;
    p.y = y;
    self.setPosition(p);
    lookAtPoint(self, targetPosition);
    // Settled means this frame's result equals the pose it began with, bit for bit, so identical
    // inputs would give it again.
    settled_ = unparented && std::memcmp(&self.localPosition(), &inputs.position, sizeof(glm::vec3)) == 0 &&
               std::memcmp(&self.localRotation(), &inputs.rotation, sizeof(glm::quat)) == 0;
}

} // namespace velkora
