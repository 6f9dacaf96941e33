/*
 * Tests the autopilot from its single decisions up to whole races with simulated input. The first
 * tests build lane views by hand and check lane choice, braking, crash targets, swerve timing and
 * steering. The next ones place traffic boxes in a physics scene and compare what senseLanes
 * reports with known distances and with a plain reference version. The rest install the system in
 * a race, where sensed lanes become a target, the target becomes touches, tilt or keys, and the
 * input master turns these into control values. The last group freezes the game and checks how the
 * continue offer is declined.
 */
#include "Source/Autopilot/AutopilotSystem.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/UI/Button.h"
#include "Source/DataControl/Constants.h"
#include "Source/InputControl/InputAllButtons.h"
#include "Source/UI/AccidentPreventer.h"
#include "Tests/Source/InputControl/InputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>

namespace velkora {
namespace {

using test::InputFixture;

// Lanes given by their free distance ahead; 'B' marks a car beside the player.
LaneViews lanes(std::array<float, 4> free, std::string_view beside = "....") {
    // Fields not given here keep their defaults; tests that need a car ahead or a closing speed
    // set them afterwards. beside is read at indices 0 to 3 without a check and needs four
    // characters.
    LaneViews v{};
    for (size_t i = 0; i < 4; ++i) {
        v[i].freeDistance = free[i];
        v[i].occupiedBeside = beside[i] == 'B';
    }
    return v;
}

TEST(AutopilotTest, DriveChoosesTheFreestSafeNeighbour) {
    const SenseSettings s;
    struct Case {
        const char* name;
        LaneViews views;
        int current, committed, expected;
    };
    // Lanes count from 0 on the left to 3 on the right, and a committed lane of -1 means no change
    // is under way. In the second row lane 2 with 60 beats lane 0 with 30; in the third, lane 0 is
    // two lanes away from lane 2 and does not count. The row with 55 against 60 stays, as a gain
    // of 5 is too small.
    const Case cases[] = {
        {"open road: stay", lanes({60, 60, 60, 60}), 1, -1, 1},
        {"blocked ahead: the freer neighbour", lanes({30, 15, 60, 60}), 1, -1, 2},
        {"one lane at a time, even if a far lane is freer", lanes({60, 15, 20, 60}), 2, -1, 3},
        {"not into a lane with a car beside", lanes({60, 15, 60, 60}, "..B."), 1, -1, 0},
        {"not into a lane with no room ahead", lanes({10, 15, 11, 60}), 1, -1, 1},
        {"a little more room is not worth a change", lanes({60, 55, 60, 60}), 1, -1, 1},
        {"outer lane: the only neighbour is inwards", lanes({15, 40, 60, 60}), 0, -1, 1},
        {"right edge", lanes({60, 60, 60, 14}), 3, -1, 2},
        {"a committed change is kept while safe", lanes({60, 50, 45, 60}), 1, 2, 2},
        {"and dropped when it turns unsafe", lanes({60, 50, 45, 60}, "..B."), 1, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseDriveLane(c.views, c.current, c.committed, s), c.expected) << c.name;
    }
}

TEST(AutopilotTest, ClosingSpeedCountsAgainstALane) {
    const SenseSettings s;
    LaneViews v = lanes({60, 15, 40, 40});
    v[2].closingSpeed = 30.0f; // an oncoming car: 40 units away but gone in ~1.3 s
    EXPECT_EQ(chooseDriveLane(v, 1, -1, s), 0);
    // The two lane numbers are the current lane and the chosen one. With 6 units left, staying in
    // lane 1 calls for the brakes, while heading for lane 2 does not.
    EXPECT_TRUE(shouldBrake(lanes({60, 6, 60, 60}, "B.B."), 1, 1, s));
    EXPECT_FALSE(shouldBrake(lanes({60, 6, 60, 60}), 1, 2, s)) << "leaving the lane instead";
}

TEST(AutopilotTest, CrashAimsAtTheNearestCarThatClosesFastEnoughToHurt) {
    // A contact costs hit points from a shown speed difference of 10; the driver wants 10 more:
    // (10 + 10) / 2.2 = 9.09 raw units per second of closing.
    const SenseSettings s;
    // Their addresses fill the ahead pointers, where a non-null value marks that the lane has a
    // car.
    int a = 0, b = 0;
    struct Case {
        const char* name;
        float nearClosing, nearX; // the car 12 ahead in lane 2
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"the nearest of two fast ones", 12.0f, 2.0f, 2.0f},
        {"a car barely faster than the player would not hurt: the farther one", 3.0f, 2.0f, -1.5f},
        {"just above the strike speed", 9.1f, 2.0f, 2.0f},
        {"just below it", 9.0f, 2.0f, -1.5f},
        {"an oncoming car closes fastest of all", 70.0f, 2.0f, 2.0f},
        {"a car changing lanes past the edge: not off the road", 12.0f, 7.0f, 5.0f},
    };
    for (const Case& c : cases) {
        // The farther car, 30 ahead in lane 1 at x -1.5 and closing at 12, is fast enough in every
        // row. It becomes the target whenever the nearer one in lane 2 closes at less than 9.09,
        // so 9.0 gives -1.5 and 9.1 gives 2.0. In the last row the nearer car's x of 7.0 is
        // limited to 5.0.
        LaneViews v = lanes({60, 30, 12, 60});
        v[1].ahead = &a;
        v[1].aheadX = -1.5f;
        v[1].closingSpeed = 12.0f;
        v[2].ahead = &b;
        v[2].aheadX = c.nearX;
        v[2].closingSpeed = c.nearClosing;
        EXPECT_EQ(chooseCrashTarget(v, s), c.expected) << c.name;
    }
    LaneViews slow = lanes({60, 30, 12, 60});
    slow[1].ahead = &a;
    slow[1].closingSpeed = -2.0f; // pulling away, as right after a hit
    EXPECT_EQ(chooseCrashTarget(slow, s), std::nullopt) << "nothing worth hitting: a run-up first";
    EXPECT_EQ(chooseCrashTarget(lanes({60, 60, 60, 60}), s), std::nullopt) << "empty road";
}

TEST(AutopilotTest, SwerveTimeFollowsTheSteeringRamp) {
    // Ramp of 1/3 s at 3.6 units/s covers 0.6 units; the rest goes at full speed.
    EXPECT_NEAR(swerveSeconds(2.4f, 3.6f, 3.0f), 1.0f / 6.0f + 2.4f / 3.6f, 1e-5f);
    EXPECT_NEAR(swerveSeconds(0.6f, 3.6f, 3.0f), 1.0f / 3.0f, 1e-5f) << "exactly the ramp";
    // Inside the ramp the way grows with the square of time: sqrt(2 * 0.15 / (3.6 * 3)) =
    // sqrt(0.0278) = 1/6 s.
    EXPECT_NEAR(swerveSeconds(0.15f, 3.6f, 3.0f), 1.0f / 6.0f, 1e-5f)
        << "a quarter of the ramp's way: half its time";
    EXPECT_NEAR(swerveSeconds(1.8f, 3.6f, 0.0f), 0.5f, 1e-5f) << "no ramp";
    EXPECT_FLOAT_EQ(swerveSeconds(-0.3f, 3.6f, 3.0f), 0.0f) << "already clear";
    EXPECT_FLOAT_EQ(swerveSeconds(1.0f, 0.0f, 3.0f), 0.0f) << "no sideways speed known: nothing to wait for";
}

TEST(AutopilotTest, LaneChangesWaitForTheClosePass) {
    const SenseSettings s; // swerveGap 0.75
    int car = 0;
    struct Case {
        const char* name;
        float freeDistance, closing;
        bool tracked, expected;
    };
    // Swerving takes 0.7 s: at 20 units/s of closing the change starts 14.75 away. The player
    // drives at 40.
    const Case cases[] = {
        {"far yet: wait", 20.0f, 20.0f, true, true},
        {"at the swerve point: go", 14.7f, 20.0f, true, false},
        {"too late to wait", 5.0f, 20.0f, true, false},
        {"closing at the player's own speed (a standing car): still a pass", 40.0f, 40.0f, true, true},
        {"a car first seen waits a look", 5.0f, 0.0f, false, true},
        {"a car not closing: nothing to wait for", 20.0f, 0.0f, true, false},
        {"a car pulling away: nothing to wait for", 20.0f, -3.0f, true, false},
        {"an oncoming car: out of its way at once", 50.0f, 60.0f, true, false},
    };
    // The swerve point is closing speed times swerve time plus swerveGap: 20 * 0.7 + 0.75 = 14.75.
    // A standing car gives 40 * 0.7 + 0.75 = 28.75, less than its 40, so the lane is held. The
    // oncoming car would give 42.75, less than its 50, and yet must not be waited for, because it
    // closes faster than the player drives.
    for (const Case& c : cases) {
        LaneView own;
        own.freeDistance = c.freeDistance;
        own.closingSpeed = c.closing;
        own.tracked = c.tracked;
        own.ahead = &car;
        EXPECT_EQ(holdLaneForClosePass(own, 40.0f, 0.7f, s), c.expected) << c.name;
    }
    EXPECT_FALSE(holdLaneForClosePass(LaneView{60.0f}, 40.0f, 0.7f, s)) << "no car ahead: nothing to pass";

    // Mid-pass, a lane that turned "unsafe" by its closing speed is kept while it is open:
    // turning back would steer into the car being passed.
    LaneViews v = lanes({20, 3, 60, 60});
    v[0].closingSpeed = 25.0f; // effective gap 20 - 30 < minSafeGap
    EXPECT_EQ(chooseDriveLane(v, 1, 0, s), 2) << "not a close pass: the committed lane is dropped";
    EXPECT_EQ(chooseDriveLane(v, 1, 0, s, true), 0) << "close pass: carried through";
    v[0].occupiedBeside = true;
    EXPECT_EQ(chooseDriveLane(v, 1, 0, s, true), 2) << "unless somebody is beside the car there";
}

TEST(AutopilotTest, SteeringLetsGoEarlyEnoughToStop) {
    struct Case {
        float x, target, velocity, rate;
        int expected;
    };
    // A sideways speed that falls evenly to zero within 1 / rate seconds still covers velocity /
    // (2 * rate). At 4 units/s and rate 3 that is 0.67 of the 0.75 left, so steering lets go; at 6
    // units/s it is 1.0, too far, so it steers back; at rate 30 it is only 0.07, so it steers on.
    // In the third row the 0.05 left is close enough to do nothing.
    const Case cases[] = {
        {-1.75f, 1.75f, 0.0f, 3.0f, 1}, {1.75f, -1.75f, 0.0f, 3.0f, -1}, {1.7f, 1.75f, 0.0f, 3.0f, 0},
        {1.0f, 1.75f, 4.0f, 3.0f, 0},  // at 4 units/s the ramp-down covers the rest
        {1.0f, 1.75f, 4.0f, 30.0f, 1}, // a fast ramp can keep steering
        {1.0f, 1.75f, 6.0f, 3.0f, -1}, // too fast: steer back before overshooting
        {2.5f, 1.75f, 3.0f, 3.0f, -1}, // past the target and still moving away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(steerCommand(c.x, c.target, c.velocity, c.rate), c.expected) << c.x << " -> " << c.target;
    }
    // The tilt is continuous and limited to 1, unlike the three-valued button command. On the
    // target with no distance left, only the sideways speed of 4 remains, and it yields a tilt to
    // the left.
    EXPECT_FLOAT_EQ(tiltCommand(-5.0f, 5.0f, 0.0f), 1.0f);
    EXPECT_GT(tiltCommand(1.0f, 1.75f, 0.0f), 0.0f);
    EXPECT_LT(tiltCommand(1.75f, 1.75f, 4.0f), 0.0f) << "damps the sideways speed";
}

// A race with traffic boxes on the traffic layer; the player's car at the origin.
struct TrafficRace : InputFixture {
    engine::PhysicsSystem& physics = runtime.system<engine::PhysicsSystem>();

