#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Source/Vehicles/RotationAngles.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velkora {

// A camera that trails its target at a set distance and height, turning and rising towards
// the target's yaw and height with damping. Runs after every other frame update.
class SmoothFollow : public engine::Component {
public:
    engine::WeakRef<engine::SceneObject> target; // the node to follow
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f;
    float heightDamping = 0.0f;

protected:
    void lateUpdate() override;

private:
    // What a frame's placement follows from: the target's world placement, this camera's own
    // (local) one, the frame time and the settings. Compared bit for bit.
    struct Inputs {
        glm::vec3 targetPosition{0.0f};
        glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float dt = 0.0f;
        float distance = 0.0f;
        float height = 0.0f;
        float rotationDamping = 0.0f;
        float heightDamping = 0.0f;
    };
    Inputs lastInputs_;
    // The last frame left the camera as it found it (a parentless camera only).
    bool settled_ = false;
    // The target's yaw, worked out again only when its rotation changes: it mostly drives
    // straight ahead while the camera trails it sideways.
    LastEulerYaw targetYaw_;
};

} // namespace velkora
