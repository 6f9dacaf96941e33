#include "Engine/Render/SkyStrips.h"

#include "Engine/Render/Camera.h"

#include <glm/matrix.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

SkyStrips stripsFor(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0}) {
    Camera camera;
    camera.view = Camera::lookAt(eye, target, up);
    return SkyStrips::toDraw(glm::inverse(camera.viewProjection(16.0f / 9.0f)), eye);
}

TEST(SkyStripsTest, OnlyStripsAllInTheGroundColourAreLeftOut) {
    enum class Drawn { All, None, TopPart };
    struct Case {
        const char* view;
        glm::vec3 target;
        Drawn drawn;
    };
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
    EXPECT_GT(stripsFor(eye, {0, -1.5f, -10}).first, stripsFor(eye, {0, 2, -10}).first);
}

TEST(SkyStripsTest, ARolledCameraKeepsEveryStripThatReachesTheGradient) {
    // Upside down and looking level, the plain ground rows are at the top of the screen.
    const SkyStrips s = stripsFor({0, 2, 0}, {0, 2, -10}, {0, -1, 0});
    EXPECT_EQ(s.first, 0);
    EXPECT_GT(s.count, 0);
    EXPECT_LT(s.count, SkyStrips::kCount);
    // Rolled 90 degrees, every row runs from sky to ground: nothing is left out.
    const SkyStrips side = stripsFor({0, 2, 0}, {0, 2, -10}, {1, 0, 0});
    EXPECT_EQ(side.first, 0);
    EXPECT_EQ(side.count, SkyStrips::kCount);
}

} // namespace
} // namespace engine
