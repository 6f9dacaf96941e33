/*
 * Paints a radial glow onto the float canvas and turns the finished canvas into an 8-bit RGBA
 * bitmap. Drawing accumulates in px_, row by row from the top, and image() only reads it, so
 * painting can go on after an export.
 */
#include "Content/Art/Painter2D.h"

namespace velkora::art {

// Alpha is colour.a times t raised to the power, where t runs from 1 at the centre to 0 at the
// radius: halfway out, a power of 2 leaves a quarter. The radius must be positive.
void Canvas::glow(glm::vec2 centre, float radius, const glm::vec4& colour, float power) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float t = 1.0f - std::min(glm::length(p - centre) / radius, 1.0f);
            if (t > 0.0f) {
                blend(px_[std::size_t(y) * width_ + x],
                      glm::vec4(glm::vec3(colour), colour.a * std::pow(t, power)));
            }
        }
    }
}

engine::Bitmap Canvas::image() const {
    engine::Bitmap img(width_, height_);
    constexpr float kVisible = 0.5f / 255.0f; // rounds to a non-zero alpha byte
    // Clamps, then rounds to nearest, so 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = std::size_t(y) * width_ + x;
            glm::vec4 c = px_[i];
            if (c.a < kVisible) {
                // A transparent pixel takes a neighbour's colour, so filtering at shape edges does
                // not pull in black from the empty background.
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                // The first visible neighbour wins: left, right, above, below. Neighbours are read
                // from px_, so a colour spreads one pixel and no further.
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < width_ && ny[k] < height_) {
                        const glm::vec4& n = px_[std::size_t(ny[k]) * width_ + nx[k]];
                        if (n.a >= kVisible) {
                            c = glm::vec4(glm::vec3(n), 0.0f);
                            break;
                        }
                    }
                }
                c.a = 0.0f;
            }
            std::uint8_t* out = &img.pixels[i * 4];
            out[0] = byte(c.r);
            out[1] = byte(c.g);
            out[2] = byte(c.b);
            out[3] = byte(c.a);
        }
    }
    return img;
}

} // namespace velkora::art
