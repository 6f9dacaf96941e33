/*
 * Makes the 60-unit road tile in two parts: meshes for the road, ground and centre line, and a
 * list of scenery placements that name their meshes instead of holding geometry. The flat layers
 * are kept apart by small height steps, ground at -0.03, shoulder at -0.01, asphalt at 0 and paint
 * at 0.012, so they don't flicker against each other. Random numbers come from sequences seeded
 * per mesh or per tile, which makes the order of the draws part of the result: adding or moving
 * one changes what follows it.
 */
#include "Content/Art/RoadTiles.h"

#include "Content/Art/MeshBuilder.h"
#include "Content/Art/Scenery.h"
#include "Content/Art/SeededRandom.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace velkora::art {

namespace {

constexpr glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// An upward-facing rectangle at height y.
void flat(MeshBuilder& b, float x0, float x1, float z0, float z1, float y, const glm::vec4& colour) {
    // The corners run counter-clockwise seen from above, but only while x0 < x1 and z0 < z1;
    // swapping one pair turns the face downwards.
    b.quad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, colour);
}

// One draw scales all three channels, so brightness varies and hue stays. Nothing clamps the
// result; the lightest colour passed in, 0.9 with an amount of 0.06, reaches at most 0.954.
glm::vec4 jitter(SeededRandom& rng, const glm::vec4& c, float amount) {
    const float k = 1.0f + rng.range(-amount, amount);
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

struct WorldLook {
    glm::vec4 asphalt, shoulder;
    glm::vec4 ground[3]; // near, middle, far bands
};

WorldLook lookOf(World world) {
    if (world == World::Desert) {
        return {rgb(0.3f, 0.28f, 0.27f),
                rgb(0.72f, 0.6f, 0.42f),
                {rgb(0.82f, 0.68f, 0.46f), rgb(0.87f, 0.72f, 0.5f), rgb(0.9f, 0.76f, 0.54f)}};
    }
    return {rgb(0.2f, 0.2f, 0.22f),
            rgb(0.42f, 0.4f, 0.37f),
            {rgb(0.3f, 0.55f, 0.22f), rgb(0.34f, 0.6f, 0.25f), rgb(0.38f, 0.63f, 0.27f)}};
}

void markings(MeshBuilder& b) {
    const float y = 0.012f;
    const float L = kTileLength;
    const glm::vec4 white = rgb(0.95f, 0.95f, 0.92f);
    // The centre line depends on the game type: its own mesh (buildCentreLineMesh).
    // Dashed dividers halfway between neighbouring lanes.
    for (float x : {(kLaneX[0] + kLaneX[1]) * 0.5f, (kLaneX[2] + kLaneX[3]) * 0.5f}) {
        // Dashes start at 1, 11 and so on to 51. The last ends at 55 and the next tile's first
        // starts at 61, which gives the same 6-unit gap as within a tile.
        for (float z = 1.0f; z + kDashLength <= L; z += kDashPeriod) {
            flat(b, x - 0.075f, x + 0.075f, z, z + kDashLength, y, white);
        }
    }
    // Solid edge lines.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kAsphaltHalfWidth - 0.25f);
        flat(b, x - 0.09f, x + 0.09f, 0.0f, L, y, white);
    }
}

void guardRails(MeshBuilder& b) {
    const glm::vec4 rail = rgb(0.72f, 0.74f, 0.76f);
    const glm::vec4 post = rgb(0.5f, 0.5f, 0.52f);
    for (float side : {-1.0f, 1.0f}) {
        for (float z = 2.0f; z < kTileLength; z += 4.0f) {
            b.box({side * 8.72f, 0.375f, z}, {0.12f, 0.75f, 0.12f}, post);
        }
        b.box({side * 8.63f, 0.6f, kTileLength * 0.5f}, {0.06f, 0.28f, kTileLength}, rail);
    }
}

void kerbs(MeshBuilder& b) {
    const glm::vec4 red = rgb(0.78f, 0.12f, 0.1f);
    const glm::vec4 white = rgb(0.93f, 0.93f, 0.9f);
    for (float side : {-1.0f, 1.0f}) {
        int i = 0;
        // Thirty blocks per side start red and end white, so the alternation carries on across the
        // joint; an odd number would put two reds together.
        for (float z = 1.0f; z < kTileLength; z += 2.0f, ++i) {
            b.box({side * 7.2f, 0.05f, z}, {0.4f, 0.1f, 2.0f}, i % 2 == 0 ? red : white);
        }
        for (float z = 7.5f; z < kTileLength; z += 15.0f) {
            b.box({side * 8.3f, 0.45f, z}, {0.1f, 0.9f, 0.1f}, white);
            // The marker sits on the -z face, the one seen when driving along +z.
            b.box({side * 8.3f, 0.78f, z - 0.055f}, {0.08f, 0.12f, 0.02f}, rgb(1.0f, 0.5f, 0.05f));
        }
    }
}

} // namespace

