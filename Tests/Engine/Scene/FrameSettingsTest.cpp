/*
 * Checks how SceneRenderer::frameSettings merges a scene camera, an optional environment and a set
 * of defaults into one FrameSettings for a given screen size. The fixture owns the camera and the
 * defaults; a test changes them, calls settings() and then reads fields or projects world points
 * through toNdc. The result is a snapshot, so settings() has to be called again after a change.
 */
#include "Engine/Scene/SceneRenderer.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Environment.h"
#include "Engine/Scene/SceneCamera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// Dividing by w gives normalised device coordinates. Behind a perspective camera w is negative,
// which puts z above 1 after the divide, so the point must not lie in the camera's own plane,
// where w is 0.
glm::vec3 toNdc(const FrameSettings& settings, const glm::vec3& world) {
    const glm::vec4 clip = settings.camera.viewProjection(kScreen.x / kScreen.y) * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

struct FrameSettingsTest : ::testing::Test {
    // The order of these members matters: the camera object and its component are created from
    // runtime, so it has to be initialised first and is destroyed last.
    Runtime runtime;
    SceneObject* cameraObject = runtime.createObject("Main Camera");
    SceneCamera* camera = cameraObject->addComponent<SceneCamera>();
    FrameSettings defaults;

    // A null environment leaves the sky, fog and other scene values to the defaults.
    FrameSettings settings(const Environment* environment = nullptr) const {
        return SceneRenderer::frameSettings(camera, environment, defaults, kScreen);
    }
};

TEST_F(FrameSettingsTest, TheViewComesFromTheCameraObjectsWorldPose) {
    // A race camera: behind and above the car, pitched down, looking along +z.
    SceneObject* rig = runtime.createObject("Rig");
    rig->transform().setPosition({0.0f, 0.0f, 100.0f});
    cameraObject->transform().setParent(&rig->transform(), false);
    // The rig is not rotated, so the camera's world position is the plain sum (0, 0, 100) + (0,
    // 4.2, -9) = (0, 4.2, 91).
    cameraObject->transform().setLocalPosition({0.0f, 4.2f, -9.0f});
    cameraObject->transform().setLocalEulerAngles({12.0f, 0.0f, 0.0f});

    const FrameSettings s = settings();
    EXPECT_NEAR(glm::length(s.camera.position() - glm::vec3(0.0f, 4.2f, 91.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(s.camera.forward() - cameraObject->transform().forward()), 0.0f, 1e-5f);

    // The camera has pitch but no yaw and sits at x = 0, so a point with x = 0 has to land on the
    // vertical centre line.
    const glm::vec3 ahead = toNdc(s, {0.0f, 0.0f, 110.0f});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_GT(toNdc(s, {3.0f, 0.0f, 110.0f}).x, 0.1f) << "world +x is on the right of the picture";
    EXPECT_GT(toNdc(s, {0.0f, 3.0f, 110.0f}).y, ahead.y) << "world +y is up";
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(toNdc(s, {0.0f, 0.0f, 80.0f}).z, 1.0f) << "behind the camera is clipped";
}

TEST_F(FrameSettingsTest, LensSettingsAndTheMirroredProjectionAreTakenOver) {
    camera->fieldOfView = 45.0f;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 400.0f;
    FrameSettings s = settings();
    EXPECT_FLOAT_EQ(s.camera.fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(s.camera.nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(s.camera.farPlane, 400.0f);
    EXPECT_FALSE(s.camera.projectionOverride.has_value());
    const glm::mat4 expected = camera->perspective(kScreen.x / kScreen.y);
    const glm::mat4 used = s.camera.projection(kScreen.x / kScreen.y);
    // glm indexes matrices by column first, then row.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(used[c][r], expected[c][r], 1e-6f);
        }
    }
    // The unmirrored values are kept as the baseline for the checks after the override is set and
    // after it is reset.
    const float plainX = toNdc(s, {2.0f, 0.0f, 10.0f}).x;
    const bool plainMirrors = s.camera.mirrors(kScreen.x / kScreen.y);

    // What the game's camera projection component does: the same projection, mirrored.
    camera->projectionMatrix = Camera::mirroredX(camera->projection(kScreen.x / kScreen.y));
    s = settings();
    // The checks below say something about mirroring only if the override arrived, so the test
    // stops here without it.
    ASSERT_TRUE(s.camera.projectionOverride.has_value());
    EXPECT_NEAR(toNdc(s, {2.0f, 0.0f, 10.0f}).x, -plainX, 1e-5f) << "left and right swap";
    EXPECT_NE(s.camera.mirrors(kScreen.x / kScreen.y), plainMirrors)
        << "the renderer must learn that the winding turned over";

    // After the reset the projection is derived from the lens fields again.
    camera->resetProjectionMatrix();
    EXPECT_NEAR(toNdc(settings(), {2.0f, 0.0f, 10.0f}).x, plainX, 1e-6f);
}

TEST_F(FrameSettingsTest, TheEnvironmentReplacesTheDefaultsButNotTheCamera) {
    // The defaults differ from the desert's values below, with fog off here and on there, so each
    // result shows which source won.
    defaults.sky.zenith = {0.1f, 0.2f, 0.3f};
    defaults.fog.enabled = false;
    EXPECT_EQ(settings().sky.zenith, defaults.sky.zenith);

    auto* desert = runtime.createObject("Desert")->addComponent<Environment>();
    desert->sky.zenith = {0.5f, 0.6f, 0.9f};
    desert->sky.horizon = {0.95f, 0.85f, 0.65f};
    desert->fog.enabled = true;
    desert->fog.start = 30.0f;
    desert->fog.end = 90.0f;
    desert->light.direction = {0.0f, -1.0f, 0.0f};
    desert->clearColour = {0.2f, 0.1f, 0.0f, 1.0f};
    desert->shadowGroundY = 0.05f;
    // The environment carries no pose; the height of 2 must still come from the camera's
    // transform.
    cameraObject->transform().setPosition({0.0f, 2.0f, 0.0f});

    const FrameSettings s = settings(desert);
    EXPECT_EQ(s.sky.zenith, desert->sky.zenith);
    EXPECT_EQ(s.sky.horizon, desert->sky.horizon);
    EXPECT_TRUE(s.fog.enabled);
    EXPECT_FLOAT_EQ(s.fog.start, 30.0f);
    EXPECT_FLOAT_EQ(s.fog.end, 90.0f);
    EXPECT_EQ(s.light.direction, desert->light.direction);
    EXPECT_EQ(s.clearColour, desert->clearColour);
    EXPECT_FLOAT_EQ(s.shadowGroundY, 0.05f);
    EXPECT_NEAR(s.camera.position().y, 2.0f, 1e-5f);
}

// With no camera to ask, the aspect ratio still has to follow the screen size, 1280 / 720.
TEST(FrameSettingsNoCameraTest, WithoutACameraTheViewIsTheOriginLookingAlongZ) {
    const FrameSettings s = SceneRenderer::frameSettings(nullptr, nullptr, FrameSettings{}, kScreen);
    EXPECT_NEAR(glm::length(s.camera.position()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(s.camera.forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s.camera.aspect, kScreen.x / kScreen.y);
}

} // namespace
} // namespace engine
