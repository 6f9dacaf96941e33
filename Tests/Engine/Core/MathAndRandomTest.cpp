/*
 * Checks the math helpers, the random generator and the clock against worked values and edge
 * cases. The generator and the clock are used through static calls, so the tests seed the one and
 * restore the other.
 */
#include "Engine/Core/Clock.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MathUtilTest, RoundingHalvesToEven) {
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 is no
    // tie and gives 3.
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                            {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {12.0, 12}};
    for (auto [v, expected] : cases) {
        EXPECT_EQ(math::roundToInt(v), expected) << v;
    }
    EXPECT_DOUBLE_EQ(math::roundTo(12.25, 1), 12.2);
}

TEST(MathUtilTest, RangeHelpers) {
    EXPECT_FLOAT_EQ(math::mapRange(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(math::mapRange(15, 0, 10, 100, 200), 250) << "no clamping";
    EXPECT_FLOAT_EQ(math::repeat(5.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(math::repeat(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(math::pingPong(0.15f, 0.1f), 0.05f);
    EXPECT_FLOAT_EQ(math::pingPong(0.25f, 0.1f), 0.05f);
    // Compared with an absolute tolerance because a relative one is useless near zero.
    EXPECT_NEAR(math::pingPong(0.2f, 0.1f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    // The short way from 350 to 10 passes through 360, and the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(math::lerpAngle(350, 10, 0.5f), 360);
}

TEST(MathUtilTest, SmoothDampFollowsTheSpringAndNeverOvershoots) {
    // One step by hand: omega = 2 / 0.5 = 4, x = 0.4.
    float v = 0.0f;
    const float r = math::smoothDamp(0.0f, 1.0f, v, 0.5f, 0.1f);
    const float x = 0.4f, e = 1.0f / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = -1.0f, temp = (0 + 4 * change) * 0.1f;
    // By the numbers: temp is -0.4 and e about 0.670, so r is about 0.062 and v about 1.07.
    EXPECT_NEAR(r, 1.0f + (change + temp) * e, 1e-6f);
    EXPECT_NEAR(v, (0 - 4 * temp) * e, 1e-6f);
    float cur = 0.0f;
    v = 0.0f;
    for (int i = 0; i < 200; ++i) {
        cur = math::smoothDamp(cur, 1.0f, v, 0.1f, 0.05f);
        ASSERT_LE(cur, 1.0f);
    }
    EXPECT_NEAR(cur, 1.0f, 1e-4f);
}

TEST(RandomTest, RangesAndSeeding) {
    Random::seed(42);
    const float first = Random::value();
    bool sawLow = false;
    for (int i = 0; i < 10000; ++i) {
        const int n = Random::range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawLow |= n == 0;
        const float f = Random::range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // The integer range excludes its upper bound, yet an empty range returns the lower one.
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(42);
    EXPECT_EQ(Random::value(), first);
}

TEST(ClockTest, ParsesFormatsAndRunsFromASetTime) {
    auto t = LocalDateTime::parse("2026-02-28T23:59:30");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->toString(), "2026-02-28T23:59:30");
    EXPECT_EQ(LocalDateTime::fromEpochSeconds(t->toEpochSeconds() + 60).toString(), "2026-03-01T00:00:30");
    EXPECT_EQ(LocalDateTime::parse("2024-02-29T00:00:00")->day, 29);
    for (const char* bad : {"2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01 00:00:00", "yesterday", ""}) {
        EXPECT_FALSE(LocalDateTime::parse(bad)) << bad;
    }
    EXPECT_EQ(LocalDateTime::parse("2026-12-22T10:00:00")->dayOfWeek(), 2); // a Tuesday
    Clock::set(*t);
    EXPECT_EQ(Clock::now(), *t);
    // Without this the set time would carry over into later tests.
    Clock::useSystemClock();
}
