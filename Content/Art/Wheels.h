#pragma once

#include "Engine/Render/Mesh.h"

#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace velkora::art {

// One wheel-set design: a tyre and a rim with spokes on both faces.
struct WheelStyle {
    std::string_view name;
    int spokes = 5;
    float spokeWidth = 0.14f; // across the spoke, in units of the wheel radius
    float twist = 0.0f;       // radians the outer end of a spoke trails its inner end
    bool crossed = false;     // a second set of spokes twisted the other way
    bool paired = false;      // spokes come in close pairs
    glm::vec4 rimColour{0.8f, 0.8f, 0.82f, 1.0f};
    glm::vec4 lipColour{0.8f, 0.8f, 0.82f, 1.0f};
    glm::vec4 hubColour{0.3f, 0.3f, 0.32f, 1.0f};
};

// Tyre outer radius 1 and width 1 (x from -0.5 to 0.5), axle along x, centred on the origin; the
// caller scales it by a wheel anchor's scale(). Rim radius as a share of the tyre radius.
inline constexpr float kRimRadius = 0.7f;

// The wheel sets, in garage order: WheelStock, WheelSpoke, WheelTurbine, WheelMesh, WheelBlade,
// WheelForged.
std::span<const WheelStyle> wheelStyles();
std::optional<WheelStyle> findWheelStyle(std::string_view name);

engine::Mesh buildWheel(const WheelStyle& style);

} // namespace velkora::art
