#pragma once

#include "Engine/Render/Bitmap.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

namespace velkora::art {

// Signed distances in pixels (negative inside), the building blocks of the procedural sprites.
namespace sdf {

inline float circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

inline float ring(glm::vec2 p, glm::vec2 c, float r, float thickness) {
    return std::fabs(glm::length(p - c) - r) - thickness * 0.5f;
}

inline float roundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A capsule from a to b.
inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// A convex polygon, corners in either order.
inline float convex(glm::vec2 p, std::span<const glm::vec2> pts) {
    float area = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float s = area >= 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const glm::vec2 e = glm::normalize(b - a);
        const glm::vec2 outward = s * glm::vec2(e.y, -e.x);
        d = std::max(d, glm::dot(p - a, outward));
    }
    return d;
}
inline float convex(glm::vec2 p, std::initializer_list<glm::vec2> pts) {
    return convex(p, std::span<const glm::vec2>(pts.begin(), pts.size()));
}

// A polyline of capsules.
inline float stroke(glm::vec2 p, std::span<const glm::vec2> pts, float radius) {
    float d = 1e9f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        d = std::min(d, segment(p, pts[i], pts[i + 1], radius));
    }
    return d;
}

inline glm::vec2 rotate(glm::vec2 p, glm::vec2 c, float angle) {
    const float s = std::sin(angle), co = std::cos(angle);
    const glm::vec2 d = p - c;
    return c + glm::vec2(co * d.x - s * d.y, s * d.x + co * d.y);
}

} // namespace sdf

// A floating-point RGBA canvas painted with anti-aliased shapes, composited "over" in straight
// alpha. Pixel centres sit at (x + 0.5, y + 0.5), y down.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), px_(std::size_t(width) * height, glm::vec4(0)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    glm::vec2 size() const { return {float(width_), float(height_)}; }

    // colourAt(p) gives the colour at pixel centre p; the shape's edge is anti-aliased over a pixel.
    // Shapes are distance bounds that change at most twice as fast as the true distance, so an
    // 4 x 4 block whose centre lies far enough outside is skipped whole.
    template <typename Shape, typename Shade> void paint(Shape&& shape, Shade&& colourAt) {
        constexpr int kBlock = 4;
        constexpr float kSkip = 2.0f * 0.7072f * float(kBlock) + 1.0f;
        for (int by = 0; by < height_; by += kBlock) {
            for (int bx = 0; bx < width_; bx += kBlock) {
                const glm::vec2 centre(float(bx) + kBlock * 0.5f, float(by) + kBlock * 0.5f);
                if (shape(centre) > kSkip) {
                    continue;
                }
                for (int y = by; y < std::min(by + kBlock, height_); ++y) {
                    for (int x = bx; x < std::min(bx + kBlock, width_); ++x) {
                        const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                        const float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                        if (cover > 0.0f) {
                            glm::vec4 c = colourAt(p);
                            c.a *= cover;
                            blend(px_[std::size_t(y) * width_ + x], c);
                        }
                    }
                }
            }
        }
    }
    template <typename Shape> void fill(Shape&& shape, const glm::vec4& colour) {
        paint(std::forward<Shape>(shape), [&](glm::vec2) { return colour; });
    }
    // A soft radial glow: alpha falls from `colour.a` at the centre to 0 at `radius`.
    void glow(glm::vec2 centre, float radius, const glm::vec4& colour, float power = 2.0f);

    engine::Bitmap image() const;

private:
    static void blend(glm::vec4& dst, const glm::vec4& src) {
        const float a = src.a + dst.a * (1.0f - src.a);
        if (a <= 1e-6f) {
            dst = glm::vec4(0.0f);
            return;
        }
        const glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / a;
        dst = glm::vec4(rgb, a);
    }

    int width_;
    int height_;
    std::vector<glm::vec4> px_;
};

} // namespace velkora::art