    explicit TrafficRace(INPUT_TYPE type = INPUT_TYPE::BUTTONS) : InputFixture(type) {}

    engine::BoxCollider* traffic(float x, float z) {
        engine::Runtime::BuildScope scope(runtime);
        engine::SceneObject* o = runtime.createObject("Traffic");
        o->setLayer(Constants::LAYER_TRAFFIC_NUM);
        // The centre sits at half the box height of 1.4, so the box stands on y = 0. Its length of
        // 4.4 puts the rear 2.2 behind the given z, which the distances in the tests below rely
        // on.
        o->transform().setPosition({x, 0.7f, z});
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setSize({2.0f, 1.4f, 4.4f});
        return box;
    }
    // Call after placing or moving boxes and before querying, so that the physics scene has the
    // current transforms.
    void sync() { physics.syncTransforms(); }
};

TEST(AutopilotTest, SensesTrafficAheadAndBeside) {
    TrafficRace f;
    f.car->transform().setPosition({-1.75f, 0.0f, 0.0f});
    f.traffic(-1.75f, 22.0f); // own lane, 22 ahead: its back at 19.8
    f.traffic(1.75f, 1.0f);   // beside, to the right
    f.traffic(-5.0f, 45.0f);
    {
        engine::Runtime::BuildScope scope(f.runtime);
        engine::SceneObject* other = f.runtime.createObject("Scenery");
        other->transform().setPosition({5.0f, 0.7f, 10.0f});
        other->addComponent<engine::BoxCollider>()->setSize({2, 2, 2}); // not on the traffic layer
    }
    f.sync();
    const SenseSettings s;
    const LaneViews v = senseLanes(f.physics, f.car->transform().position(), s, {}, 0.02f);
    // Distances run from the car's nose and not its centre, hence the noseOffset. The far car's
    // rear is at 45 - 2.2 = 42.8.
    EXPECT_NEAR(v[1].freeDistance, 19.8f - s.noseOffset, 1e-3f);
    EXPECT_NEAR(v[0].freeDistance, 42.8f - s.noseOffset, 1e-3f);
    EXPECT_FLOAT_EQ(v[3].freeDistance, s.lookahead) << "only the traffic layer counts";
    EXPECT_TRUE(v[2].occupiedBeside);
    EXPECT_FALSE(v[0].occupiedBeside);
    EXPECT_FALSE(v[1].ahead == nullptr);
    EXPECT_EQ(chooseDriveLane(v, 1, -1, s), 0) << "right is taken, left is free";

    // The same car a frame later, 0.5 closer: closing at 25 units/s.
    const LaneViews later = senseLanes(f.physics, {-1.75f, 0.0f, 0.5f}, s, v, 0.02f);
    EXPECT_NEAR(later[1].closingSpeed, 25.0f, 1e-2f);
    EXPECT_TRUE(later[1].tracked);
    EXPECT_FALSE(v[1].tracked) << "first look: the closing speed is not known";
    EXPECT_NEAR(v[1].aheadHalfWidth, 1.0f, 1e-5f);
}

// What the driver sees, worked out with a ray and a sphere query per lane.
LaneViews senseWithAQueryPerLane(engine::PhysicsSystem& physics, const glm::vec3& car, const SenseSettings& s,
                                 const LaneViews& previous, float dt) {
    LaneViews views;
    std::array<engine::BoxCollider*, 4> beside{};
    const auto mask = static_cast<std::uint32_t>(Constants::LAYER_TRAFFIC_MASK);
    for (size_t i = 0; i < 4; ++i) {
        LaneView& v = views[i];
        const glm::vec3 origin{kLaneX[i], car.y + s.senseHeight, car.z + s.noseOffset};
        v.freeDistance = s.lookahead;
        if (auto hit = physics.raycast(origin, {0.0f, 0.0f, 1.0f}, s.lookahead, mask)) {
            v.freeDistance = hit->distance;
            v.ahead = hit->collider;
            v.aheadX = hit->collider->transform().position().x;
            v.aheadHalfWidth =
                0.5f * hit->collider->size().x * std::fabs(hit->collider->transform().lossyScale().x);
            // A speed needs the same collider in both looks and a dt above zero, which also avoids
            // a division by zero. Otherwise, as when another car moves into the lane, closingSpeed
            // and tracked keep their defaults.
            if (dt > 0.0f && previous[i].ahead == v.ahead) {
                v.closingSpeed = (previous[i].freeDistance - v.freeDistance) / dt;
                v.tracked = true;
            }
        }
        v.occupiedBeside =
            physics.overlapSphere({origin.x, origin.y, car.z}, s.besideRadius, mask, beside) > 0;
    }
    return views;
}

TEST(AutopilotTest, SensingSeesWhatAQueryPerLaneSees) {
    // Traffic scattered around the car, turned a little, at the edges of the looked-at stretch
    // (just behind the beside spheres, just past the lookahead, between lanes), in crowds of up
    // to 24 cars: more than one look gathers at once.
    const SenseSettings s;
    // The fixed seed gives the same scenes on every run with a given standard library, so a
    // failing scene can be repeated by its number.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-8.0f, 8.0f);
    std::uniform_real_distribution<float> z(-8.0f, s.lookahead + 8.0f);
    std::uniform_real_distribution<float> turn(-25.0f, 25.0f);
    for (int scene = 0; scene < 40; ++scene) {
        TrafficRace f;
        const glm::vec3 car{x(random) * 0.6f, 0.0f, 0.0f};
        f.car->transform().setPosition(car);
        // Scenes 0 to 29 hold 1 to 8 cars, the last ten 17 to 24: scene 32 gives 17 + 0, scene 39
        // gives 17 + 7. Two more boxes at the edges are added to each.
        const int cars = scene < 30 ? 1 + scene % 8 : 17 + scene % 8;
        for (int k = 0; k < cars; ++k) {
            engine::BoxCollider* box = f.traffic(x(random), z(random));
            box->transform().setEulerAngles({0.0f, k % 3 == 0 ? turn(random) : 0.0f, 0.0f});
        }
        f.traffic(kLaneX[1], car.z + s.noseOffset + s.lookahead + 2.2f); // its back on the lookahead
        f.traffic(kLaneX[2], car.z - s.besideRadius - 2.2f);             // touching a beside sphere
        f.sync();
        // A dt of 0 gives a first look without speeds. It then serves as the previous look for
        // both methods, so with the car 0.4 further on, a car seen twice closes at 0.4 / 0.02 = 20
        // units/s in both.
        const LaneViews before = senseWithAQueryPerLane(f.physics, car, s, {}, 0.0f);
        const glm::vec3 later = car + glm::vec3(0.0f, 0.0f, 0.4f);
        const LaneViews expected = senseWithAQueryPerLane(f.physics, later, s, before, 0.02f);
        const LaneViews seen = senseLanes(f.physics, later, s, before, 0.02f);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "scene " << scene << " (" << cars << " cars), lane " << i);
            // EXPECT_EQ on floats asks for identical values, so senseLanes has to do its
            // arithmetic the same way as the function above, rounding included.
            EXPECT_EQ(seen[i].freeDistance, expected[i].freeDistance);
            EXPECT_EQ(seen[i].ahead, expected[i].ahead);
            EXPECT_EQ(seen[i].aheadX, expected[i].aheadX);
            EXPECT_EQ(seen[i].aheadHalfWidth, expected[i].aheadHalfWidth);
            EXPECT_EQ(seen[i].closingSpeed, expected[i].closingSpeed);
            EXPECT_EQ(seen[i].tracked, expected[i].tracked);
            EXPECT_EQ(seen[i].occupiedBeside, expected[i].occupiedBeside);
        }
    }
}

