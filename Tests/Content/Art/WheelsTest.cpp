/*
 * Builds a mesh for each wheel style and checks that it is a closed, outward-wound solid of radius
 * 1 about the x axis. Names and triangle counts are collected across the styles, so duplicates
 * show up only after the loop.
 */
#include "Content/Art/Wheels.h"

#include "Tests/Content/Art/MeshChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace velkora::art {
namespace {

TEST(ArtWheelsTest, EveryWheelSetIsAClosedUnitWheel) {
    ASSERT_GE(wheelStyles().size(), 6u);
    std::set<std::size_t> triangleCounts;
    std::set<std::string> names;
    for (const WheelStyle& style : wheelStyles()) {
        SCOPED_TRACE(std::string(style.name));
        names.insert(std::string(style.name));
        const engine::Mesh wheel = buildWheel(style);
        EXPECT_EQ(testing::meshProblem(wheel), "");
        EXPECT_EQ(testing::closedProblem(wheel), "");
        EXPECT_GT(testing::signedVolume(wheel), 0.0);
        // Radius 1 about the x axis: the tread reaches 1 and nothing goes past it.
        float reach = 0.0f;
        for (const glm::vec3& p : wheel.positions()) {
            // The distance from the x axis ignores p.x, which is bounded separately as half the
            // wheel's width.
            reach = std::max(reach, std::hypot(p.y, p.z));
            ASSERT_LE(std::fabs(p.x), 0.53f);
        }
        // The largest distance is tested from both sides: a wheel that stops at 0.98 fails just
        // like one that reaches 1.02.
        EXPECT_NEAR(reach, 1.0f, 1e-4f);
        triangleCounts.insert(wheel.triangleCount());
    }
    EXPECT_EQ(names.size(), wheelStyles().size());
    EXPECT_EQ(triangleCounts.size(), wheelStyles().size()); // each design has its own spoke layout
    // An unknown name gives an empty result, not a fallback style.
    EXPECT_FALSE(findWheelStyle("WheelSquare"));
}

TEST(ArtWheelsTest, SameStyleBuildsTheSameWheel) {
    const WheelStyle style = *findWheelStyle("WheelTurbine");
    EXPECT_TRUE(testing::samePositions(buildWheel(style), buildWheel(style)));
}

} // namespace
} // namespace velkora::art
