#include "Engine/Core/MathUtil.h"
#include "Source/Vehicles/Modules/HandlingModule.h"
#include "Source/Vehicles/Modules/TiltModule.h"
#include "Tests/Support/RaceFixture.h"

#include <gtest/gtest.h>

using namespace velkora;
using velkora::test::RaceFixture;

namespace {

constexpr float kDt = 0.02f;

float yawOf(const engine::Transform& t) {
    return engine::math::deltaAngle(0.0f, t.eulerAngles().y);
}
float pitchOf(const engine::Transform& t) {
    return engine::math::deltaAngle(0.0f, t.eulerAngles().x);
}
float rollOf(const engine::Transform& t) {
    return engine::math::deltaAngle(0.0f, t.eulerAngles().z);
}

// Sideways speed = steer x handling factor (1..2 over the levels) x translateSpeed (0.4).
TEST(HandlingModuleTest, SidewaysSpeedAndNoseTurn) {
    struct Case {
        uint16_t handling;
        float steer;
        bool rubbingEdge;
        float metresPerSecond;
        float yaw;
    };
    const Case cases[] = {
        {50, 1.0f, false, 0.6f, 5.0f},  {50, -1.0f, false, -0.6f, -5.0f}, {0, 1.0f, false, 0.4f, 5.0f},
        {100, 1.0f, false, 0.8f, 5.0f}, {50, 2.0f, false, 1.2f, 10.0f}, // a strong tilt is not bounded
        {50, 1.0f, true, 0.6f, 0.0f}, // straight ahead while pushing against the edge
    };
    for (const Case& c : cases) {
        RaceFixture f;
        f.car->carSpecs.handling = c.handling;
        HandlingModule handling(*f.car, Controls{});
        handling.initializeModule();
        f.runtime.time().deltaTime = kDt;
        f.car->setWasBumperHit(c.rubbingEdge);
        for (int i = 0; i < 50; ++i) {
            handling.updateModule(Controls(0.0f, c.steer, false));
        }
        EXPECT_NEAR(f.car->transform().position().x, c.metresPerSecond, 1e-4f)
            << c.handling << " " << c.steer;
        EXPECT_NEAR(yawOf(f.car->transform()), c.yaw, 1e-3f) << c.handling << " " << c.steer;
        EXPECT_FLOAT_EQ(f.car->SteerValue(), c.steer);
    }
}

// One module through a sequence of steers: the nose follows every change, also back to a
// steer it had before and in and out of rubbing the edge.
TEST(HandlingModuleTest, NoseFollowsEverySteerChange) {
    struct Step {
        float steer;
        bool rubbingEdge;
        float yaw;
    };
    const Step steps[] = {{1.0f, false, 5.0f}, {1.0f, false, 5.0f},  {-1.0f, false, -5.0f},
                          {-1.0f, true, 0.0f}, {1.0f, true, 0.0f},   {1.0f, false, 5.0f},
                          {0.0f, false, 0.0f}, {-0.0f, false, 0.0f}, {0.5f, false, 2.5f}};
    RaceFixture f;
    HandlingModule handling(*f.car, Controls{});
    handling.initializeModule();
    f.runtime.time().deltaTime = kDt;
    int index = 0;
    for (const Step& step : steps) {
        f.car->setWasBumperHit(step.rubbingEdge);
        for (int i = 0; i < 3; ++i) {
            handling.updateModule(Controls(0.0f, step.steer, false));
            EXPECT_NEAR(yawOf(f.car->transform()), step.yaw, 1e-3f) << "step " << index << " frame " << i;
            EXPECT_EQ(handling.turnRotation, engine::Transform::fromEuler(handling.turnEulers))
                << "step " << index;
        }
        ++index;
    }
}

struct TiltRig {
    RaceFixture f;
    TiltModule tilt{*f.car, Controls{}};
    engine::Transform* body = nullptr;

