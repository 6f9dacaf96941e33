#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace velkora::art {

struct Paint {
    std::string_view name;
    glm::vec4 colour; // RGBA in [0, 1], the tint of a car body's material
};

// The garage paints, in garage order: PaintSunset, PaintArctic, PaintGraphite, PaintCobalt,
// PaintCrimson, PaintLime, PaintViolet, PaintTeal, PaintGold, PaintMidnight.
std::span<const Paint> paints();
std::optional<Paint> findPaint(std::string_view name);

// Everyday colours for traffic bodies, picked per car by the traffic templates.
std::span<const glm::vec4> trafficPaintColours();

} // namespace velkora::art