std::string_view worldName(World world) {
    return world == World::Desert ? "desert" : "grass";
}

std::string tileName(World world, int variant) {
    // The second modulo handles negatives: -1 % 4 is -1, adding 4 gives 3, and the letter is D.
    const std::string letter(1, char('A' + ((variant % kTileVariants) + kTileVariants) % kTileVariants));
    return (world == World::Desert ? "TileDesert" : "TileGrass") + letter;
}

std::string_view roadMeshName(World world) {
    return world == World::Desert ? "RoadDesert" : "RoadGrass";
}

std::string_view centreLineMeshName(bool twoWays) {
    return twoWays ? "CentreLineTwoWays" : "CentreLineOneWay";
}

engine::Mesh buildCentreLineMesh(bool twoWays) {
    MeshBuilder b;
    const float y = 0.012f;
    const float L = kTileLength;
    if (twoWays) {
        // Solid double yellow: oncoming traffic on the other side.
        const glm::vec4 yellow = rgb(0.95f, 0.78f, 0.1f);
        flat(b, -0.22f, -0.08f, 0.0f, L, y, yellow);
        flat(b, 0.08f, 0.22f, 0.0f, L, y, yellow);
    } else {
        // All four lanes run one way: a dashed white divider like the others.
        const glm::vec4 white = rgb(0.95f, 0.95f, 0.92f);
        // Same start, length and period as the dividers in markings(), so the three rows of dashes
        // stay level.
        for (float z = 1.0f; z + kDashLength <= L; z += kDashPeriod) {
            flat(b, -0.075f, 0.075f, z, z + kDashLength, y, white);
        }
    }
    return b.build();
}

engine::Mesh buildRoadMesh(World world) {
    MeshBuilder b;
    SeededRandom rng(nameSeed(roadMeshName(world)));
    const WorldLook look = lookOf(world);
    const float L = kTileLength;

    // Six strips, each with its own shade. The step has to divide kTileLength, or the last strip
    // would run past the tile's end.
    for (float z = 0.0f; z < L; z += 10.0f) {
        flat(b, -kAsphaltHalfWidth, kAsphaltHalfWidth, z, z + 10.0f, 0.0f, jitter(rng, look.asphalt, 0.05f));
    }
    markings(b);
    const float bands[4] = {kShoulderHalfWidth, 14.0f, 30.0f, kGroundHalfWidth};
    for (float side : {-1.0f, 1.0f}) {
        // Mirrors a distance range to one side and keeps it in ascending order, as flat() needs:
        // 8.5 to 14 becomes -14 to -8.5 on the left.
        auto span = [side](float a, float c) { return side < 0 ? std::pair{-c, -a} : std::pair{a, c}; };
        const auto [s0, s1] = span(kAsphaltHalfWidth, kShoulderHalfWidth);
        flat(b, s0, s1, 0.0f, L, -0.01f, look.shoulder);
        for (float z = 0.0f; z < L; z += 15.0f) {
            for (int band = 0; band < 3; ++band) {
                const auto [x0, x1] = span(bands[band], bands[band + 1]);
                flat(b, x0, x1, z, z + 15.0f, -0.03f, jitter(rng, look.ground[band], 0.06f));
            }
        }
    }
    if (world == World::Grass) {
        guardRails(b);
    } else {
        kerbs(b);
    }
    return b.build();
}

namespace {

// Scatters pieces into the layout it refers to, which must outlive it. Ground taken earlier blocks
// later pieces, so calls made first get the first choice.
struct Placer {
    SeededRandom rng;
    TileLayout& out;
    std::vector<glm::vec3> taken; // x, z, radius

    // Tries a few spots on either side within |x| in [xMin, xMax]; returns whether one was free.
    bool place(std::string_view name, float xMin, float xMax, float scaleMin, float scaleMax, int side = 0) {
        const auto info = findScenery(name);
        if (!info) {
            return false;
        }
        for (int attempt = 0; attempt < 10; ++attempt) {
            const float sign = side != 0 ? float(side) : (rng.unit() < 0.5f ? -1.0f : 1.0f);
            const float scale = rng.range(scaleMin, scaleMax);
            const float radius = info->footprint * scale;
            // Keeps the whole footprint at least 1 unit beyond the shoulder, even past xMax: with
            // a radius of 2, a draw of 10.5 becomes 11.5.
            const float ax = std::max(rng.range(xMin, xMax), kShoulderHalfWidth + 1.0f + radius);
            const float x = sign * ax;
            const float z = rng.range(0.0f, kTileLength);
            const float yaw = rng.range(0.0f, 2.0f * std::numbers::pi_v<float>);
            bool free = true;
            for (const glm::vec3& t : taken) {
                const float dx = t.x - x, dz = t.y - z;
                // Compares squares to avoid a root. 0.64 is 0.8 squared, so footprints may overlap
                // a little: radii 2 and 3 need their centres 4 apart, not 5.
                if (dx * dx + dz * dz < (t.z + radius) * (t.z + radius) * 0.64f) {
                    free = false;
                    break;
                }
            }
            if (!free) {
                continue;
            }
            taken.push_back({x, z, radius});
            // The calls multiply on the right, so a vertex is scaled first, then turned, then
            // moved into place.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z));
            m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
            m = glm::scale(m, glm::vec3(scale));
            out.scenery.push_back({std::string(name), m});
            return true;
        }
        return false;
    }

