/*
 * Runs the orbiting, following and mirroring camera components frame by frame and compares the
 * resulting transforms or matrices with values worked out by hand. Most tests use a bare rig with
 * one camera object, add the component under test, set its fields and then advance time. The last
 * one builds a whole race to check that the camera finds the player's car. Exact comparisons are
 * kept for the settled camera, where two cameras must agree frame by frame; other positions use
 * tolerances.
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Scene/SceneCamera.h"
#include "Source/Vehicles/Cameras/CameraProjection.h"
#include "Source/Vehicles/Cameras/OrbitalCamera.h"
#include "Source/Vehicles/Cameras/SmoothFollow.h"
#include "Tests/Source/Vehicles/CarFixture.h"

#include <gtest/gtest.h>

using namespace velkora;

namespace {

constexpr float kDt = 0.02f;

// The runtime is declared before the camera because the camera's initializer creates its object in
// it. The runtime owns that object, so the pointer is of no use after shutdown.
struct CameraRig {
    engine::Runtime rt;
    engine::SceneObject* camera = rt.createObject("Camera");
    ~CameraRig() { rt.shutdown(); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            rt.frame(dt);
        }
    }
};

// Two unit vectors with a dot product of 1 point the same way; the tolerance of 1e-5 allows about
// a quarter of a degree. A level right axis rules out roll, which the dot product cannot see.
void expectLooksAt(const engine::Transform& t, const glm::vec3& target) {
    const glm::vec3 wanted = glm::normalize(target - t.position());
    EXPECT_NEAR(glm::dot(t.forward(), wanted), 1.0f, 1e-5f);
    EXPECT_NEAR(t.right().y, 0.0f, 1e-5f) << "no roll";
}

TEST(OrbitalCameraTest, StartsOnItsSphereAndCircles) {
    CameraRig r;
    auto* orbit = r.camera->addComponent<OrbitalCamera>();
    r.rt.frame(0.0f); // start, no time passes
    const glm::vec3 p = r.camera->transform().position();
    // Radius 7 at latitude 20 degrees gives 7 * cos 20 = 6.578 outwards and 7 * sin 20 = 2.394 up.
    // The sphere is centred on the origin, though the camera looks at a point 0.6 above it.
    EXPECT_NEAR(p.x, 6.578f, 1e-3f);
    EXPECT_NEAR(p.y, 2.394f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    expectLooksAt(r.camera->transform(), glm::vec3(0.0f, 0.6f, 0.0f));

    // After 5 s the eased azimuth trails its moving goal by a steady amount, so the next 50 frames
    // (1 s) show the pure drift of 5 degrees.
    r.frames(250); // past the easing
    const float before = orbit->azimuth;
    r.frames(50);
    EXPECT_NEAR(orbit->azimuth - before, 5.0f, 1e-2f) << "5 degrees per second";
    EXPECT_NEAR(glm::length(r.camera->transform().position()), 7.0f, 1e-4f);
}

TEST(OrbitalCameraTest, LatitudeIsClampedAndEased) {
    struct Case {
        float dt;
        float latitudeAfterOneFrame;
    };
    // The goal of 80 is clamped to 70, and one frame covers 8 * dt of the gap from 20, at most all
    // of it. For 0.02 s that is 0.16 of 50 degrees, giving 28; 0.125 s covers exactly the whole
    // gap, and 0.5 s must not overshoot.
    const Case cases[] = {{0.125f, 70.0f}, {0.5f, 70.0f}, {0.02f, 20.0f + 50.0f * 0.16f}};
    for (const Case& c : cases) {
        CameraRig r;
        auto* orbit = r.camera->addComponent<OrbitalCamera>();
        orbit->azimuthDrift = 0.0f;
        r.rt.frame(0.0f);
        orbit->desiredLat = 80.0f;
        r.rt.frame(c.dt);
        EXPECT_FLOAT_EQ(orbit->desiredLat, 70.0f);
        EXPECT_NEAR(orbit->latitude, c.latitudeAfterOneFrame, 1e-3f) << c.dt;
    }
    CameraRig r;
    auto* orbit = r.camera->addComponent<OrbitalCamera>();
    r.rt.frame(0.0f);
    // The call shifts the goals only, without clamping: latitude 20 - 30 = -10 and azimuth 90 + 15
    // = 105. The next frame raises the latitude goal to its lower limit of 10.
    orbit->MoveSpherical(-30.0f, 15.0f);
    EXPECT_FLOAT_EQ(orbit->desiredLat, -10.0f);
    EXPECT_FLOAT_EQ(orbit->desiredAzi, 105.0f);
    r.rt.frame(kDt);
    EXPECT_FLOAT_EQ(orbit->desiredLat, 10.0f);
}

TEST(SmoothFollowTest, WithoutDampingKeepsItsYawAndHeight) {
    CameraRig r;
    engine::SceneObject* target = r.rt.createObject("Target");
    // The target's yaw must have no effect without damping. If it were used, the camera would end
    // near x = 2 - 10 * sin 40 = -4.4 instead of x = 2.
    target->transform().setEulerAngles(glm::vec3(0.0f, 40.0f, 0.0f));
    r.camera->transform().setPosition(glm::vec3(0.0f, 3.0f, -10.0f));
    auto* follow = r.camera->addComponent<SmoothFollow>();
    follow->target = target;
    r.frames(1);
    target->transform().setPosition(glm::vec3(2.0f, 1.0f, 5.0f));
    r.frames(30);
    const glm::vec3 p = r.camera->transform().position();
    EXPECT_NEAR(p.y, 3.0f, 1e-4f) << "never rises";
    EXPECT_NEAR(p.x, 2.0f, 1e-4f) << "follows along the kept direction (yaw 0)";
    // The camera keeps a distance of 10 along its own yaw, so z is 5 - 10 = -5.
    EXPECT_NEAR(p.z, 5.0f - 10.0f, 1e-4f);
    expectLooksAt(r.camera->transform(), target->transform().position());
}

TEST(SmoothFollowTest, WithDampingSettlesBehindAndAboveTheTarget) {
    CameraRig r;
    engine::SceneObject* target = r.rt.createObject("Target");
    target->transform().setPosition(glm::vec3(1.0f, 0.5f, 3.0f));
    // A yaw of 90 degrees faces +x, so behind means smaller x: 1 - 6 = -5. The height goal is the
    // target's 0.5 plus 2.
    target->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    auto* follow = r.camera->addComponent<SmoothFollow>();
    follow->target = target;
    follow->distance = 6.0f;
    follow->height = 2.0f;
    follow->rotationDamping = 3.0f;
    follow->heightDamping = 2.0f;
    // 500 frames are 10 s, enough at these damping rates for the remaining error to drop below
    // 0.01.
    r.frames(500);
    const glm::vec3 p = r.camera->transform().position();
    EXPECT_NEAR(p.x, 1.0f - 6.0f, 1e-2f) << "behind a target facing +x";
    EXPECT_NEAR(p.y, 2.5f, 1e-2f);
    EXPECT_NEAR(p.z, 3.0f, 1e-2f);
}

// A settled camera (its target still, nothing moved it) stays put until something it follows
// changes; then it follows as a camera that had never settled would.
TEST(SmoothFollowTest, ASettledCameraFollowsEveryChangeAgain) {
    struct Case {
        const char* name;
        void (*change)(engine::SceneObject& camera, engine::SceneObject& target, SmoothFollow& follow);
    };
    // Each change is a function applied alike to both cameras. The first case changes nothing, so
    // a settled camera must also match one that has just begun to follow.
    const Case cases[] = {
        {"nothing changes", [](engine::SceneObject&, engine::SceneObject&, SmoothFollow&) {}},
        {"the target moves",
         [](engine::SceneObject&, engine::SceneObject& target, SmoothFollow&) {
             target.transform().setPosition({3.0f, 0.5f, 2.0f});
         }},
        {"the target turns",
         [](engine::SceneObject&, engine::SceneObject& target, SmoothFollow&) {
             target.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
         }},
        {"the camera is moved",
         [](engine::SceneObject& camera, engine::SceneObject&, SmoothFollow&) {
             camera.transform().setPosition({0.0f, 9.0f, -3.0f});
         }},
        {"the camera is turned",
         [](engine::SceneObject& camera, engine::SceneObject&, SmoothFollow&) {
             camera.transform().setEulerAngles({0.0f, 50.0f, 0.0f});
         }},
        {"the distance changes",
         [](engine::SceneObject&, engine::SceneObject&, SmoothFollow& follow) { follow.distance = 8.0f; }},
    };
    for (const Case& c : cases) {
        // The same change to a camera that settled and to one that follows a target it just got.
        CameraRig r;
        // Both cameras live in one runtime and so get the same frames, but each has its own
        // target, which lets a change reach one pair without touching the other.
        engine::SceneObject* cameras[2] = {r.camera, r.rt.createObject("Fresh camera")};
        engine::SceneObject* targets[2] = {};
        SmoothFollow* follows[2] = {};
        for (int i = 0; i < 2; ++i) {
            targets[i] = r.rt.createObject("Target");
            targets[i]->transform().setPosition({1.0f, 0.5f, 0.0f});
            follows[i] = cameras[i]->addComponent<SmoothFollow>();
            follows[i]->distance = 6.0f;
            follows[i]->height = 2.0f;
            follows[i]->rotationDamping = 3.0f;
            follows[i]->heightDamping = 2.0f;
        }
        // The second camera gets no target yet, so it has nothing to settle on while the first
        // comes to rest.
        follows[0]->target = targets[0];
        r.frames(600); // long enough to come to rest
        const glm::vec3 rest = cameras[0]->transform().position();
        ASSERT_NEAR(rest.y, 2.5f, 1e-3f) << c.name;
        r.frames(1);
        // Rest means bit-for-bit equal positions after one more frame, not merely close ones.
        ASSERT_EQ(cameras[0]->transform().position(), rest) << c.name << ": at rest";
        // The fresh camera starts where the settled one rests.
        cameras[1]->transform().setPosition(rest);
        // Rotation is copied along with position because the damped yaw continues from the
        // camera's current one; a different start would give a different path.
        cameras[1]->transform().setRotation(cameras[0]->transform().rotation());
        follows[1]->target = targets[1];
        for (int i = 0; i < 2; ++i) {
            c.change(*cameras[i], *targets[i], *follows[i]);
        }
        // The comparison runs in each of the 60 frames, so a camera that resumes one frame late
        // fails even if it catches up later.
        for (int frame = 0; frame < 60; ++frame) {
            r.frames(1);
            ASSERT_EQ(cameras[0]->transform().position(), cameras[1]->transform().position())
                << c.name << " frame " << frame;
            ASSERT_EQ(cameras[0]->transform().rotation(), cameras[1]->transform().rotation())
                << c.name << " frame " << frame;
        }
    }
}

TEST(CameraProjectionTest, MirrorsThePictureLeftToRight) {
    CameraRig r;
    auto* cam = r.camera->addComponent<engine::SceneCamera>();
    r.camera->addComponent<CameraProjection>();
    const float aspect = 1280.0f / 720.0f;
    // The plain matrix is taken before the component's first frame. Both matrices need the same
    // aspect, since it scales x and a mismatch would break the comparison with -a.x.
    const glm::mat4 plain = cam->perspective(aspect);
    r.frames(1);
    ASSERT_TRUE(cam->projectionMatrix.has_value());
    // The camera looks along -z, so z = -5 lies in front of it. Equal w keeps depth scaling the
    // same, which leaves the flipped sign of x as the one difference tested here.
    const glm::vec4 right(2.0f, 1.0f, -5.0f, 1.0f); // right of the view axis
    const glm::vec4 a = plain * right;
    const glm::vec4 b = *cam->projectionMatrix * right;
    EXPECT_NEAR(b.x, -a.x, 1e-5f) << "left and right swapped";
    EXPECT_NEAR(b.y, a.y, 1e-5f);
    EXPECT_NEAR(b.w, a.w, 1e-5f);
}

TEST(CameraProjectionTest, ReportsAMissingCamera) {
    CameraRig r;
    // The rig's camera object carries no SceneCamera, and capturing before the component is added
    // catches the error whether it is logged on creation or in the frame.
    engine::LogCapture log;
    r.camera->addComponent<CameraProjection>();
    r.frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Camera component is null"));
}

TEST(RaceCameraTest, FollowsThePlayersCarOnceItIsBuilt) {
    test::CarFixture::Options o;
    o.raceCamera = true;
    test::CarFixture f(o);
    ASSERT_EQ(engine::SceneCamera::main(), f.camera->getComponent<engine::SceneCamera>());
    EXPECT_EQ(f.camera->tag(), "MainCamera");
    // The fixture has already run its first frames, in which the car was built, so the link to the
    // target must exist by now.
    EXPECT_EQ(f.camera->getComponent<SmoothFollow>()->target.get(), f.carObject());
    EXPECT_TRUE(f.race->camtween.alive()) << "the race master's shake is made for this camera";
    // 3 s are 150 frames of 0.02 s, time for the follow camera to take its place behind the car.
    f.seconds(3.0f);
    const glm::vec3 car = f.carObject()->transform().position();
    const glm::vec3 cam = f.camera->transform().position();
    EXPECT_LT(cam.z, car.z) << "behind the car";
    EXPECT_GT(cam.y, car.y + 1.0f) << "above it";
}

} // namespace
