#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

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
};

} // namespace velkora