TEST(AutopilotTest, DrivesThroughTheOnScreenButtons) {
    TrafficRace f(INPUT_TYPE::BUTTONS);
    f.car->transform().setPosition({1.75f, 0.0f, 0.0f});
    f.traffic(1.75f, 14.0f);
    f.traffic(-1.75f, 20.0f); // room on the left, but less than on the right
    f.sync();
    // Keeps the nitro unready for the first part, so that the button can only be pressed after the
    // flag is set below.
    f.race->nitroAvailable = false;
    f.race->nitroCdTimer = 100.0f;
    ASSERT_TRUE(installAutopilot(f.runtime, "drive"));
    f.frames(2);
    auto* pilot = f.runtime.findSystem<AutopilotSystem>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_TRUE(f.master->gasButton->getButton()) << "a finger on the gas button";
    EXPECT_EQ(pilot->targetLane(), 3);
    f.frames(20);
    EXPECT_GT(f.control().driveInput, 0.3f);
    EXPECT_GT(f.control().steerInput, 0.3f) << "steering right through the clickable region";
    EXPECT_FALSE(f.master->nitroButton->getButton());

    f.race->nitroAvailable = true;
    f.frames(1); // the race master makes the button interactable
    f.frames(1);
    EXPECT_TRUE(f.master->nitroButton->getButton()) << "fires the nitro when it is ready";
    f.race->nitroAvailable = false; // the speed module took it
    f.race->nitroCdTimer = 20.0f;
    f.frames(2);
    EXPECT_FALSE(f.master->nitroButton->getButton());

    f.race->setIsGameOn(false);
    f.frames(2);
    EXPECT_FALSE(f.master->gasButton->getButton()) << "lets go once the race is over";
    EXPECT_EQ(f.input.touchCount(), 0);
}

