/*
 * Compares the yaw, roll and last-answer helpers with Transform's own Euler conversions bit for
 * bit, and wheel components with references turned beside them. The helper tests feed the same
 * arguments to both sides, so a stale or differently rounded answer shows up. The wheel tests
 * build a WheelRig, whose runtime advances one frame of kDt before a wheel moves, and then read
 * the transforms back. Single spins must match a twin exactly, grouped spins to a tolerance, and
 * turns are judged by the world angles of the wheel's root.
 */
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "Source/Vehicles/RotationAngles.h"
#include "Source/Vehicles/WheelObject.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

using namespace velkora;

namespace {

constexpr float kDt = 0.02f;

// Comparing bit patterns tells 0.0 from -0.0, which == does not, and accepts a NaN with the same
// bits, which == rejects. A quaternion and its negation are the same rotation but fail here.
bool sameBits(const glm::quat& a, const glm::quat& b) {
    return std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w) &&
           std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

TEST(RotationAnglesTest, YawAndRollAreTheBitsOfToEuler) {
    std::vector<glm::quat> rotations;
    // Around zero, the wraps at 0 / 360, the gimbal lock at +-90 pitch and the half turns.
    const float angles[] = {0.0f,   -0.0f,  1e-4f,   -1e-4f,   0.5f,     -7.25f,   45.0f,
                            89.9f,  89.99f, 90.0f,   90.0001f, -89.999f, -90.0f,   135.0f,
                            179.9f, 180.0f, -180.0f, 181.0f,   270.0f,   359.999f, 725.0f};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                rotations.push_back(engine::Transform::fromEuler({x, y, z}));
            }
        }
    }
    // Products and quaternions off unit length, as transforms hand them over.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> component(-1.5f, 1.5f);
    for (int i = 0; i < 2000; ++i) {
        const glm::quat q(component(rng), component(rng), component(rng), component(rng));
        // dot(q, q) is the squared length, so quaternions shorter than about 0.001 are left out:
        // they have hardly any direction to read angles from.
        if (glm::dot(q, q) > 1e-6f) {
            rotations.push_back(q);
        }
    }
    for (const glm::quat& q : rotations) {
        const glm::vec3 euler = engine::Transform::toEuler(q);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(eulerYaw(q)), std::bit_cast<std::uint32_t>(euler.y))
            << q.w << " " << q.x << " " << q.y << " " << q.z;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(eulerRoll(q)), std::bit_cast<std::uint32_t>(euler.z))
            << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

// The kept answers are the function's own for every argument of a sequence: repeats, changes,
// returns to an earlier argument, and arguments equal by value but not by bits (signed zeros).
TEST(RotationAnglesTest, LastAnswersAreTheFunctionsForEveryArgument) {
    const glm::quat a = engine::Transform::fromEuler({10.0f, 30.0f, -5.0f});
    const glm::quat b = engine::Transform::fromEuler({0.0f, -120.0f, 0.0f});
    const glm::quat rotations[] = {a,
                                   a,
                                   b,
                                   a,
                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                   glm::quat(1.0f, -0.0f, 0.0f, -0.0f),
                                   glm::quat(-1.0f, 0.0f, 0.0f, 0.0f),
                                   glm::quat(0.0f, 0.0f, -0.0f, 1.0f),
                                   glm::quat(0.0f, 0.0f, 0.0f, 1.0f),
                                   glm::quat(2.0f, 0.0f, 2.0f, 0.0f),
                                   b};
    // One object takes the whole sequence, since a fresh one per argument would have no earlier
    // answer to give back by mistake. After (1, 0, 0, 0) comes (1, -0, 0, -0), which == calls the
    // same argument, so a memory keyed on == could return the earlier yaw with the wrong sign of
    // zero.
    LastEulerYaw yaw;
    for (const glm::quat& q : rotations) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(yaw(q)), std::bit_cast<std::uint32_t>(eulerYaw(q)))
            << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
    const glm::vec3 angles[] = {{0.0f, 5.0f, 0.0f},  {0.0f, 5.0f, 0.0f},   {0.0f, -5.0f, 0.0f},
                                {0.0f, 0.0f, 0.0f},  {-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f},
                                {0.3f, 90.0f, 1.0f}, {0.0f, 5.0f, 0.0f}};
    LastEulerRotation rotation;
    for (const glm::vec3& d : angles) {
        ASSERT_TRUE(sameBits(rotation(d), engine::Transform::fromEuler(d)))
            << d.x << " " << d.y << " " << d.z;
    }
}