    void many(int count, std::initializer_list<std::string_view> names, float xMin, float xMax, float sMin,
              float sMax) {
        // The count is an upper limit, since a piece that finds no room in ten tries is dropped.
        // Listing a name twice doubles its odds.
        for (int i = 0; i < count; ++i) {
            place(*(names.begin() + rng.index(int(names.size()))), xMin, xMax, sMin, sMax);
        }
    }

    // A fence along the whole tile at |x| = x on one side.
    void fenceRun(float x) {
        for (float z = kFenceSegmentLength * 0.5f; z < kTileLength; z += kFenceSegmentLength) {
            out.scenery.push_back({"Fence", glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z))});
        }
        // Reserves a chain of 2-unit circles along the fence. Only later placements avoid it, so
        // run this before scattering small pieces near it.
        for (float z = 0.0f; z < kTileLength; z += 4.0f) {
            taken.push_back({x, z + 2.0f, 2.0f});
        }
    }
};

} // namespace

TileLayout buildTileLayout(World world, int variant, std::uint64_t seed) {
    // Wrapped before the name and seed are derived, so variants 5 and -3 give the same layout as
    // 1.
    variant = ((variant % kTileVariants) + kTileVariants) % kTileVariants;
    TileLayout layout;
    layout.world = world;
    layout.variant = variant;
    layout.name = tileName(world, variant);
    layout.roadMesh = std::string(roadMeshName(world));
    // Mixing in the tile name gives each tile its own sequence, even when all are built with one
    // seed.
    Placer p{SeededRandom(seed ^ nameSeed(layout.name)), layout, {}};

    if (world == World::Grass) {
        switch (variant) {
        case 0: // forest
            p.many(32, {"TreePine", "TreePine", "TreeRound"}, 10.5f, 34.0f, 0.8f, 1.4f);
            p.many(6, {"Bush"}, 10.0f, 18.0f, 0.8f, 1.3f);
            break;
        case 1: // farmland
            p.fenceRun(-11.0f);
            p.fenceRun(11.0f);
            p.many(6, {"TreeRound"}, 18.0f, 40.0f, 0.9f, 1.5f);
            p.many(8, {"Bush"}, 12.5f, 26.0f, 0.7f, 1.2f);
            break;
        case 2: // rolling hills
            p.many(3, {"HillA", "HillB"}, 32.0f, 55.0f, 0.8f, 1.3f);
            p.many(8, {"TreeBirch"}, 10.5f, 24.0f, 0.8f, 1.3f);
            p.many(6, {"Bush"}, 10.0f, 20.0f, 0.8f, 1.3f);
            break;
        default: // mixed
            p.many(2, {"HillA", "HillB"}, 36.0f, 55.0f, 0.9f, 1.2f);
            p.fenceRun(-11.0f);
            p.many(10, {"TreePine"}, 12.5f, 30.0f, 0.8f, 1.3f);
            p.many(4, {"TreeBirch", "Bush"}, 12.5f, 22.0f, 0.8f, 1.2f);
            break;
        }
    } else {
        switch (variant) {
        case 0: // rocks
            p.many(14, {"RockA", "RockA", "RockB"}, 10.5f, 30.0f, 0.7f, 1.5f);
            p.many(2, {"RockC"}, 30.0f, 50.0f, 1.2f, 2.0f);
            break;
        case 1: // cacti
            p.many(14, {"CactusA", "CactusB"}, 10.0f, 28.0f, 0.8f, 1.4f);
            p.many(4, {"RockA"}, 10.5f, 24.0f, 0.6f, 1.2f);
            break;
        case 2: // dunes
            p.many(3, {"DuneA", "DuneB"}, 35.0f, 58.0f, 0.8f, 1.3f);
            p.many(6, {"RockA"}, 10.5f, 22.0f, 0.5f, 1.0f);
            p.many(3, {"CactusB"}, 10.0f, 20.0f, 0.8f, 1.2f);
            break;
        default: // buttes
            p.many(4, {"RockC"}, 28.0f, 55.0f, 1.5f, 3.0f);
            p.many(6, {"CactusA"}, 10.5f, 24.0f, 0.8f, 1.3f);
            p.many(4, {"RockB"}, 11.0f, 26.0f, 0.6f, 1.1f);
            break;
        }
    }
    return layout;
}

} // namespace velkora::art
