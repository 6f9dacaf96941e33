#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Texture;

// Screen rectangle in framebuffer pixels, origin top-left, y down.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    bool operator==(const UiRect&) const = default;
};

// A UI image: a solid colour, or a texture (or a sprite rect of it) tinted by the colour.
struct UiQuad {
    UiRect rect;
    glm::vec4 colour{1.0f};
    const Texture* texture = nullptr; // nullptr: solid colour; must live until endFrame
    UiRect sprite;                    // texture pixels, origin top-left; empty: the whole texture
    // 9-slice borders in texture pixels (left, top, right, bottom); all zero: plain stretch.
    // Corners keep their size on screen (times borderScale), edges and centre stretch.
    glm::vec4 border{0.0f};
    float borderScale = 1.0f;
    // Radial fill, clockwise from the top: 1 shows everything, 0 nothing.
    float fillAmount = 1.0f;
};

} // namespace engine