// A car root with a wheel anchor rolled half round (as a left wheel's is) and the wheel below.
struct WheelRig {
    // Members are initialised in declaration order, so the runtime has to come before the objects
    // it creates, and each parent before its child.
    engine::Runtime rt;
    engine::SceneObject* car = rt.createObject("Car");
    engine::SceneObject* anchor = rt.createObject("Anchor", &car->transform());
    engine::SceneObject* node = rt.createObject("Wheel", &anchor->transform());
    WheelObject* wheel = node->addComponent<WheelObject>();

    explicit WheelRig(float anchorRoll = 180.0f) {
        anchor->transform().setLocalPosition({-0.8f, 0.3f, 1.2f});
        anchor->transform().setLocalEulerAngles({0.0f, 0.0f, anchorRoll});
        wheel->setRootTransform(&anchor->transform());
        rt.frame(kDt); // the frame time the spin reads
    }
    ~WheelRig() { rt.shutdown(); }

    // The signed difference from 0 lets a yaw read as 352 compare as -8, the form in which the
    // tests give their turns.
    float rootYaw() const { return engine::math::deltaAngle(0.0f, anchor->transform().eulerAngles().y); }
    float rootRoll() const { return engine::math::deltaAngle(0.0f, anchor->transform().eulerAngles().z); }
};

TEST(WheelObjectTest, SpinsAsATurnAboutItsOwnXAxisFollowingEverySpeedChange) {
    for (const bool inverse : {false, true}) {
        WheelRig r;
        r.wheel->inverseSpinDirection = inverse;
        // The same turns made with Transform::rotate on a twin of the wheel's node.
        engine::SceneObject* twin = r.rt.createObject("Twin");
        // Both start from the same bits and take the same turns in the same order, so rounding
        // errors build up alike and an exact comparison stays possible.
        twin->transform().setLocalRotation(r.node->transform().localRotation());
        const float speeds[] = {30.0f, 30.0f, 30.0f, 31.5f, -12.0f, -12.0f, 30.0f, 0.0f, 0.0f, 7.0f, 7.0f};
        for (float speed : speeds) {
            const glm::quat before = r.node->transform().localRotation();
            r.wheel->spinWheel(speed);
            // At speed 30 the wheel turns by 0.02 * 30 * 150 = 90 degrees a frame, negative unless
            // the direction is inverse.
            const float angle = (inverse ? 1.0f : -1.0f) * kDt * speed * 150.0f;
            EXPECT_FLOAT_EQ(r.wheel->wheelRotation.x, angle);
            if (speed == 0.0f) {
                EXPECT_TRUE(sameBits(r.node->transform().localRotation(), before)) << "a standing wheel";
                continue;
            }
            twin->transform().rotate(glm::vec3(angle, 0.0f, 0.0f), false);
            EXPECT_TRUE(sameBits(r.node->transform().localRotation(), twin->transform().localRotation()))
                << "speed " << speed << (inverse ? " inverse" : "");
        }
    }
}