// Moves the player's car sideways the way the handling module does: steer input times the
// handling factor times the sideways speed (units per second at full steer).
struct SlidingCar : engine::Component {
    engine::Transform* car = nullptr;
    float unitsPerSecond = 4.5f;
    void update() override {
        if (const InputMaster* m = InputMaster::instance.get()) {
            glm::vec3 p = car->position();
            p.x = std::clamp(p.x + m->control.steerInput * unitsPerSecond * engine::Time::deltaTime(), -6.0f,
                             6.0f);
            car->setPosition(p);
        }
    }
};

TEST(AutopilotTest, SettlesInTheChosenLaneWithoutWeaving) {
    struct Case {
        INPUT_TYPE type;
        float sensitivity, unitsPerSecond;
    };
    const Case cases[] = {{INPUT_TYPE::BUTTONS, 1.0f, 4.5f},
                          {INPUT_TYPE::BUTTONS, 3.0f, 6.0f},
                          {INPUT_TYPE::BUTTONS, 3.0f, 0.8f},
                          {INPUT_TYPE::TILT, 1.0f, 4.5f},
                          {INPUT_TYPE::TILT, 3.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type == INPUT_TYPE::TILT ? "tilt " : "buttons ") +
                     std::to_string(c.sensitivity) + " " + std::to_string(c.unitsPerSecond));
        TrafficRace f(c.type);
        f.settings.buttonsSensitivity = c.sensitivity;
        f.car->transform().setPosition({-1.75f, 0.0f, 0.0f});
        // Lanes 0 and 1 are both blocked at 30, so lane 2 is the goal and the car has 3.5 units to
        // slide.
        f.traffic(-1.75f, 30.0f);
        f.traffic(-5.0f, 30.0f);
        f.sync();
        {
            engine::Runtime::BuildScope scope(f.runtime);
            auto* slide = f.runtime.createObject("Slide")->addComponent<SlidingCar>();
            slide->car = &f.car->transform();
            slide->unitsPerSecond = c.unitsPerSecond;
        }
        installAutopilot(f.runtime, "drive");
        // Time to slide 3.5 units at full speed plus 3 s to settle: at 4.5 units/s this is 3.78 s
        // or 188 frames of 0.02 s, at 0.8 units/s 7.38 s or 368 frames.
        const float seconds = 3.5f / c.unitsPerSecond + 3.0f;
        int crossings = 0;
        // Starts at the true initial error, -1.75 - 1.75, so the first frame counts no crossing by
        // mistake. Reaching the lane from the left may cross once, and swinging back once more
        // makes the 2 allowed.
        float lastError = -3.5f;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            f.frames(1);
            f.sync();
            const float error = f.car->transform().position().x - 1.75f;
            crossings += (error > 0.0f) != (lastError > 0.0f) ? 1 : 0;
            lastError = error;
        }
        EXPECT_EQ(f.runtime.findSystem<AutopilotSystem>()->targetLane(), 2);
        EXPECT_NEAR(f.car->transform().position().x, 1.75f, 0.3f);
        EXPECT_LE(crossings, 2) << "at most a small overshoot";
    }
}

