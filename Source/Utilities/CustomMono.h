#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Rigidbody;
class BoxCollider;
} // namespace engine

namespace velkora {

// Common component base with cached references to its own scene object, transform, rigid
// body and box collider. The references live as long as the scene object.
class CustomMono : public engine::Component {
public:
    engine::SceneObject* cSceneObject = nullptr;
    engine::Transform* cTransform = nullptr;
    engine::Rigidbody* cRigidBody = nullptr;
    engine::BoxCollider* cBoxCollider = nullptr;

    // Fills the cached references; the body and collider only when the object has them
    // (otherwise they keep their previous value).
    void initializeCustomMono();
};

} // namespace velkora