// A car's four wheels spun together turn as each spun on its own would (to rounding: their
// turns are worked out when they are read), both ways round, through speed changes and
// standstill, read every frame or only now and then; a missing wheel is passed by.
TEST(WheelObjectTest, WheelsSpunTogetherTurnAsEachSpunAlone) {
    WheelRig r;
    std::vector<WheelObject*> together;
    std::vector<WheelObject*> alone;
    for (int i = 0; i < 4; ++i) {
        // Each pass makes a pair with equal start angle and direction, one per list, so entry i of
        // one list is the reference for wheel i of the other.
        for (std::vector<WheelObject*>* list : {&together, &alone}) {
            engine::SceneObject* node = r.rt.createObject("Wheel", &r.anchor->transform());
            node->transform().setLocalEulerAngles({10.0f * i, 0.0f, 0.0f});
            auto* wheel = node->addComponent<WheelObject>();
            wheel->inverseSpinDirection = i % 2 == 0;
            list->push_back(wheel);
        }
    }
    // The empty slot falls in the middle, so the wheels after it show that spinning goes on past
    // it. Wheel 2 now sits at index 3, hence the shifted index in the comparison below.
    together.insert(together.begin() + 2, nullptr);
    const float speeds[] = {30.0f, 30.0f, 31.5f, -12.0f, 0.0f, 0.0f, 7.0f, 7.0f, 1e-3f, 45.0f, 45.0f, 45.0f};
    for (size_t frame = 0; frame < std::size(speeds); ++frame) {
        const float speed = speeds[frame];
        WheelObject::spinWheels(together, speed);
        for (WheelObject* wheel : alone) {
            wheel->spinWheel(speed);
        }
        // Frames 1, 4, 7 and 10 go unread, so the next read has to account for two turns, for
        // example 30 and then 31.5 at frame 2. The last frame, 11, is read.
        if (frame % 3 == 1) {
            continue; // nobody looks this frame
        }
        for (size_t i = 0; i < alone.size(); ++i) {
            const WheelObject& a = *together[i < 2 ? i : i + 1];
            const WheelObject& b = *alone[i];
            // The absolute value is taken because q and -q are one rotation. For unit quaternions
            // the dot product is the cosine of half the angle between them, so this limit allows
            // about 0.16 degrees.
            EXPECT_GT(std::abs(glm::dot(a.transform().localRotation(), b.transform().localRotation())),
                      1.0f - 1e-6f)
                << "speed " << speed << ", wheel " << i;
            EXPECT_EQ(a.wheelRotation, b.wheelRotation) << "speed " << speed << ", wheel " << i;
        }
    }
}

TEST(WheelObjectTest, TurnSetsTheRootsWorldYawAndKeepsItsRollThroughOtherChanges) {
    struct Case {
        const char* name;
        float anchorRoll;
        float carYaw;      // the car turned between the two turns of the wheel
        float rootRollSet; // >= 0: someone rolled the root itself in between
        float secondTurn;
    };
    const Case cases[] = {
        {"the same turn again", 180.0f, 0.0f, -1.0f, 12.0f},
        {"a new turn", 180.0f, 0.0f, -1.0f, -8.0f},
        {"a right wheel", 0.0f, 0.0f, -1.0f, 5.0f},
        {"the car yawed, same turn", 180.0f, 15.0f, -1.0f, 12.0f},
        {"the car yawed, new turn", 0.0f, -20.0f, -1.0f, 3.0f},
        {"the root was rolled, same turn", 180.0f, 0.0f, 30.0f, 12.0f},
        {"the root was rolled, new turn", 0.0f, 0.0f, 45.0f, -4.0f},
    };
    for (const Case& c : cases) {
        WheelRig r(c.anchorRoll);
        r.wheel->turnWheel(12.0f);
        EXPECT_NEAR(r.rootYaw(), 12.0f, 1e-3f) << c.name;
        // A half roll may read as 180 or -180, so the difference between the angles is tested
        // rather than the angles themselves.
        EXPECT_NEAR(engine::math::deltaAngle(r.rootRoll(), c.anchorRoll), 0.0f, 1e-3f) << c.name;
        float roll = c.anchorRoll;
        if (c.carYaw != 0.0f) {
            // With a car yaw of 15 the root now stands at 12 + 15 = 27 degrees in the world, so
            // asking for 12 again must still move it, though the number asked for has not changed.
            r.car->transform().setEulerAngles({0.0f, c.carYaw, 0.0f});
        }
        if (c.rootRollSet >= 0.0f) {
            // The yaw stays at 12 and only the roll changes, so a wheel that went by its old roll
            // would undo this one.
            r.anchor->transform().setEulerAngles({0.0f, 12.0f, c.rootRollSet});
            roll = c.rootRollSet;
        }
        r.wheel->turnWheel(c.secondTurn);
        EXPECT_NEAR(r.rootYaw(), c.secondTurn, 1e-3f) << c.name << ": world yaw, whatever the car's";
        EXPECT_NEAR(engine::math::deltaAngle(r.rootRoll(), roll), 0.0f, 1e-3f) << c.name << ": roll kept";
        EXPECT_FLOAT_EQ(r.wheel->wheelTurn.y, c.secondTurn) << c.name;
        EXPECT_NEAR(engine::math::deltaAngle(r.wheel->wheelTurn.z, roll), 0.0f, 1e-3f) << c.name;
    }
}

} // namespace
