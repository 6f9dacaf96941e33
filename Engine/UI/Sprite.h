#pragma once

#include "Engine/Render/UiTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

class Texture;

// A picture for UI images: a texture (or a rectangle of it) with a name. Without a texture
// the image draws as a plain rectangle of its colour. Two sprites are equal when they name,
// share and cut the same texture the same way.
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    UiRect rect;            // texture pixels, origin top-left; empty: the whole texture
    glm::vec4 border{0.0f}; // 9-slice borders in texture pixels (left, top, right, bottom)

    // The sprite's size in texture pixels (0 without a texture).
    glm::vec2 size() const;

    bool operator==(const Sprite&) const = default;
};

} // namespace engine
