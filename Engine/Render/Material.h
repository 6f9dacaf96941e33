#pragma once

#include "Engine/Render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

// How a mesh is shaded. Colour multiplies the vertex colours and the texture;
// uv = mesh uv * textureScale + textureOffset.
struct Material {
    glm::vec4 colour{1.0f};
    std::shared_ptr<const Texture> texture;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    bool unlit = false;       // ignores the light (still fogged)
    bool transparent = false; // alpha-blended, drawn after the opaque scene back to front
    bool doubleSided = false; // no back-face culling
};

} // namespace engine
