#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

#include <glm/glm.hpp>

namespace velkora {

// Makes an effect follow a target's position; once the target is gone or inactive the effect
// destroys itself after `maxPersistLifespan` seconds.
class TransformConstraint : public engine::Component {
public:
    float maxPersistLifespan = 0.0f;
    engine::WeakRef<engine::SceneObject> target; // the followed transform's object
    glm::vec3 offset{0.0f};
    float persistLifespan = 0.0f;

    void setTarget(engine::Transform* t) { target = t ? &t->sceneObject() : nullptr; }

protected:
    void awake() override { maxPersistLifespan = persistLifespan; }
    void onEnable() override { persistLifespan = maxPersistLifespan; }
    void update() override;
};

} // namespace velkora
