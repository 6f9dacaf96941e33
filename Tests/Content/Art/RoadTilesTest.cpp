#include "Content/Art/RoadTiles.h"

#include "Content/Art/Scenery.h"
#include "Tests/Content/Art/MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace velkora::art {
namespace {

constexpr World kWorlds[] = {World::Grass, World::Desert};

// Compares name, mesh and transform value for value with no tolerance, and order counts. Road mesh
// and markers are left out, so a change there does not make two layouts differ.
bool sameLayout(const TileLayout& a, const TileLayout& b) {
    if (a.name != b.name || a.scenery.size() != b.scenery.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.scenery.size(); ++i) {
        if (a.scenery[i].mesh != b.scenery[i].mesh || a.scenery[i].transform != b.scenery[i].transform) {
            return false;
        }
    }
    return true;
}

TEST(ArtRoadTilesTest, RoadMeshCoversExactlyOneTileLength) {
    for (World w : kWorlds) {
        SCOPED_TRACE(std::string(worldName(w)));
        const engine::Mesh road = buildRoadMesh(w);
        EXPECT_EQ(testing::meshProblem(road), "");
        const engine::Bounds& b = road.bounds();
        EXPECT_NEAR(b.min.z, 0.0f, 1e-4f); // tiles butt against each other without overlap
        EXPECT_NEAR(b.max.z, kTileLength, 1e-4f);
        EXPECT_NEAR(b.min.x, -kGroundHalfWidth, 1e-4f);
        EXPECT_NEAR(b.max.x, kGroundHalfWidth, 1e-4f);
        EXPECT_TRUE(testing::samePositions(road, buildRoadMesh(w)));
    }
    // The x and z bounds checked above are the same for both worlds, so this is what shows that
    // the world changes the geometry.
    EXPECT_FALSE(testing::samePositions(buildRoadMesh(World::Grass), buildRoadMesh(World::Desert)));
}

TEST(ArtRoadTilesTest, LanesAndMarkersFitTheRoad) {
    // A tile holds a whole number of dash periods, so the dash pattern continues across a joint
    // without a jump.
    EXPECT_EQ(std::fmod(kTileLength, kDashPeriod), 0.0f);
    for (float x : kLaneX) {
        EXPECT_LT(std::fabs(x) + 1.6f, kAsphaltHalfWidth); // a lane's width fits on the asphalt
    }
    EXPECT_GE(kEdgeMarkerX, std::fabs(kLaneX.back()));
    EXPECT_LT(kEdgeMarkerX, kAsphaltHalfWidth);
    std::set<float> edges;
    for (World w : kWorlds) {
        for (int v = 0; v < kTileVariants; ++v) {
            const TileMarkers m = buildTileLayout(w, v, 7).markers;
            EXPECT_EQ(m.connectionPoint, glm::vec3(0.0f, 0.0f, kTileLength));
            // The absolute value folds left and right edges together. The set compares floats
            // exactly, so even a rounding difference between tiles would give a second entry.
            edges.insert(std::fabs(m.edgePoint.x));
            EXPECT_GT(m.triggerCentre.z, kTileLength);
            EXPECT_GE(m.triggerSize.x, 2.0f * kEdgeMarkerX);
        }
    }
    EXPECT_EQ(edges.size(), 1u); // the car keeps one limit whichever tile reported last
}

TEST(ArtRoadTilesTest, LayoutsUseKnownPiecesAndKeepOffTheRoad) {
    for (World w : kWorlds) {
        // Each variant is reduced to its piece names with their counts. Two variants that only
        // move the same pieces around would count as one.
        std::set<std::multiset<std::string>> contents;
        for (int v = 0; v < kTileVariants; ++v) {
            SCOPED_TRACE(tileName(w, v));
            const TileLayout layout = buildTileLayout(w, v, 1234);
            EXPECT_EQ(layout.name, tileName(w, v));
            EXPECT_EQ(layout.roadMesh, roadMeshName(w));
            ASSERT_GE(layout.scenery.size(), 5u);
            std::multiset<std::string> pieces;
            for (const ScenePlacement& p : layout.scenery) {
                const auto info = findScenery(p.mesh);
                ASSERT_TRUE(info) << p.mesh;
                pieces.insert(p.mesh);
                // Column 3 of the matrix is the translation. The length of column 0 is the scale
                // along x, which is applied to the whole footprint.
                const glm::vec3 at(p.transform[3]);
                const float scale = glm::length(glm::vec3(p.transform[0]));
                EXPECT_EQ(at.y, 0.0f);
                EXPECT_GE(at.z, 0.0f);
                EXPECT_LT(at.z, kTileLength);
                // A piece at x = -12 with footprint 2 and scale 1.5 reaches in to 12 - 3 = 9, and
                // that must not be less than the shoulder half width, give or take a millimetre.
                EXPECT_GE(std::fabs(at.x) - info->footprint * scale, kShoulderHalfWidth - 1e-3f) << p.mesh;
            }
            contents.insert(pieces);
        }
        EXPECT_EQ(contents.size(), std::size_t(kTileVariants)); // the variants look different
    }
}

TEST(ArtRoadTilesTest, LayoutsFollowTheirSeed) {
    for (World w : kWorlds) {
        for (int v = 0; v < kTileVariants; ++v) {
            EXPECT_TRUE(sameLayout(buildTileLayout(w, v, 99), buildTileLayout(w, v, 99)));
            EXPECT_FALSE(sameLayout(buildTileLayout(w, v, 99), buildTileLayout(w, v, 100)));
        }
    }
    // Out-of-range variants wrap instead of failing.
    EXPECT_TRUE(sameLayout(buildTileLayout(World::Desert, 5, 3), buildTileLayout(World::Desert, 1, 3)));
    // In C++ -1 % 4 is -1, so the negative side needs its own check besides 5 wrapping to 1.
    EXPECT_TRUE(sameLayout(buildTileLayout(World::Grass, -1, 3), buildTileLayout(World::Grass, 3, 3)));
}

} // namespace
} // namespace velkora::art

namespace velkora::art {
namespace {

// Yellow means oncoming traffic: only the two-way road's centre line carries it.
TEST(ArtRoadTilesTest, TheDoubleYellowCentreLineBelongsToTheTwoWayRoadOnly) {
    auto yellowVertices = [](const engine::Mesh& m) {
        int n = 0;
        for (const glm::vec4& c : m.colours()) {
            n += c.r > 0.8f && c.g > 0.6f && c.b < 0.3f ? 1 : 0;
        }
        return n;
    };
    for (World w : kWorlds) {
        EXPECT_EQ(yellowVertices(buildRoadMesh(w)), 0) << worldName(w);
    }
    const engine::Mesh twoWays = buildCentreLineMesh(true);
    const engine::Mesh oneWay = buildCentreLineMesh(false);
    EXPECT_EQ(yellowVertices(twoWays), static_cast<int>(twoWays.colours().size()));
    EXPECT_GT(twoWays.colours().size(), 0u);
    EXPECT_EQ(yellowVertices(oneWay), 0);
    EXPECT_GT(oneWay.colours().size(), 0u) << "a dashed divider between the middle lanes";
    EXPECT_NE(centreLineMeshName(true), centreLineMeshName(false));
}

} // namespace
} // namespace velkora::art