TEST(AutopilotTest, TiltsInTiltModeAndUsesKeysWithoutALayout) {
    {
        TrafficRace f(INPUT_TYPE::TILT);
        f.car->transform().setPosition({-1.75f, 0.0f, 0.0f});
        f.traffic(-1.75f, 14.0f);
        f.traffic(-5.0f, 16.0f);
        f.sync();
        installAutopilot(f.runtime, "drive");
        f.frames(20);
        EXPECT_GT(f.input.acceleration().x, 0.5f) << "tilting right towards the free lane";
        EXPECT_GT(f.control().steerInput, 0.5f);
        EXPECT_TRUE(f.master->gasButton->getButton());
    }
    {
        TrafficRace f(INPUT_TYPE::BUTTONS);
        // Without the panel the pilot has no buttons to touch and has to press keys instead. The
        // drive input after 25 frames is near one half, which shows it still climbing the ramp and
        // not set at once.
        f.master->controlsPanel = nullptr; // no on-screen controls at all
        f.car->transform().setPosition({-5.0f, 0.0f, 0.0f});
        f.traffic(-5.0f, 14.0f);
        f.sync();
        engine::LogCapture log;
        installAutopilot(f.runtime, "drive");
        f.frames(25);
        EXPECT_TRUE(f.input.key(engine::Key::Up));
        EXPECT_TRUE(f.input.key(engine::Key::Right));
        EXPECT_NEAR(f.control().driveInput, 0.5f, 0.05f) << "through the keyboard ramps";
        EXPECT_GT(f.control().steerInput, 0.4f);
    }
}

