/*
 * Checks the camera's matrices by where they place points: toNdc projects a world position, and
 * the tests look at the sign or difference of the result. The cases cover mirrored projections,
 * the two view conventions, position and direction read back from the view, and which aspect ratio
 * wins.
 */
#include "Engine/Render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Divides by w as the graphics pipeline does, so the point must not lie where w is 0. Positive x
// is to the right and positive y is up.
glm::vec3 toNdc(const Camera& camera, const glm::vec3& world, float aspect = 16.0f / 9.0f) {
    const glm::vec4 clip = camera.viewProjection(aspect) * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraTest, MirroredProjectionSwapsLeftAndRight) {
    Camera camera;
    camera.view = Camera::lookAt({0, 0, 5}, {0, 0, 0});
    const glm::vec3 plain = toNdc(camera, {1, 0.5f, 0});
    // Built with the same aspect that toNdc uses by default, so the two results differ by the
    // mirroring alone.
    camera.projectionOverride = Camera::mirroredX(camera.projection(16.0f / 9.0f));
    const glm::vec3 mirrored = toNdc(camera, {1, 0.5f, 0});
    EXPECT_GT(plain.x, 0.0f);
    EXPECT_FLOAT_EQ(mirrored.x, -plain.x);
    EXPECT_FLOAT_EQ(mirrored.y, plain.y);
    EXPECT_FLOAT_EQ(mirrored.z, plain.z);
}

TEST(CameraTest, ReportsWhenViewAndProjectionTurnThePictureOver) {
    struct Case {
        const char* name;
        glm::mat4 view;
        bool mirrorProjection;
        bool orthographic;
        bool expected;
    };
    // Both views share eye and target and differ only in handedness. A z-forward view flips the
    // picture once and a mirrored projection flips it once more, so the two together cancel out
    // and the expected value is false.
    const glm::mat4 rh = Camera::lookAt({0, 2, -8}, {0, 0, 10});
    const glm::mat4 zForward = Camera::lookAtZForward({0, 2, -8}, {0, 0, 10});
    const Case cases[] = {
        {"plain perspective", rh, false, false, false},
        {"mirrored projection", rh, true, false, true},
        {"z-forward view", zForward, false, false, true},
        {"z-forward view, mirrored projection", zForward, true, false, false},
        {"orthographic", rh, false, true, false},
        {"mirrored orthographic", rh, true, true, true},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.view = c.view;
        const glm::mat4 base = c.orthographic ? glm::ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 100.0f)
                                              : camera.projection(4.0f / 3.0f);
        // The override is set even without mirroring, because it is the way the orthographic
        // matrix reaches the camera.
        camera.projectionOverride = c.mirrorProjection ? Camera::mirroredX(base) : base;
        EXPECT_EQ(camera.mirrors(4.0f / 3.0f), c.expected) << c.name;
    }
}

TEST(CameraTest, ZForwardViewsPutPlusXOnTheRight) {
    Camera camera;
    camera.view = Camera::lookAtZForward({0, 0, 0}, {0, 0, 10});
    EXPECT_GT(toNdc(camera, {1, 0, 10}).x, 0.0f);
    EXPECT_GT(toNdc(camera, {0, 1, 10}).y, 0.0f);
    Camera plain;
    plain.view = Camera::lookAt({0, 0, 0}, {0, 0, 10});
    // With y up, a right-handed view along +z has +x on its left.
    EXPECT_LT(toNdc(plain, {1, 0, 10}).x, 0.0f);

    // The pose form agrees: no rotation looks along +z.
    Camera posed;
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    posed.view = Camera::viewFromPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(toNdc(posed, {1, 0, 10}).x, toNdc(camera, {1, 0, 10}).x, 1e-5f);
    EXPECT_NEAR(glm::length(posed.forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST(CameraTest, PositionAndForwardComeFromTheView) {
    Camera camera;
    camera.view = Camera::lookAt({3, 4, 5}, {3, 4, 0});
    EXPECT_NEAR(glm::length(camera.position() - glm::vec3(3, 4, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(camera.forward() - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST(CameraTest, AspectFallsBackToTheFramebuffer) {
    Camera camera;
    camera.fieldOfView = 90.0f;
    const glm::mat4 wide = camera.projection(2.0f);
    // In a perspective matrix [1][1] is f and [0][0] is f / aspect, so their ratio is the aspect.
    // At 90 degrees f is 1, giving 1 / 0.5 = 2.
    EXPECT_FLOAT_EQ(wide[1][1] / wide[0][0], 2.0f);
    // Once set, the camera's own aspect wins over the one passed in.
    camera.aspect = 1.0f;
    const glm::mat4 square = camera.projection(2.0f);
    EXPECT_FLOAT_EQ(square[1][1] / square[0][0], 1.0f);
    // An aspect of 0 would divide by zero, so the projection falls back to 1.
    const glm::mat4 degenerate = Camera{}.projection(0.0f);
    EXPECT_FLOAT_EQ(degenerate[1][1] / degenerate[0][0], 1.0f);
}

} // namespace
} // namespace engine
