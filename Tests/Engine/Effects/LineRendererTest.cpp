/*
 * Drives a line component inside a live Runtime and reads back what would be drawn. Each test
 * starts from a fresh runtime holding one line, changes its points, widths, colours or space, then
 * checks the per-index queries, the points() array or both, so the two views have to agree. Widths
 * run as a table of cases on the same fixture. The last test looks from the other side, through
 * the EffectRegistry system that lists enabled effects.
 */
#include "Engine/Effects/LineRenderer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Effects/EffectRegistry.h"
#include "Engine/Effects/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using engine::LineRenderer;
using engine::LogCapture;
using engine::LogLevel;
using engine::Runtime;

namespace {

class LineRendererTest : public ::testing::Test {
protected:
    // Has to stay declared above line: members are initialised in declaration order, and the
    // initialiser of line already calls through owner.
    std::optional<Runtime> owner{std::in_place};
    LineRenderer& line = *owner->createObject("line")->addComponent<LineRenderer>();
};

TEST_F(LineRendererTest, PositionsGrowShrinkAndKeepTheirValues) {
    line.setPositionCount(2);
    line.setPosition(0, {1, 2, 3});
    line.setPosition(1, {4, 5, 6});
    // Growing from 2 to 3 leaves the first two points alone, and the new one reads as zero until
    // it is set.
    line.setPositionCount(3);
    EXPECT_EQ(line.getPosition(0), glm::vec3(1, 2, 3));
    EXPECT_EQ(line.getPosition(1), glm::vec3(4, 5, 6));
    EXPECT_EQ(line.getPosition(2), glm::vec3(0));
    // Shrinking cuts from the end, so index 0 is the point that survives.
    line.setPositionCount(1);
    ASSERT_EQ(line.positionCount(), 1);
    EXPECT_EQ(line.positions()[0], glm::vec3(1, 2, 3));

    // setPositions also sets the count: the line goes from 1 point to 3 with no setPositionCount
    // call.
    const std::vector<glm::vec3> three{{0, 0, 0}, {0, 0, -1}, {0, 0, -2}};
    line.setPositions(three);
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.getPosition(2), glm::vec3(0, 0, -2));
}

TEST_F(LineRendererTest, BadIndicesAndCountsAreLoggedAndChangeNothing) {
    line.setPositionCount(2);
    line.setPosition(1, {7, 7, 7});
    // Capture starts after the valid calls, so the three lines counted below come from the two bad
    // writes and the one bad read, one line each.
    LogCapture log;
    line.setPosition(2, {1, 1, 1});
    line.setPosition(-1, {1, 1, 1});
    EXPECT_EQ(line.getPosition(5), glm::vec3(0));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "setPosition: index 2 is outside 0..1"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "setPosition: index -1 is outside 0..1"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "getPosition: index 5 is outside 0..1"));
    EXPECT_EQ(line.getPosition(1), glm::vec3(7, 7, 7));
    // A negative count is logged and then applied as 0, so unlike a bad index it does empty the
    // line.
    line.setPositionCount(-4);
    EXPECT_TRUE(log.contains(LogLevel::Error, "a count of -4 is taken as 0"));
    EXPECT_EQ(line.positionCount(), 0);
    EXPECT_TRUE(line.points().empty());
}

// One row of the width table. An empty curve means no curve is set and start and end decide;
// expected needs one entry per point.
struct WidthCase {
    const char* name;
    int points;
    float start, end;
    std::vector<float> curve;
    std::vector<float> expected;
};

class LineRendererWidths : public LineRendererTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LineRendererWidths, WidthOfEveryPoint) {
    const WidthCase& c = GetParam();
    line.setPositionCount(c.points);
    line.setWidth(c.start, c.end);
    // Rows with a curve pass 9 for both start and end, a value found in no expected list, so a
    // line that ignored its curve would fail.
    if (!c.curve.empty()) {
        line.setWidthCurve(c.curve);
    }
    ASSERT_EQ(line.points().size(), c.expected.size());
    for (int i = 0; i < c.points; ++i) {
        EXPECT_NEAR(line.widthAt(i), c.expected[static_cast<size_t>(i)], 1e-6f) << "point " << i;
        EXPECT_NEAR(line.points()[static_cast<size_t>(i)].width, c.expected[static_cast<size_t>(i)], 1e-6f);
    }
}

