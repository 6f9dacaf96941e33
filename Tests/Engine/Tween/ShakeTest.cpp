/*
 * Shakes a camera object through the tween system and checks that the shake keeps within its
 * strength, leaves other motion alone and puts the object back where it was. The fixture seeds the
 * random generator before each test so the shakes repeat from run to run, and runToEnd steps the
 * runtime while recording the largest offsets. The last test needs no runtime: it builds waypoints
 * directly and samples the path between them.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/ShakePath.h"
#include "Engine/Tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Runtime;
using engine::SceneObject;
using engine::ShakePath;
using engine::TweenHandle;
using engine::TweenSystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Moves its object along x every frame, as a follow camera would.
struct Drifter : engine::Component {
    float speed = 1.0f;
    // Uses the fixed frame length, so the distance depends only on how often update runs.
    void update() override { transform().translate({speed * kFrame, 0.0f, 0.0f}); }
};

class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::seed(7);
        camera = runtime.createObject("Main Camera");
        // The camera has no parent, so the local position the tests read equals this one.
        camera->transform().setPosition(start);
    }
    // Steps until the tween stops playing; returns the largest offset per axis seen meanwhile.
    glm::vec3 runToEnd(const TweenHandle& t, int maxFrames = 120) {
        glm::vec3 largest(0.0f);
        // The cap stops a tween that doesn't finish from hanging the test. 120 frames are two
        // seconds, and the longest shake passed in lasts 0.5.
        for (int i = 0; i < maxFrames && t.isPlaying(); ++i) {
            runtime.frame(kFrame);
            // Taken axis by axis, so the three maxima may come from different frames.
            largest = glm::max(largest, glm::abs(camera->transform().localPosition() - start));
        }
        return largest;
    }

    Runtime runtime;
    // Members are initialised in order of declaration, so this must stay below runtime.
    TweenSystem& tweens = runtime.system<TweenSystem>();
    SceneObject* camera = nullptr;
    const glm::vec3 start{1.0f, 2.0f, -10.0f};
};

TEST_F(ShakeTest, CameraShakeStaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
    // With autoKill left on, the first completion would remove the tween and the restarts below
    // would do nothing.
    TweenHandle shake = tweens.shakePosition(camera->transform(), 0.15f, 0.3f, 10, 90.0f).setAutoKill(false);
    shake.rewind(); // ready to play, as the race keeps it
    EXPECT_FALSE(shake.isPlaying());
    EXPECT_EQ(camera->transform().localPosition(), start);

    for (int round = 0; round < 3; ++round) {
        // The first round completes a rewound shake, the later ones a finished shake; restart has
        // to work after both.
        shake.complete();
        shake.restart();
        const glm::vec3 largest = runToEnd(shake);
        EXPECT_TRUE(shake.isComplete());
        EXPECT_GT(glm::length(largest), 0.01f) << "round " << round << " did shake";
        EXPECT_LE(largest.x, 0.3f + 1e-5f);
        EXPECT_LE(largest.y, 0.3f + 1e-5f);
        EXPECT_LE(largest.z, 0.3f + 1e-5f);
        // Compared exactly, since even a tiny remainder would add up over repeated shakes.
        EXPECT_EQ(camera->transform().localPosition(), start);
    }

    // Completing or rewinding half way also puts it back.
    shake.restart();
    runtime.frame(kFrame);
    runtime.frame(kFrame);
    EXPECT_NE(camera->transform().localPosition(), start);
    shake.complete();
    EXPECT_EQ(camera->transform().localPosition(), start);
    shake.restart();
    runtime.frame(kFrame);
    shake.rewind();
    EXPECT_EQ(camera->transform().localPosition(), start);
}

TEST_F(ShakeTest, AxesWithoutStrengthStayStill) {
    TweenHandle shake =
        tweens.shakePosition(camera->transform(), 0.5f, glm::vec3(0.5f, 0.0f, 0.2f), 20, 180.0f);
    const glm::vec3 largest = runToEnd(shake);
    // Exactly 0, not just small: an axis without strength must get no offset.
    EXPECT_EQ(largest.y, 0.0f);
    EXPECT_GT(largest.x, 0.0f);
    EXPECT_LE(largest.x, 0.5f + 1e-5f);
    EXPECT_LE(largest.z, 0.2f + 1e-5f);
    EXPECT_FALSE(shake.alive()) << "autoKill by default";
    EXPECT_EQ(camera->transform().localPosition(), start);
}

TEST_F(ShakeTest, OtherMotionDuringTheShakeIsKept) {
    camera->addComponent<Drifter>();
    TweenHandle shake = tweens.shakePosition(camera->transform(), 0.25f, 0.3f);
    int frames = 0;
    while (shake.alive() && frames < 120) {
        runtime.frame(kFrame);
        ++frames;
    }
    // Drifter moves one unit a second, so 15 frames would give 0.25. A shake that wrote absolute
    // positions would wipe this motion out.
    const glm::vec3 expected = start + glm::vec3(frames * kFrame, 0.0f, 0.0f);
    const glm::vec3 p = camera->transform().localPosition();
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

TEST_F(ShakeTest, OutOfRangeSettingsAreClampedWithAWarning) {
    engine::LogCapture log;
    // The 0 is the vibrato and the 400 the randomness.
    TweenHandle shake = tweens.shakePosition(camera->transform(), 0.2f, 0.1f, 0, 400.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "randomness"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "vibrato"));
    // A shake returns to its start, so a new end value is refused and the shake carries on.
    shake.changeEndValue(glm::vec3(1.0f));
    EXPECT_TRUE(log.contains("no end value"));
    runToEnd(shake);
    EXPECT_EQ(camera->transform().localPosition(), start);
}

TEST(ShakePathTest, WaypointsFadeOutAndEndAtZero) {
    engine::Random::seed(3);
    std::vector<glm::vec3> path;
    ShakePath::build(path, 0.15f, glm::vec3(0.3f), 10, 90.0f, true);
    // Ten moves a second for 0.15 s would be 1.5, so the minimum of two applies; the next call
    // gets 10 * 1.0 = 10.
    ASSERT_EQ(path.size(), 2u) << "at least two moves";
    ShakePath::build(path, 1.0f, glm::vec3(1.0f), 10, 0.0f, true);
    ASSERT_EQ(path.size(), 10u);
    EXPECT_EQ(path.back(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(path[0]), 1.0f, 1e-5f);
    // Stops before the last waypoint, which is zero and can't be normalised.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        // Randomness 0: straight back and forth, each move weaker than the one before.
        const glm::vec3 a = glm::normalize(path[i - 1]);
        const glm::vec3 b = glm::normalize(path[i]);
        EXPECT_NEAR(glm::dot(a, b), -1.0f, 1e-4f) << i;
        EXPECT_LT(glm::length(path[i]), glm::length(path[i - 1]));
    }
    EXPECT_EQ(ShakePath::sample(path, 0.0f), glm::vec3(0.0f));
    EXPECT_EQ(ShakePath::sample(path, 1.0f), glm::vec3(0.0f));
    // Ten evenly spaced moves put the first waypoint at 0.1, and 0.15 half way to the second.
    EXPECT_EQ(ShakePath::sample(path, 0.1f), path[0]);
    const glm::vec3 mid = ShakePath::sample(path, 0.15f);
    EXPECT_NEAR(mid.x, (path[0].x + path[1].x) / 2.0f, 1e-5f);

    ShakePath::build(path, 1.0f, glm::vec3(1.0f), 10, 90.0f, false);
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const float cosine = glm::dot(glm::normalize(path[i - 1]), glm::normalize(path[i]));
        // Going straight back gives a cosine of -1. Up to 90 degrees away from that, it can't rise
        // above cos 90 = 0.
        EXPECT_LE(cosine, std::cos(glm::radians(90.0f)) + 1e-4f) << "within 90 degrees of the reverse";
        EXPECT_NEAR(glm::length(path[i]), 1.0f, 1e-5f) << "no fade";
    }
}

} // namespace
