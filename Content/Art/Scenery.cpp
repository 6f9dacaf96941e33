/*
 * Models each roadside object from a few primitives and keeps the table of names and footprints.
 * buildScenery() starts with an empty builder and lets the shape functions add faces around the
 * origin, with the ground at y = 0. Helpers that need another orientation multiply it onto the
 * builder's transform and put the old one back, so they can be called in turn. Tile layouts space
 * objects by the table while the meshes come from the name branches, so a new object needs an
 * entry in both.
 */
#include "Content/Art/Scenery.h"

#include "Content/Art/MeshBuilder.h"
#include "Content/Art/SeededRandom.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace velkora::art {

namespace {

constexpr glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

const glm::vec4 kBark = rgb(0.36f, 0.24f, 0.14f);
const glm::vec4 kBirchBark = rgb(0.88f, 0.87f, 0.82f);
const glm::vec4 kWood = rgb(0.55f, 0.38f, 0.22f);
const glm::vec4 kCactus = rgb(0.22f, 0.5f, 0.22f);

// The number is a radius around the origin in unscaled units, which tile placement multiplies by
// the object's scale. For the 18 by 11 HillB it is the longer half-axis, so it holds at every yaw.
const std::array<SceneryInfo, 14> kCatalogue = {{
    {"TreePine", 1.8f},
    {"TreeRound", 2.0f},
    {"TreeBirch", 1.2f},
    {"Bush", 1.2f},
    {"Fence", 2.0f},
    {"HillA", 14.0f},
    {"HillB", 18.0f},
    {"RockA", 1.4f},
    {"RockB", 2.8f},
    {"RockC", 3.5f},
    {"CactusA", 1.2f},
    {"CactusB", 0.8f},
    {"DuneA", 16.0f},
    {"DuneB", 14.0f},
}};

constexpr float kPi = std::numbers::pi_v<float>;

// The lathe's axis (x) stood up along y, keeping the handedness.
glm::mat4 upright(const glm::vec3& base, const glm::vec3& scale = glm::vec3(1.0f)) {
    // The columns send x to y, y to z and z to x, a cyclic swap that does not mirror as long as
    // the scales are positive. The scale is given in the final axes: scale.y stretches the lathe's
    // axis.
    glm::mat4 m(0.0f);
    m[0] = glm::vec4(0, scale.y, 0, 0);
    m[1] = glm::vec4(0, 0, scale.z, 0);
    m[2] = glm::vec4(scale.x, 0, 0, 0);
    m[3] = glm::vec4(base, 1.0f);
    return m;
}

// A faceted ball of radius 1 scaled by `radii`, centred at `centre`.
void ball(MeshBuilder& b, const glm::vec3& centre, const glm::vec3& radii, int rings, int segments,
          std::span<const glm::vec4> shades) {
    std::vector<glm::vec2> profile;
    std::vector<glm::vec4> colours;
    for (int i = 0; i <= rings; ++i) {
        // Half a turn from the pole at x = 1, which ends up on top, to the one at x = -1.
        const float t = kPi * float(i) / float(rings);
        profile.push_back({std::cos(t), std::sin(t)});
        // Spreads the shades from top to bottom. With 4 rings and 3 shades the bands take 0, 0, 1
        // and 2; the entry for the last point would be 3 and is clamped. At least one shade is
        // required.
        colours.push_back(
            shades[std::min<std::size_t>(shades.size() - 1, std::size_t(i) * shades.size() / rings)]);
    }
    const glm::mat4 saved = b.transform();
    b.setTransform(saved * upright(centre, radii));
    b.lathe(profile, segments, colours);
    b.setTransform(saved);
}

// A mound from a height profile of (radius share, height share) points from the rim to the top,
// shaded from `shades` front (rim) to back (top).
void mound(MeshBuilder& b, const glm::vec3& size, std::span<const glm::vec2> shape, int segments,
           std::span<const glm::vec4> shades) {
    // Counter-clockwise in the lathe's (height, radius) plane: up the axis to the top, then down
    // the slope to the rim and back along the ground.
    std::vector<glm::vec2> profile = {{0.0f, 0.0f}};
    std::vector<glm::vec4> colours = {shades.front()};
    // The test comes before the decrement, so the unsigned index handles 0 and then stops without
    // wrapping.
    for (std::size_t k = shape.size(); k-- > 0;) {
        profile.push_back({shape[k].y, shape[k].x});
        // Each slope band takes the shade of its upper end. With three shades, height 0.35 gives
        // 1.05 and so band 1, while the top at 1.0 gives 3 and is clamped to 2. Heights must not
        // be negative.
        const std::size_t band = std::min(shades.size() - 1, std::size_t(shape[k].y * float(shades.size())));
        colours.push_back(shades[band]);
    }
    colours.back() = shades.front(); // the ground disc
    const glm::mat4 saved = b.transform();
    b.setTransform(saved * upright(glm::vec3(0.0f), size));
    b.lathe(profile, segments, colours);
    b.setTransform(saved);
}

void pine(MeshBuilder& b) {
    b.cylinderY({0, 0, 0}, 0.25f, 1.3f, 6, kBark);
    const glm::vec4 greens[3] = {rgb(0.1f, 0.33f, 0.16f), rgb(0.13f, 0.38f, 0.18f), rgb(0.16f, 0.43f, 0.2f)};
    // Each higher cone starts below the tip of the one beneath, at 2.0 under 3.2 and at 3.1 under
    // 4.0, so the tiers interlock. The lowest also swallows the trunk's top at 1.3.
    b.cone({0, 0.9f, 0}, 1.8f, 2.3f, 7, greens[0]);
    b.cone({0, 2.0f, 0}, 1.4f, 2.0f, 7, greens[1]);
    b.cone({0, 3.1f, 0}, 1.0f, 1.7f, 7, greens[2]);
}

void roundTree(MeshBuilder& b) {
    b.cylinderY({0, 0, 0}, 0.22f, 1.8f, 6, kBark);
    const glm::vec4 shades[3] = {rgb(0.3f, 0.55f, 0.2f), rgb(0.25f, 0.48f, 0.17f), rgb(0.2f, 0.4f, 0.14f)};
    // The crown reaches down to 1.4, below the trunk's top at 1.8, so no gap shows between them.
    ball(b, {0, 3.0f, 0}, {1.8f, 1.6f, 1.8f}, 4, 7, shades);
    ball(b, {0.7f, 2.5f, 0.4f}, {1.0f, 0.9f, 1.0f}, 3, 6, shades);
}

void birch(MeshBuilder& b) {
    b.cylinderY({0, 0, 0}, 0.14f, 3.2f, 5, kBirchBark);
    b.box({0.0f, 1.2f, 0.141f}, {0.12f, 0.06f, 0.02f}, rgb(0.15f, 0.15f, 0.15f));
    const glm::vec4 shades[2] = {rgb(0.55f, 0.72f, 0.28f), rgb(0.45f, 0.62f, 0.22f)};
    ball(b, {0, 3.4f, 0}, {1.0f, 1.3f, 1.0f}, 3, 6, shades);
    ball(b, {-0.4f, 2.6f, 0.3f}, {0.7f, 0.8f, 0.7f}, 3, 6, shades);
}

void bush(MeshBuilder& b) {
    const glm::vec4 shades[2] = {rgb(0.28f, 0.5f, 0.2f), rgb(0.22f, 0.42f, 0.16f)};
    ball(b, {0, 0.45f, 0}, {0.9f, 0.6f, 0.9f}, 3, 6, shades);
    ball(b, {0.6f, 0.35f, 0.3f}, {0.55f, 0.45f, 0.55f}, 3, 5, shades);
}

void fence(MeshBuilder& b) {
    const float h = kFenceSegmentLength * 0.5f;
    // Posts stand at the near end and in the middle only; in a row, the next segment's first post
    // closes the far end.
    for (float z : {-h + 0.08f, 0.0f}) {
        b.box({0.0f, 0.55f, z}, {0.14f, 1.1f, 0.14f}, kWood);
    }
    b.box({0.0f, 0.45f, 0.0f}, {0.06f, 0.14f, kFenceSegmentLength}, kWood);
    b.box({0.0f, 0.85f, 0.0f}, {0.06f, 0.14f, kFenceSegmentLength}, kWood);
}

void hill(MeshBuilder& b, bool wide) {
    const glm::vec2 shape[] = {{1.0f, 0.0f}, {0.78f, 0.3f}, {0.52f, 0.72f}, {0.22f, 0.95f}, {0.0f, 1.0f}};
    const glm::vec4 shades[3] = {rgb(0.32f, 0.56f, 0.22f), rgb(0.36f, 0.6f, 0.24f), rgb(0.42f, 0.66f, 0.28f)};
    if (wide) {
        mound(b, {18.0f, 6.5f, 11.0f}, shape, 10, shades);
    } else {
        mound(b, {14.0f, 5.0f, 14.0f}, shape, 9, shades);
    }
}

// A rock: rings of jittered radius stacked up and capped, so it stays closed and convex.
void rock(MeshBuilder& b, std::uint64_t seed, float size, const glm::vec4& colour, const glm::vec4& top) {
    SeededRandom rng(seed);
    const int sides = 6 + rng.index(2);
    const float heights[3] = {0.0f, 0.45f, 0.85f};
    const float radii[3] = {1.0f, 0.85f, 0.4f};
    std::vector<std::vector<glm::vec3>> rings;
    const float phase = rng.range(0.0f, 1.0f);
    for (int r = 0; r < 3; ++r) {
        std::vector<glm::vec3> ring;
        for (int i = 0; i < sides; ++i) {
            const float a = 2.0f * kPi * (float(i) + phase) / float(sides);
            const float k = radii[r] * rng.range(0.9f, 1.08f);
            // The base height is 0 whatever the jitter, so the rock sits flat. The upper rings
            // cannot cross: the middle one tops out at 0.495 and the last starts at 0.765.
            ring.push_back({std::cos(a) * k, std::sin(a) * k, heights[r] * rng.range(0.9f, 1.1f)});
        }
        rings.push_back(std::move(ring));
    }
    // The loft runs along +z; stand it up (z -> y, y -> -z).
    glm::mat4 m(0.0f);
    // The rings are about one unit in radius, and size scales them here. The minus sign in the
    // second column makes this a turn rather than a mirroring.
    m[0] = glm::vec4(size, 0, 0, 0);
    m[1] = glm::vec4(0, 0, -size, 0);
    m[2] = glm::vec4(0, size, 0, 0);
    m[3] = glm::vec4(0, 0, 0, 1);
    const glm::mat4 saved = b.transform();
    b.setTransform(saved * m);
    b.loft(std::span(rings.data(), 2), colour);
    // The middle ring ends the first loft and begins this one, so the two colours meet without a
    // gap.
    b.loft(std::span(rings.data() + 1, 2), top);
    b.setTransform(saved);
}

void cactusArm(MeshBuilder& b, float side, float y, float reach, float rise) {
    // The beam starts at 0.2, inside the trunk's radius of 0.3, which hides the joint.
    b.beam({side * 0.2f, y, 0.0f}, {side * reach, y, 0.0f}, 0.34f, 0.34f, kCactus);
    // Starts 0.17 below y, flush with the underside of the 0.34 high beam.
    b.cylinderY({side * reach, y - 0.17f, 0.0f}, 0.2f, rise, 6, kCactus);
    b.cone({side * reach, y - 0.17f + rise, 0.0f}, 0.2f, 0.18f, 6, kCactus);
}

void saguaro(MeshBuilder& b) {
    b.cylinderY({0, 0, 0}, 0.3f, 3.4f, 7, kCactus);
    b.cone({0, 3.4f, 0}, 0.3f, 0.3f, 7, kCactus);
    cactusArm(b, 1.0f, 1.6f, 0.8f, 1.1f);
    cactusArm(b, -1.0f, 2.1f, 0.7f, 0.8f);
}

void barrelCactus(MeshBuilder& b) {
    const glm::vec4 shades[3] = {rgb(0.25f, 0.52f, 0.24f), rgb(0.3f, 0.58f, 0.26f), rgb(0.25f, 0.52f, 0.24f)};
    // Spans y from -0.15 to 1.15, so the base is sunk into the ground and the box, from 1.08 to
    // 1.20, straddles the top.
    ball(b, {0, 0.5f, 0}, {0.6f, 0.65f, 0.6f}, 4, 8, shades);
    b.box({0.0f, 1.14f, 0.0f}, {0.22f, 0.12f, 0.22f}, rgb(0.95f, 0.35f, 0.55f));
}

void roundDune(MeshBuilder& b) {
    const glm::vec2 shape[] = {{1.0f, 0.0f}, {0.7f, 0.35f}, {0.4f, 0.8f}, {0.0f, 1.0f}};
    const glm::vec4 shades[3] = {rgb(0.86f, 0.7f, 0.45f), rgb(0.9f, 0.75f, 0.5f), rgb(0.94f, 0.8f, 0.56f)};
    mound(b, {16.0f, 3.5f, 9.0f}, shape, 10, shades);
}

// A crescent-like dune: gentle windward side, steep lee side, stretched along z.
void ridgeDune(MeshBuilder& b) {
    std::vector<std::vector<glm::vec3>> rings;
    const float zs[] = {-14.0f, -8.0f, 0.0f, 8.0f, 14.0f};
    const float hs[] = {0.3f, 2.4f, 3.6f, 2.2f, 0.3f};
    for (int i = 0; i < 5; ++i) {
        const float h = hs[i];
        // Taller sections are also wider: at the middle, h = 3.6 gives w = 11.92, with the crest
        // at x = -1.79 and the feet at 11.92 and -5.36.
        const float w = 4.0f + h * 2.2f;
        // From the gentle foot over the crest to the steep foot is counter-clockwise seen from +z,
        // as loft() requires. The end sections keep a height of 0.3, so their caps have an area.
        rings.push_back({{w, 0.0f, zs[i]},
                         {w * 0.25f, h * 0.8f, zs[i]},
                         {-w * 0.15f, h, zs[i]},
                         {-w * 0.45f, 0.0f, zs[i]}});
    }
    b.loft(rings, rgb(0.9f, 0.74f, 0.48f));
}

} // namespace

