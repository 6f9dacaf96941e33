#pragma once

#include "Engine/Core/Component.h"

#include <glm/glm.hpp>

namespace velkora {

// The garage camera: circles the world origin on its own and is turned by the player's swipes
// (the garage adds to desiredAzi and desiredLat).
class OrbitalCamera : public engine::Component {
public:
    float radius = 7.0f;
    float azimuth = 90.0f;  // degrees
    float latitude = 20.0f; // degrees
    float desiredAzi = 90.0f;
    float desiredLat = 20.0f;
    float azimuthDrift = 5.0f; // degrees per second added to desiredAzi
    float clampLatMin = 10.0f;
    float clampLatMax = 70.0f;
    glm::vec3 lookAt{0.0f, 0.6f, 0.0f};

    // The camera position for the current angles, on a sphere round the world origin.
    glm::vec3 GetCartesian() const;
    void MoveSpherical(float deltLat, float deltaAzi);

protected:
    void start() override;
    void update() override;
};

} // namespace velkora