// Moves its object towards the player's car (at z = 0) like traffic the car catches up with.
struct Approaching : engine::Component {
    float unitsPerSecond = 15.0f;
    void update() override {
        glm::vec3 p = transform().position();
        p.z -= unitsPerSecond * engine::Time::deltaTime();
        transform().setPosition(p);
    }
};

TEST(AutopilotTest, CrashModeSteersIntoTrafficAndDeclinesTheContinue) {
    TrafficRace f(INPUT_TYPE::BUTTONS);
    f.car->transform().setPosition({1.75f, 0.0f, 0.0f});
    engine::BoxCollider* target = f.traffic(-1.75f, 25.0f);
    engine::BoxCollider* slow = f.traffic(5.0f, 18.0f);
    {
        engine::Runtime::BuildScope scope(f.runtime);
        // 15 is above the 9.09 needed to hurt and 2 is below it. After 20 frames of 0.02 s the
        // slow car is still the nearer one, 17.2 against 19 units, so distance alone would pick
        // the wrong target.
        target->sceneObject().addComponent<Approaching>()->unitsPerSecond = 15.0f;
        slow->sceneObject().addComponent<Approaching>()->unitsPerSecond = 2.0f; // nearer, but harmless
    }
    f.sync();
    installAutopilot(f.runtime, "crash");
    auto* pilot = f.runtime.findSystem<AutopilotSystem>();
    int declines = 0;
    // The comma operator counts the call and then returns true, which tells the pilot that the
    // offer is dealt with.
    pilot->declineHandler = [&](engine::Runtime&) { return ++declines, true; };
    f.frames(20);
    EXPECT_FLOAT_EQ(pilot->targetX(), -1.75f) << "the car that closes fast enough to hurt";
    EXPECT_LT(f.control().steerInput, -0.3f);
    EXPECT_TRUE(f.master->gasButton->getButton());
    EXPECT_FALSE(f.master->nitroButton->getButton()) << "never the nitro when crashing";

    f.race->isDead = true; // wrecked; the offer opens and freezes the game
    f.frames(5);
    EXPECT_EQ(declines, 0) << "not before the offer is open";
    // Dead and frozen together are what the pilot takes for an open offer here; five frozen frames
    // must still give a single decline.
    engine::Time::setTimeScale(0.0f);
    f.frames(5);
    EXPECT_EQ(declines, 1) << "declined once";
    EXPECT_EQ(pilot->declinedOffers(), 1);
    EXPECT_EQ(f.input.touchCount(), 0) << "every finger lifted";
}

