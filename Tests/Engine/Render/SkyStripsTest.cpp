/*
 * Checks which of the sky's strips are chosen for drawing, as a run given by first and count, for
 * views from an eye at height 2. A camera's view-projection at 16:9 is inverted and handed with
 * the eye to SkyStrips::toDraw, which returns the run. Strips are counted from the bottom of the
 * screen, so a run that reaches the top ends at kCount. The run also depends on the share below
 * which the scene's ground hides the sky, and on whether the clear already gave the ground colour.
 */
#include "Engine/Render/SkyStrips.h"

#include "Engine/Render/Camera.h"

#include <glm/matrix.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Leaves toDraw's last argument at its default; the test that varies it builds its own call.
SkyStrips stripsFor(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0},
                    float hiddenBelow = 0.0f) {
    Camera camera;
    camera.view = Camera::lookAt(eye, target, up);
    return SkyStrips::toDraw(glm::inverse(camera.viewProjection(16.0f / 9.0f)), eye, hiddenBelow);
}

TEST(SkyStripsTest, OnlyStripsAllInTheGroundColourAreLeftOut) {
    // TopPart is a run that starts above the bottom strip and still ends at the top one.
    enum class Drawn { All, None, TopPart };
    struct Case {
        const char* view;
        glm::vec3 target;
        Drawn drawn;
    };
    // The 0.01 in z keeps the vertical views from being exactly parallel to the up vector, where a
    // look-at has no sideways axis.
    const Case cases[] = {
        {"level: the gradient's rows, not the plain ground ones", {0, 2, -10}, Drawn::TopPart},
        {"a little down: fewer rows", {0, -1.5f, -10}, Drawn::TopPart},
        {"straight up", {0, 12, 0.01f}, Drawn::All},
        {"straight down", {0, -8, 0.01f}, Drawn::None},
    };
    const glm::vec3 eye{0, 2, 0};
    for (const Case& c : cases) {
        const SkyStrips s = stripsFor(eye, c.target);
        switch (c.drawn) {
        case Drawn::All:
            EXPECT_EQ(s.first, 0) << c.view;
            EXPECT_EQ(s.count, SkyStrips::kCount) << c.view;
            break;
        case Drawn::None:
            EXPECT_EQ(s.count, 0) << c.view;
            break;
        case Drawn::TopPart:
            EXPECT_GT(s.first, 0) << c.view << ": the bottom rows are plain ground";
            EXPECT_EQ(s.first + s.count, SkyStrips::kCount) << c.view << ": up to the top";
            break;
        }
    }
    // The lower target drops 3.5 over a distance of 10, about 19 degrees down. That moves the
    // horizon up the screen, so more bottom strips are plain ground and the run starts later.
    EXPECT_GT(stripsFor(eye, {0, -1.5f, -10}).first, stripsFor(eye, {0, 2, -10}).first);
}

TEST(SkyStripsTest, ARolledCameraKeepsEveryStripThatReachesTheGradient) {
    // Upside down and looking level, the plain ground rows are at the top of the screen.
    const SkyStrips s = stripsFor({0, 2, 0}, {0, 2, -10}, {0, -1, 0});
    // The strips left out now come off the end of the run, so first stays 0 and only count
    // shrinks.
    EXPECT_EQ(s.first, 0);
    EXPECT_GT(s.count, 0);
    EXPECT_LT(s.count, SkyStrips::kCount);
    // Rolled 90 degrees, every row runs from sky to ground: nothing is left out.
    const SkyStrips side = stripsFor({0, 2, 0}, {0, 2, -10}, {1, 0, 0});
    EXPECT_EQ(side.first, 0);
    EXPECT_EQ(side.count, SkyStrips::kCount);
}

TEST(SkyStripsTest, TheScenesGroundHidesOnlyRowsBelowItsShareAndNeverTheGradientAbove) {
    const glm::vec3 eye{0, 2, 0};
    const glm::vec3 level{0, 2, -10}; // the horizon runs through the middle of the screen
    const SkyStrips plain = stripsFor(eye, level);
    struct Case {
        float hiddenBelow;
        bool fewer; // than without a claim
    };
    const Case cases[] = {
        {0.0f, false}, {SkyStrips::kGroundFrom, false}, {0.6f, false}, {0.1f, true}, {0.02f, true}};
    // Carries the start from one claimed case to the next, so those cases must stay in order of
    // falling share: 0.1 before 0.02.
    int lastFirst = plain.first;
    for (const Case& c : cases) {
        const SkyStrips s = stripsFor(eye, level, {0, 1, 0}, c.hiddenBelow);
        EXPECT_EQ(s.first + s.count, SkyStrips::kCount) << c.hiddenBelow << ": up to the top";
        EXPECT_LT(s.first, SkyStrips::kCount / 2) << c.hiddenBelow << ": the strip under the horizon stays";
        if (c.fewer) {
            EXPECT_GT(s.first, plain.first) << c.hiddenBelow;
            EXPECT_GE(s.first, lastFirst) << c.hiddenBelow << ": a smaller share leaves out more";
            lastFirst = s.first;
        } else {
            EXPECT_EQ(s.first, plain.first) << c.hiddenBelow;
        }
    }
    // Looking down into the ground, nothing; straight up, everything.
    EXPECT_EQ(stripsFor(eye, {0, -8, 0.01f}, {0, 1, 0}, 0.05f).count, 0);
    EXPECT_EQ(stripsFor(eye, {0, 12, 0.01f}, {0, 1, 0}, 0.05f).count, SkyStrips::kCount);
}

TEST(SkyStripsTest, WithoutTheGroundColoursClearTheSkyReachesDownToTheScenesGround) {
    const glm::vec3 eye{0, 2, 0};
    auto strips = [&](const glm::vec3& target, float hiddenBelow, bool groundCleared) {
        Camera camera;
        camera.view = Camera::lookAt(eye, target);
        return SkyStrips::toDraw(glm::inverse(camera.viewProjection(16.0f / 9.0f)), eye, hiddenBelow,
                                 groundCleared);
    };
    const glm::vec3 level{0, 2, -10}, down{0, -8, 0.01f};
    // The rows in the plain ground colour are drawn too, down to where the scene's ground hides them.
    EXPECT_LT(strips(level, 0.6f, false).first, strips(level, 0.6f, true).first);
    EXPECT_EQ(strips(level, 0.6f, false).first + strips(level, 0.6f, false).count, SkyStrips::kCount);
    // At 0.1 the scene's ground already hides more than the plain ground rows, so the clear makes
    // no difference to where the run starts.
    EXPECT_EQ(strips(level, 0.1f, false).first, strips(level, 0.1f, true).first);
    // With no ground claimed, every strip.
    EXPECT_EQ(strips(down, 0.0f, false).count, SkyStrips::kCount);
    // Even without the clear's ground colour, a view straight down needs no sky once the scene
    // claims to cover it.
    EXPECT_EQ(strips(down, 0.05f, false).count, 0);
}

} // namespace
} // namespace engine
