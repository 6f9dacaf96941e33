#pragma once

#include "Engine/Core/Transform.h"

#include <glm/glm.hpp>

namespace velkora {

// Turns the node so its local +z points at `target`, keeping world up (+y) up. A target at the
// node's own position, or straight above or below it, keeps the yaw it can.
inline void lookAtPoint(engine::Transform& node, const glm::vec3& target) {
    const glm::vec3 to = target - node.position();
    if (glm::dot(to, to) < 1e-12f) {
        return;
    }
    const glm::vec3 forward = glm::normalize(to);
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    if (glm::dot(right, right) < 1e-12f) {
        right = node.right(); // looking straight up or down
    }
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    node.setRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

} // namespace velkora
