/*
 * Adds the knock's travel and spin to the object's transform every frame, skipping whichever of
 * the two is zero.
 */
#include "Source/Vehicles/Knockback.h"

#include "Engine/Core/Time.h"

namespace velkora {

void Knockback::update() {
    const float dt = engine::Time::deltaTime();
    if (velocity != glm::vec3(0.0f)) {
        transform().setPosition(transform().position() + velocity * dt);
    }
    if (rotVelocity != glm::vec3(0.0f)) {
        transform().rotate(rotVelocity * dt * 200.0f, false);
    }
}

} // namespace velkora