// The race's continue offer with its window and, optionally, a decline button next to the
// pay and watch buttons, as the race HUD lays it out.
struct OfferRace : TrafficRace {
    AccidentPreventer* offer = nullptr;
    std::vector<std::string> clicks;
    std::vector<bool> decisions;

    explicit OfferRace(bool withDeclineButton) {
        engine::Runtime::BuildScope scope(runtime);
        offer = runtime.createObject("AccidentPreventer")->addComponent<AccidentPreventer>();
        offer->window = runtime.createObject("Window", &hud->transform());
        offer->window->addComponent<engine::RectTransform>();
        auto button = [&](const char* name) {
            engine::SceneObject* o = runtime.createObject(name, &offer->window->transform());
            o->addComponent<engine::RectTransform>();
            auto* b = o->addComponent<engine::Button>();
            // The pointer name is captured by value; it points to a string literal and so stays
            // valid after button() returns. Each button records its clicks this way, whatever
            // other listeners are added later.
            b->onClick.addListener([this, name] { clicks.emplace_back(name); });
            return b;
        };
        offer->paydiabtn = button("Pay");
        offer->paydiabtn->onClick.addListener([this] { offer->PayDiamonds(); });
        offer->watchvideobtn = button("Watch");
        if (withDeclineButton) {
            // This button is stored in no field of the offer here, so the pilot has to find it
            // among the window's children.
            button("NoThanks")->onClick.addListener([this] { offer->WatchNo(); });
        }
        offer->window->setActive(false);
        race->accidentpreventer = offer;
    }
    void wreck() {
        race->isDead = true; // the fatal contact, as the traffic car reports it
        offer->Popup([this](bool result) { decisions.push_back(result); }, 0.1f);
    }
};

