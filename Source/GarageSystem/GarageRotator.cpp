/*
 * Turns a node by speed times frame time, so the rate does not depend on the frame rate.
 */
#include "Source/GarageSystem/GarageRotator.h"

#include "Engine/Core/Time.h"

namespace velkora {

void GarageRotator::update() {
    if (turned_) {
        turned_->rotate(glm::vec3(0.0f, engine::Time::deltaTime() * ratationSpeed, 0.0f), false);
    }
}

} // namespace velkora