std::span<const SceneryInfo> sceneryCatalogue() {
    return kCatalogue;
}

// Matches the exact name and returns a copy. Tile placement skips an object when this gives
// nullopt.
std::optional<SceneryInfo> findScenery(std::string_view name) {
    for (const SceneryInfo& s : kCatalogue) {
        if (s.name == name) {
            return s;
        }
    }
    return std::nullopt;
}

// A name that matches no branch adds no faces, so the mesh is built from an empty builder.
engine::Mesh buildScenery(std::string_view name) {
    MeshBuilder b;
    const glm::vec4 rockBase = rgb(0.55f, 0.4f, 0.3f);
    const glm::vec4 rockTop = rgb(0.66f, 0.5f, 0.38f);
    if (name == "TreePine") {
        pine(b);
    } else if (name == "TreeRound") {
        roundTree(b);
    } else if (name == "TreeBirch") {
        birch(b);
    } else if (name == "Bush") {
        bush(b);
    } else if (name == "Fence") {
        fence(b);
    } else if (name == "HillA") {
        hill(b, false);
    } else if (name == "HillB") {
        hill(b, true);
    } else if (name == "RockA") {
        rock(b, nameSeed(name), 1.2f, rockBase, rockTop);
    } else if (name == "RockB") {
        rock(b, nameSeed(name), 2.0f, rgb(0.6f, 0.45f, 0.33f), rgb(0.7f, 0.55f, 0.42f));
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(1.6f, 0.0f, 0.8f));
        // Left in place because only the second rock follows. Its offset of about 1.79 is less
        // than the two sizes added together, so the stones overlap.
        b.setTransform(m);
        // The seed plus one gives the small rock a random sequence of its own.
        rock(b, nameSeed(name) + 1, 1.0f, rockBase, rockTop);
    } else if (name == "RockC") {
        // A flat-topped butte.
        rock(b, nameSeed(name), 3.2f, rgb(0.62f, 0.36f, 0.24f), rgb(0.72f, 0.46f, 0.3f));
    } else if (name == "CactusA") {
        saguaro(b);
    } else if (name == "CactusB") {
        barrelCactus(b);
    } else if (name == "DuneA") {
        roundDune(b);
    } else if (name == "DuneB") {
        ridgeDune(b);
    }
    return b.build();
}

} // namespace velkora::art
