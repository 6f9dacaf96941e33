#include "Source/Vehicles/Cameras/SmoothFollow.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Source/Vehicles/Cameras/CameraMath.h"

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

    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;
    const float yaw = engine::math::lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float y = engine::math::lerp(self.position().y, wantedHeight, heightDamping * dt);

    const glm::vec3 back =
        engine::Transform::fromEuler(glm::vec3(0.0f, yaw, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 p = targetPosition - back * distance;
    p.y = y;
    self.setPosition(p);
    lookAtPoint(self, targetPosition);
}

} // namespace velkora