TEST(AutopilotTest, DeclinesTheContinueOfferWithItsDeclineButton) {
    OfferRace f(true);
    installAutopilot(f.runtime, "crash");
    f.frames(1);
    f.wreck();
    f.frames(4);
    EXPECT_TRUE(f.decisions.empty()) << "the crash plays on first";
    // Popup got 0.1 s: after 4 frames of 0.02 s only 0.08 have passed, after these 3 more 0.14.
    f.frames(3);
    EXPECT_EQ(f.decisions, std::vector<bool>{false});
    EXPECT_EQ(f.clicks, std::vector<std::string>{"NoThanks"})
        << "a click on the decline button, nothing else";
    EXPECT_FALSE(f.offer->isOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the offer unfroze the game";
    EXPECT_EQ(f.runtime.findSystem<AutopilotSystem>()->declinedOffers(), 1);
}

TEST(AutopilotTest, DeclinesThroughTheOfferWhenItsWindowHasNoDeclineButton) {
    OfferRace f(false);
    installAutopilot(f.runtime, "crash");
    engine::LogCapture log;
    f.frames(1);
    f.wreck();
    f.frames(7);
    // Exactly one false: the callback ran once and the offer was not accepted, although no button
    // was clicked.
    EXPECT_EQ(f.decisions, std::vector<bool>{false});
    EXPECT_TRUE(f.clicks.empty()) << "neither pay nor watch";
    EXPECT_TRUE(log.contains("the continue offer has no decline button to click"));
    EXPECT_FALSE(f.offer->isOpen());
}

TEST(AutopilotTest, DeclinesByClickingTheButtonAtAPath) {
    TrafficRace f;
    installAutopilot(f.runtime, "drive");
    auto* pilot = f.runtime.findSystem<AutopilotSystem>();
    int clicks = 0;
    {
        engine::Runtime::BuildScope scope(f.runtime);
        engine::SceneObject* decline = f.runtime.createObject("Decline", &f.hud->transform());
        decline->addComponent<engine::RectTransform>();
        decline->addComponent<engine::Button>()->onClick.addListener([&] { ++clicks; });
    }
    pilot->declineButtonPath = "HUD/Decline";
    f.race->isDead = true;
    engine::Time::setTimeScale(0.0f);
    f.frames(3);
    EXPECT_EQ(clicks, 1);

    engine::LogCapture log;
    engine::Time::setTimeScale(1.0f);
    // The pilot declines once per wreck, so it has to see a frame with isDead false before the
    // next wreck counts as new.
    f.race->isDead = false; // continued; a later wreck is a new offer
    f.frames(1);
    pilot->declineButtonPath.clear();
    f.race->isDead = true;
    engine::Time::setTimeScale(0.0f);
    f.frames(1);
    EXPECT_TRUE(log.contains("no way to decline the continue offer"));
}

TEST(AutopilotTest, UnknownModesAreRefused) {
    engine::Runtime runtime;
    engine::LogCapture log;
    // A refused mode must not leave a system behind, as the lookup below checks; of the two valid
    // calls, the second finds the first one's system and switches its mode.
    EXPECT_FALSE(installAutopilot(runtime, "fly"));
    EXPECT_TRUE(log.contains("Autopilot: unknown mode 'fly' (drive or crash)"));
    EXPECT_EQ(runtime.findSystem<AutopilotSystem>(), nullptr);
    EXPECT_TRUE(installAutopilot(runtime, "drive"));
    EXPECT_TRUE(installAutopilot(runtime, "crash"));
    EXPECT_EQ(runtime.findSystem<AutopilotSystem>()->mode(), AutopilotMode::Crash) << "one driver, switched";
}

} // namespace
} // namespace velkora
