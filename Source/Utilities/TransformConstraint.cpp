/*
 * Copies the target's position plus an offset while the target is active, and otherwise counts
 * down to its own destruction.
 */
#include "Source/Utilities/TransformConstraint.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace velkora {

void TransformConstraint::update() {
    engine::SceneObject* t = target.get();
    if (t && t->activeInHierarchy()) {
        transform().setPosition(t->transform().position() + offset);
        return;
    }
    // A target that returns stops the countdown but does not refill it.
    persistLifespan -= engine::Time::deltaTime();
    if (persistLifespan <= 0.0f) {
        runtime().destroy(&sceneObject());
    }
}

} // namespace velkora