// Without a curve the width runs evenly from start to end: the middle of three points gets 0.075 +
// (0.001 - 0.075) / 2 = 0.038. Curve keys are spread evenly over the line, so with two keys and
// five points, point 1 sits a quarter of the way and gets 0.25. The names become part of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRendererWidths,
    ::testing::Values(
        // A speed trail of three points from 0.075 to 0.001.
        WidthCase{"startToEnd", 3, 0.075f, 0.001f, {}, {0.075f, 0.038f, 0.001f}},
        WidthCase{"skidMarkConstant", 2, 0.3f, 0.3f, {}, {0.3f, 0.3f}},
        WidthCase{"onePointTakesTheStart", 1, 0.2f, 0.9f, {}, {0.2f}},
        WidthCase{"negativeWidthsAreZero", 2, -1.0f, 0.5f, {}, {0.0f, 0.5f}},
        WidthCase{"curveOneKeyPerPoint", 3, 9.0f, 9.0f, {0.1f, 0.4f, 0.2f}, {0.1f, 0.4f, 0.2f}},
        WidthCase{"curveSampledBetweenKeys", 5, 9.0f, 9.0f, {0.0f, 1.0f}, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        WidthCase{"curveOfOneKey", 3, 9.0f, 9.0f, {0.3f}, {0.3f, 0.3f, 0.3f}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(LineRendererTest, ClearingTheCurveBringsBackStartAndEnd) {
    line.setPositionCount(2);
    // These widths stay stored beneath the curve, which is why clearing it gives 0.1 at the end
    // again.
    line.setWidth(0.5f, 0.1f);
    const float curve[] = {2.0f, 2.0f};
    line.setWidthCurve(curve);
    EXPECT_FLOAT_EQ(line.points()[1].width, 2.0f);
    line.clearWidthCurve();
    EXPECT_FLOAT_EQ(line.points()[1].width, 0.1f);
}

TEST_F(LineRendererTest, ColoursBlendAlongTheLine) {
    line.setPositionCount(3);
    line.setColours({1, 1, 1, 1}, {1, 0, 0, 0});
    EXPECT_EQ(line.colourAt(0), glm::vec4(1, 1, 1, 1));
    // Point 1 of three is halfway: green is 1 + (0 - 1) * 0.5 = 0.5, which a float holds exactly,
    // so plain equality works.
    EXPECT_EQ(line.colourAt(1), glm::vec4(1, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(line.points()[2].colour, glm::vec4(1, 0, 0, 0));
}

TEST_F(LineRendererTest, DrawnPointsFollowEveryChange) {
    line.setPositionCount(2);
    // Reading points() before the move matters: an array kept from this read and not refreshed
    // would show the old position below.
    ASSERT_EQ(line.points()[1].position, glm::vec3(0));
    // Moved every frame in place, as a skid mark's end point is.
    line.setPosition(1, {0.6f, 0, -10});
    EXPECT_EQ(line.points()[1].position, glm::vec3(0.6f, 0, -10));
    const auto* storage = line.points().data();
    line.setPosition(1, {0.3f, 0, -5});
    EXPECT_EQ(line.points()[1].position, glm::vec3(0.3f, 0, -5));
    EXPECT_EQ(line.points().data(), storage) << "moving a point must not reallocate";
    line.setStartWidth(0.3f);
    EXPECT_FLOAT_EQ(line.points()[0].width, 0.3f);
}

TEST_F(LineRendererTest, LocalLinesFollowTheirObject) {
    line.transform().setPosition({1, 0, 5});
    line.setPositionCount(2);
    line.setPosition(1, {0, 0, -2});

    line.setUseWorldSpace(true);
    EXPECT_EQ(line.worldPosition(1), glm::vec3(0, 0, -2));
    EXPECT_EQ(line.drawTransform(), glm::mat4(1.0f));

    // The same stored point now counts from the object at (1, 0, 5), so z is 5 - 2 = 3. The
    // points() array keeps local positions, and drawTransform() carries them into the world.
    line.setUseWorldSpace(false);
    EXPECT_EQ(line.worldPosition(1), glm::vec3(1, 0, 3));
    const glm::vec4 drawn = line.drawTransform() * glm::vec4(line.points()[1].position, 1.0f);
    EXPECT_EQ(glm::vec3(drawn), glm::vec3(1, 0, 3));
}

TEST_F(LineRendererTest, TheRegistryListsWhatIsEnabled) {
    Runtime& runtime = *owner;
    auto* emitter = runtime.createObject("smoke")->addComponent<engine::ParticleEmitter>();
    const engine::EffectRegistry& registry = runtime.system<engine::EffectRegistry>();
    EXPECT_EQ(registry.lines(), (std::vector<LineRenderer*>{&line}));
    EXPECT_EQ(registry.emitters(), (std::vector<engine::ParticleEmitter*>{emitter}));

    line.setEnabled(false); // a skid mark hidden
    EXPECT_TRUE(registry.lines().empty());
    line.setEnabled(true);
    EXPECT_EQ(registry.lines().size(), 1u);
    // The line was enabled again just above, so this empty list can only come from the inactive
    // object.
    line.sceneObject().setActive(false);
    EXPECT_TRUE(registry.lines().empty());

    // The registry has to forget the emitter at once, with no frame in between. The emitter
    // pointer must not be used after this call.
    runtime.destroyImmediate(&emitter->sceneObject());
    EXPECT_TRUE(registry.emitters().empty());
}

} // namespace
