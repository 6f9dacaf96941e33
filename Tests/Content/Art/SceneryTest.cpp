#include "Content/Art/Scenery.h"

#include "Tests/Content/Art/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velkora::art {
namespace {

TEST(ArtSceneryTest, EveryPieceIsClosedAndStandsOnTheGround) {
    ASSERT_FALSE(sceneryCatalogue().empty());
    for (const SceneryInfo& info : sceneryCatalogue()) {
        SCOPED_TRACE(std::string(info.name));
        const engine::Mesh mesh = buildScenery(info.name);
        EXPECT_EQ(testing::meshProblem(mesh), "");
        EXPECT_EQ(testing::closedProblem(mesh), "");
        EXPECT_GT(testing::signedVolume(mesh), 0.0);
        // On the ground or sunk a little into it, never floating.
        EXPECT_LE(mesh.bounds().min.y, 0.02f);
        EXPECT_GE(mesh.bounds().min.y, -0.3f);
        // The footprint used to keep pieces off the road covers the piece.
        const engine::Bounds& b = mesh.bounds();
        EXPECT_LE(std::max({-b.min.x, b.max.x, -b.min.z, b.max.z}), info.footprint * 1.05f);
        EXPECT_TRUE(testing::samePositions(mesh, buildScenery(info.name)));
    }
}

TEST(ArtSceneryTest, UnknownNameGivesNothing) {
    EXPECT_FALSE(findScenery("TreePalm"));
    EXPECT_EQ(buildScenery("TreePalm").vertexCount(), 0u);
}

} // namespace
} // namespace velkora::art
