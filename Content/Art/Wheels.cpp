/*
 * Holds the table of wheel designs and turns one into a mesh. The tyre, rim, lip and hub are
 * profiles of x and radius spun round the axle, and spokes are straight beams laid over both
 * faces. The parts overlap slightly instead of meeting edge to edge, so changing one radius or
 * depth means checking its neighbours.
 */
#include "Content/Art/Wheels.h"

#include "Content/Art/MeshBuilder.h"

#include <array>
#include <cmath>
#include <numbers>

namespace velkora::art {

namespace {

const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 kSidewall{0.12f, 0.12f, 0.13f, 1.0f};

constexpr glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Values are positional and follow the field order of WheelStyle. The two flags are crossed, then
// paired; swapping them would still compile.
const std::array<WheelStyle, 6> kStyles = {{
    {"WheelStock", 5, 0.16f, 0.0f, false, false, rgb(0.78f, 0.8f, 0.82f), rgb(0.85f, 0.86f, 0.88f),
     rgb(0.35f, 0.35f, 0.37f)},
    {"WheelSpoke", 10, 0.07f, 0.0f, false, false, rgb(0.25f, 0.26f, 0.28f), rgb(0.7f, 0.71f, 0.73f),
     rgb(0.12f, 0.12f, 0.13f)},
    {"WheelTurbine", 12, 0.08f, 0.45f, false, false, rgb(0.42f, 0.44f, 0.47f), rgb(0.6f, 0.62f, 0.65f),
     rgb(0.8f, 0.1f, 0.08f)},
    {"WheelMesh", 8, 0.06f, 0.5f, true, false, rgb(0.85f, 0.68f, 0.25f), rgb(0.88f, 0.74f, 0.35f),
     rgb(0.6f, 0.45f, 0.15f)},
    {"WheelBlade", 4, 0.07f, 0.0f, false, true, rgb(0.08f, 0.08f, 0.09f), rgb(0.85f, 0.08f, 0.06f),
     rgb(0.08f, 0.08f, 0.09f)},
    {"WheelForged", 6, 0.22f, 0.0f, false, false, rgb(0.62f, 0.46f, 0.26f), rgb(0.7f, 0.55f, 0.33f),
     rgb(0.2f, 0.2f, 0.22f)},
}};

// Angles start at +y and turn towards +z. Different inner and outer angles make the beam lean,
// which is how twist is drawn.
void spoke(MeshBuilder& b, float x, float angleIn, float angleOut, float rIn, float rOut, float width,
           const glm::vec4& colour) {
    const glm::vec3 from(x, rIn * std::cos(angleIn), rIn * std::sin(angleIn));
    const glm::vec3 to(x, rOut * std::cos(angleOut), rOut * std::sin(angleOut));
    b.beam(from, to, 0.1f, width, colour);
}

} // namespace

std::span<const WheelStyle> wheelStyles() {
    return kStyles;
}

std::optional<WheelStyle> findWheelStyle(std::string_view name) {
    for (const WheelStyle& s : kStyles) {
        if (s.name == name) {
            return s;
        }
    }
    return std::nullopt;
}

engine::Mesh buildWheel(const WheelStyle& style) {
    MeshBuilder b;
    constexpr int kSegments = 18;
    const float ri = kRimRadius;
    const glm::vec2 tyre[] = {{-0.5f, ri},   {0.5f, ri},     {0.5f, 0.86f},
                              {0.42f, 1.0f}, {-0.42f, 1.0f}, {-0.5f, 0.86f}};
    b.lathe(tyre, kSegments, kTyre);
    // Sidewall bands so the tyre reads as round even when flat-shaded.
    const glm::vec2 wall[] = {
        {-0.52f, ri + 0.04f}, {0.52f, ri + 0.04f}, {0.52f, ri + 0.1f}, {-0.52f, ri + 0.1f}};
    b.lathe(wall, kSegments, kSidewall, 0.1f);

    // Dished rim: a lip ring at the tyre and a face recessed towards the middle.
    const glm::vec2 rim[] = {{-0.2f, 0.0f},       {0.2f, 0.0f},         {0.2f, ri - 0.14f},
                             {0.42f, ri + 0.02f}, {-0.42f, ri + 0.02f}, {-0.2f, ri - 0.14f}};
    // The rim reaches 0.72, just past the tyre's inner radius of 0.7, which closes the joint.
    b.lathe(rim, kSegments, style.rimColour);
    const glm::vec2 lip[] = {
        {-0.44f, ri - 0.03f}, {0.44f, ri - 0.03f}, {0.44f, ri + 0.02f}, {-0.44f, ri + 0.02f}};
    b.lathe(lip, kSegments, style.lipColour);
    const glm::vec2 hub[] = {{-0.34f, 0.0f}, {0.34f, 0.0f},  {0.34f, 0.14f},
                             {0.3f, 0.17f},  {-0.3f, 0.17f}, {-0.34f, 0.14f}};
    b.lathe(hub, 8, style.hubColour);

    // At least one spoke is assumed, as the step divides by this count.
    const int n = std::max(1, style.spokes);
    const float step = 2.0f * std::numbers::pi_v<float> / float(n);
    for (float x : {-0.26f, 0.26f}) {
        // The spokes twist the same way seen from outside on both faces.
        const float twist = x > 0.0f ? style.twist : -style.twist;
        for (int i = 0; i < n; ++i) {
            const float a = step * float(i);
            if (style.paired) {
                spoke(b, x, a - 0.09f, a - 0.13f, 0.14f, ri - 0.06f, style.spokeWidth, style.rimColour);
                spoke(b, x, a + 0.09f, a + 0.13f, 0.14f, ri - 0.06f, style.spokeWidth, style.rimColour);
            } else {
                // The beam starts at radius 0.14, inside the hub's 0.17, and ends at 0.64, where
                // the rim's slope has risen to x 0.31 and buries the end at 0.26.
                spoke(b, x, a, a + twist, 0.14f, ri - 0.06f, style.spokeWidth, style.rimColour);
            }
            if (style.crossed) {
                // The second set starts half a step round and leans the other way. Pushing it out
                // to x 0.273 keeps crossing spokes from sharing the same faces.
                spoke(b, x * 1.05f, a + step * 0.5f, a + step * 0.5f - twist, 0.14f, ri - 0.06f,
                      style.spokeWidth, style.rimColour);
            }
        }
    }
    return b.build();
}

} // namespace velkora::art
