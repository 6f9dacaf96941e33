#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

class Texture;

// One point of a line renderer's polyline.
struct LinePoint {
    glm::vec3 position{0.0f};
    float width = 0.1f; // world units
    glm::vec4 colour{1.0f};
};

enum class LineAlignment : std::uint8_t {
    View, // the ribbon turns to face the camera
    Flat, // the ribbon lies in the x/z plane (marks on the road)
};

// A camera-facing billboard.
struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f; // world units, edge length
    glm::vec4 colour{1.0f};
    float rotation = 0.0f; // radians, about the view axis
};

enum class ParticleBlend : std::uint8_t { Alpha, Additive };

// Without a texture a particle is a soft round puff.
struct ParticleStyle {
    const Texture* texture = nullptr; // must live until endFrame
    ParticleBlend blend = ParticleBlend::Alpha;

    bool operator==(const ParticleStyle&) const = default;
};

// A soft dark ellipse laid on the ground under an object.
struct BlobShadow {
    glm::vec3 position{0.0f}; // the object's position; the shadow goes to the frame's ground height
    glm::vec2 size{1.0f};     // across (local x) and along (local z)
    float alpha = 0.5f;
    float yaw = 0.0f; // radians about +y
};

} // namespace engine