    TiltRig() {
        body = f.car->transform().find("Body");
        f.car->carBody.vehicleBodyTransform = body;
        tilt.initializeModule();
        f.runtime.time().deltaTime = kDt;
    }
    void update(float drive, int times = 1) {
        for (int i = 0; i < times; ++i) {
            tilt.updateModule(Controls(drive, 0.0f, false));
        }
    }
};

// Pitch target = -forwardTiltAmount (0.4) x drive; roll target = sideTiltAmount (10) x the
// sideways move of the last frame.
TEST(TiltModuleTest, TargetsAndSmoothing) {
    struct Case {
        float drive;
        float sideways;
        float pitch;
        float roll;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 0.0f},
                          {1.0f, 0.0f, -0.4f, 0.0f},
                          {-1.0f, 0.0f, 0.4f, 0.0f},
                          {0.0f, 0.05f, 0.0f, 0.5f},
                          {0.0f, -0.05f, 0.0f, -0.5f}};
    for (const Case& c : cases) {
        TiltRig r;
        r.f.car->setHorizontalVelocityDelta(c.sideways);
        r.update(c.drive);
        EXPECT_FLOAT_EQ(r.tilt.tiltForward, c.pitch);
        EXPECT_FLOAT_EQ(r.tilt.tiltSide, c.roll);
        // The springs work per frame: smoothing time = frame time x 2 (pitch) and x 1 (roll).
        float pitchVel = 0.0f, rollVel = 0.0f;
        const float pitch = engine::math::smoothDamp(0.0f, c.pitch, pitchVel, kDt * 2.0f, kDt);
        const float roll = engine::math::smoothDamp(0.0f, c.roll, rollVel, kDt * 1.0f, kDt);
        EXPECT_FLOAT_EQ(r.tilt.smoothTiltForward, pitch);
        EXPECT_FLOAT_EQ(r.tilt.smoothTiltSide, roll);
        EXPECT_NEAR(pitchOf(*r.body), pitch, 1e-4f);
        EXPECT_NEAR(rollOf(*r.body), roll, 1e-4f);
        r.update(c.drive, 60);
        EXPECT_NEAR(pitchOf(*r.body), c.pitch, 1e-3f) << "settles on the target";
        EXPECT_NEAR(rollOf(*r.body), c.roll, 1e-3f);
    }
}

// The body keeps the car's yaw through the tilt: a car that turns (steering) after the tilt
// has settled turns its body with it, and the tilt follows a new drive input.
TEST(TiltModuleTest, SettledTiltFollowsATurnOfTheCarAndANewDrive) {
    TiltRig r;
    r.update(1.0f, 80);
    ASSERT_NEAR(pitchOf(*r.body), -0.4f, 1e-3f);
    const float turns[] = {20.0f, 20.0f, -10.0f, 0.0f};
    for (const float turn : turns) {
        r.f.car->transform().setRotation(engine::Transform::fromEuler({0.0f, turn, 0.0f}));
        r.update(1.0f, 3);
        EXPECT_NEAR(yawOf(*r.body), turn, 1e-3f) << turn;
        EXPECT_NEAR(pitchOf(*r.body), -0.4f, 1e-3f) << turn;
        EXPECT_EQ(r.tilt.tiltRotation, engine::Transform::fromEuler(r.tilt.tiltEulers)) << turn;
    }
    r.update(-1.0f, 80);
    EXPECT_NEAR(pitchOf(*r.body), 0.4f, 1e-3f) << "braking";
    EXPECT_NEAR(yawOf(*r.body), 0.0f, 1e-3f);
}

TEST(TiltModuleTest, FrozenTimeLeavesTheTiltAlone) {
    TiltRig r;
    r.update(1.0f, 5);
    const glm::quat before = r.body->rotation();
    const float smooth = r.tilt.smoothTiltForward;
    r.f.runtime.time().deltaTime = 0.0f;
    r.update(-1.0f, 10);
    EXPECT_FLOAT_EQ(r.tilt.smoothTiltForward, smooth);
    EXPECT_NEAR(glm::dot(before, r.body->rotation()), 1.0f, 1e-6f);
}

// Frames until the dip ends the gear change.
int dipFrames(TiltRig& r, int restartAt = -1) {
    r.f.car->setIsChangingGear(true);
    float highest = 0.0f;
    int n = 0;
    while (r.f.car->IsChangingGear() && n < 200) {
        r.update(1.0f);
        ++n;
        highest = std::max(highest, r.tilt.tiltFwAutoInput);
        EXPECT_LE(r.tilt.tiltFwAutoInput, TiltModule::kDipMax);
        if (n == restartAt) {
            r.f.car->setIsChangingGear(true); // a second up-shift inside the window
        }
    }
    EXPECT_GE(highest, TiltModule::kDipTop - 2.0f * kDt);
    return n;
}

TEST(TiltModuleTest, UpShiftDipLastsAboutSevenTenths) {
    TiltRig r;
    const int first = dipFrames(r);
    EXPECT_NEAR(first * kDt, 0.7f, 0.041f);
    EXPECT_FALSE(r.tilt.hasTiltAutoReachedTop);
    EXPECT_TRUE(r.tilt.hasTiltAutoReachedBot);
    EXPECT_FLOAT_EQ(r.tilt.tiltFwAutoInput, 0.0f);

    EXPECT_EQ(dipFrames(r, 10), first) << "a second up-shift in the window does not restart the dip";
    EXPECT_EQ(dipFrames(r), first) << "the phase flags carry over: the next dip starts with a rise";
}

TEST(TiltModuleTest, DipIsThePitchTargetDuringAGearChange) {
    TiltRig r;
    r.f.car->setIsChangingGear(true);
    r.update(-1.0f); // full brake would pitch +0.4; the dip's first frame is the target instead
    EXPECT_FLOAT_EQ(r.tilt.tiltForward, 0.0f) << "the dip starts from 0 and rises after this frame";
    r.update(-1.0f);
    EXPECT_FLOAT_EQ(r.tilt.tiltForward, 2.0f * kDt);
}

} // namespace
