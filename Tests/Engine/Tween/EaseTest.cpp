/*
 * Checks the easing curves for properties they share, such as running from 0 to 1, and then
 * against known values. The tests on end points and names walk the whole enum, so a curve added to
 * it is covered without being listed here. The mirror test relies on the enum's order as well:
 * Linear, then groups of In, Out and InOut.
 */
#include "Engine/Tween/Ease.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::Ease;
using engine::evaluateEase;

namespace {

// Needs the enum's values to run from 0 without gaps, with kEaseCount one past the last.
std::vector<Ease> allEases() {
    std::vector<Ease> all;
    for (int i = 0; i < engine::kEaseCount; ++i) {
        all.push_back(static_cast<Ease>(i));
    }
    return all;
}

std::string nameOf(Ease e) {
    return std::string(engine::easeName(e));
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneWithoutJumpsAtTheEnds) {
    for (Ease e : allEases()) {
        SCOPED_TRACE(nameOf(e));
        EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f);
        // The tolerance leaves room for steep ends: a circular OutCirc already reaches about
        // 0.0014 at a time of 1e-6.
        EXPECT_NEAR(evaluateEase(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(evaluateEase(e, 1.0f - 1e-6f), 1.0f, 0.01f);
        // Out of range times are clamped.
        EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1.5f), 1.0f);
    }
}

TEST(EaseTest, KnownMidpoints) {
    // The back and elastic curves leave the range 0 to 1 on purpose, so values such as -0.0877 and
    // 1.0877 are right.
    const std::vector<std::pair<Ease, float>> atHalf = {
        {Ease::Linear, 0.5f},        {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},    {Ease::InQuart, 0.0625f},      {Ease::InQuint, 0.03125f},
        {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},     {Ease::InCirc, 0.1339746f},
        {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},   {Ease::OutBounce, 0.765625f},
        {Ease::InBounce, 0.234375f}, {Ease::OutElastic, 1.015625f}, {Ease::InElastic, -0.015625f},
    };
    for (const auto& [e, expected] : atHalf) {
        SCOPED_TRACE(nameOf(e));
        EXPECT_NEAR(evaluateEase(e, 0.5f), expected, 1e-5f);
    }
    // The first half of an InOut curve is the In curve at double speed and half height: InQuad
    // gives 0.25 at 0.5, so InOutQuad gives 0.125 at 0.25.
    EXPECT_NEAR(evaluateEase(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(evaluateEase(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);
    EXPECT_NEAR(evaluateEase(Ease::InOutSine, 0.25f), 0.1464466f, 1e-6f);
    EXPECT_NEAR(evaluateEase(Ease::InOutBounce, 0.25f), 0.1171875f, 1e-6f);
}

// Each family: In(t) = 1 - Out(1 - t), and InOut is point-symmetric about (0.5, 0.5).
TEST(EaseTest, InOutAndInOutAreMirrorImages) {
    // Starts after Linear, which has no mirror image, and steps over one group of three at a time.
    for (int family = static_cast<int>(Ease::InSine); family < engine::kEaseCount; family += 3) {
        const Ease in = static_cast<Ease>(family);
        const Ease out = static_cast<Ease>(family + 1);
        const Ease inOut = static_cast<Ease>(family + 2);
        SCOPED_TRACE(nameOf(in));
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            // For InQuad at 0.3: 0.09 on the left, and 1 - OutQuad(0.7) = 1 - 0.91 = 0.09 on the
            // right.
            EXPECT_NEAR(evaluateEase(in, t), 1.0f - evaluateEase(out, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(evaluateEase(inOut, t), 1.0f - evaluateEase(inOut, 1.0f - t), 1e-5f) << t;
        }
        EXPECT_NEAR(evaluateEase(inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (Ease e : allEases()) {
        EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e) << nameOf(e);
    }
    EXPECT_EQ(engine::easeName(Ease::InOutBack), "InOutBack");
    // Lookup is case-sensitive, and a name that isn't found gives an empty optional.
    EXPECT_FALSE(engine::easeFromName("outquad").has_value());
    EXPECT_FALSE(engine::easeFromName("").has_value());
}

} // namespace
