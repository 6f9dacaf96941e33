#pragma once

#include "Engine/Core/Component.h"

#include <glm/glm.hpp>

namespace velkora {

// Moves and spins its object on top of whatever else moves it: a traffic car knocked away by a
// nitro bash.
class Knockback : public engine::Component {
public:
    glm::vec3 velocity{0.0f};    // world units per second
    glm::vec3 rotVelocity{0.0f}; // x 200 degrees per second, about the object's own axes

    void Reset() {
        velocity = glm::vec3(0.0f);
        rotVelocity = glm::vec3(0.0f);
    }

protected:
    void update() override;
};

} // namespace velkora
