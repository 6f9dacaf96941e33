/*
 * Tests how bodies move and how their colliders go with them, through forces, drag, frozen axes,
 * teleports, attaching, reused slots and bad values. Apart from the first test, worlds start
 * weightless, so motion comes only from what a test asks for, and table-driven tests build a new
 * world per case to keep state from leaking between cases. Collider poses are given in world
 * space; the world derives a collider's place on its body from them and uses that place when it
 * carries the collider along.
 */
#include "Engine/Core/Log.h"
#include "Tests/Engine/Physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace engine {
namespace {

// Has to equal the default fixed step of PhysicsWorld, since expected velocities are worked out
// from it.
constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265358979f;
using PhysicsBodies = testing::PhysicsTestWorld;

// Velocity is updated before position, so the first step already moves the body: -9.81 * 0.02 =
// -0.1962, then -0.1962 * 0.02 = -0.003924. Moving first would leave y at 0. The world is a local
// one because the fixture's has no gravity.
TEST(PhysicsBodyIntegration, GravityAcceleratesThenMoves) {
    PhysicsWorld world;
    const BodyId falling = world.addBody({});
    BodyDesc floating;
    floating.useGravity = false;
    const BodyId still = world.addBody(floating);
    world.step();
    EXPECT_NEAR(world.body(falling)->velocity.y, -9.81f * kDt, 1e-6f);
    EXPECT_NEAR(world.body(falling)->position.y, -9.81f * kDt * kDt, 1e-7f);
    EXPECT_EQ(world.body(still)->position, glm::vec3(0.0f));
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool kinematic;
    glm::vec3 velocityAtOnce;
    glm::vec3 velocityAfterStep;
    glm::vec3 velocityAfterSecondStep;
};

// A Force waits for the step and is then used up: 10 / 2 * 0.02 = 0.1, with nothing added by the
// second step. An Impulse changes the velocity at once by 10 / 2 = 5, a VelocityChange by the full
// 10. A kinematic body accepts the call, which returns true, but its velocity stays zero.
TEST_F(PhysicsBodies, AddForceModes) {
    // A body of mass 2 given (10, 0, 0).
    const ForceCase cases[] = {
        {"force acts over one step", ForceMode::Force, false, {0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0, 0}},
        {"impulse divides by mass", ForceMode::Impulse, false, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}},
        {"velocity change ignores mass",
         ForceMode::VelocityChange,
         false,
         {10, 0, 0},
         {10, 0, 0},
         {10, 0, 0}},
        {"kinematic ignores forces", ForceMode::VelocityChange, true, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"kinematic ignores continuous force", ForceMode::Force, true, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        world = PhysicsWorld(weightless());
        BodyDesc desc;
        desc.mass = 2.0f;
        desc.isKinematic = c.kinematic;
        const BodyId id = world.addBody(desc);
        EXPECT_TRUE(world.addForce(id, {10, 0, 0}, c.mode));
        EXPECT_EQ(world.body(id)->velocity, c.velocityAtOnce);
        world.step();
        EXPECT_NEAR(glm::length(world.body(id)->velocity - c.velocityAfterStep), 0.0f, 1e-6f);
        world.step();
        EXPECT_NEAR(glm::length(world.body(id)->velocity - c.velocityAfterSecondStep), 0.0f, 1e-6f);
    }
}

// Only x is free: ten steps at 1 unit per second take it from 1 to 1.2. Gravity is on so that
// something pulls at the frozen y axis. The frozen coordinates are compared exactly because they
// must not drift even by rounding.
TEST_F(PhysicsBodies, FrozenPositionAxesKeepTheirValueAndZeroTheirVelocity) {
    world.setGravity({0, -9.81f, 0});
    BodyDesc desc;
    desc.position = {1, 2, 3};
    desc.velocity = {1, 1, 1};
    desc.constraints = Constraints::FreezePositionY | Constraints::FreezePositionZ;
    const BodyId id = world.addBody(desc);
    for (int i = 0; i < 10; ++i) {
        world.step();
    }
    EXPECT_NEAR(world.body(id)->position.x, 1.2f, 1e-5f);
    EXPECT_EQ(world.body(id)->position.y, 2.0f);
    EXPECT_EQ(world.body(id)->position.z, 3.0f);
    EXPECT_EQ(world.body(id)->velocity, glm::vec3(1, 0, 0));
}

// Drag divides the velocity: 10 / (1 + 5 * 0.02) is about 9.09. Scaling by 1 - drag * step would
// give 9.0, which the tolerance tells apart, and could reverse the velocity when the drag is
// large.
TEST_F(PhysicsBodies, DragSlowsByOneOverOnePlusDragTimesStep) {
    BodyDesc desc;
    desc.velocity = {0, 0, 10};
    desc.drag = 5.0f;
    const BodyId id = world.addBody(desc);
    world.step();
    EXPECT_NEAR(world.body(id)->velocity.z, 10.0f / (1.0f + 5.0f * kDt), 1e-5f);
}

// Fifty steps of 0.02 s make one second, so the free body turns by a quarter. The collider sits
// one unit from the body along x and has to swing around it, not just turn on the spot. With the y
// rotation frozen it stays put, and the step clears the angular velocity.
TEST_F(PhysicsBodies, AngularVelocityTurnsTheBodyAndCarriesItsCollidersUnlessFrozen) {
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "rotation about y frozen" : "free");
        world = PhysicsWorld(weightless());
        BodyDesc desc;
        desc.position = {5, 0, 0};
        desc.angularVelocity = {0, kPi / 2.0f, 0}; // a quarter turn per second
        // The default angular drag is not zero and would leave the turn short of a quarter.
        desc.angularDrag = 0.0f;
        desc.constraints = frozen ? Constraints::FreezeRotationY : Constraints::None;
        const BodyId id = world.addBody(desc);
        ColliderDesc offset;
        offset.pose.position = {6, 0, 0};
        offset.body = id;
        const ColliderId collider = world.addCollider(offset);
        for (int i = 0; i < 50; ++i) {
            world.step();
        }
        const glm::vec3 center = world.colliderBox(collider)->center;
        if (frozen) {
            EXPECT_NEAR(glm::length(center - glm::vec3(6, 0, 0)), 0.0f, 1e-6f);
            EXPECT_EQ(world.body(id)->angularVelocity, glm::vec3(0.0f));
        } else {
            // A quarter turn about +y takes the offset (1, 0, 0) to (0, 0, -1).
            EXPECT_NEAR(glm::length(center - glm::vec3(5, 0, -1)), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(world.body(id)->rotation * glm::vec3(1, 0, 0) - glm::vec3(0, 0, -1)),
                        0.0f, 1e-4f);
        }
    }
}

TEST_F(PhysicsBodies, TeleportingABodyMovesItsCollidersAndSettingAColliderPoseReplacesItsPlaceOnTheBody) {
    const Box box = addBody({0, 0, 0}, 1);
    // The collider is centred on the body, so the half turn does not shift its centre and only the
    // translation shows.
    world.setBodyPose(box.body, {10, 0, 0}, glm::angleAxis(kPi, glm::vec3(0, 1, 0)));
    EXPECT_NEAR(glm::length(world.colliderBox(box.collider)->center - glm::vec3(10, 0, 0)), 0.0f, 1e-5f);

    world.setColliderPose(box.collider, {{10, 0, 2}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
    world.setBodyPose(box.body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Two units in front of the half-turned body means two units behind it once it faces +z.
    EXPECT_NEAR(glm::length(world.colliderBox(box.collider)->center - glm::vec3(0, 0, -2)), 0.0f, 1e-5f);
}

// An owner that keeps the world in step with its own copies skips a body whose revision is
// unchanged: every way the world can move a body or its colliders must move it on, and what
// the owner does to a collider's own pose, or to settings, must not.
TEST_F(PhysicsBodies, ThePoseRevisionMovesOnWhenTheWorldMovesTheBodyOrItsColliders) {
    // The function gets the world, a body with one collider, and a distant collider without a
    // body, whose Box has no body id set. The flag says whether the revision must differ
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, const Box&, const Box&)> apply;
        bool moves;
    };
    const Case cases[] = {
        {"teleported",
         [](PhysicsWorld& w, const Box& b, const Box&) {
             w.setBodyPose(b.body, {1, 0, 0}, {1, 0, 0, 0});
         },
         true},
        {"placed",
         [](PhysicsWorld& w, const Box& b, const Box&) {
             w.placeBody(b.body, {1, 0, 0}, {1, 0, 0, 0});
         },
         true},
        {"a step with a velocity",
         [](PhysicsWorld& w, const Box& b, const Box&) {
             w.setVelocity(b.body, {0, 0, 1});
             w.step();
         },
         true},
        {"a step with a spin",
         [](PhysicsWorld& w, const Box& b, const Box&) {
             w.setAngularVelocity(b.body, {0, 1, 0});
             w.step();
         },
         true},
        {"pushed out by a step",
         [](PhysicsWorld& w, const Box& b, const Box& wall) {
             // Brought from x = 20 to 0.5, the wall overlaps the unit box at the origin by half,
             // so the step has to push a body that has no velocity of its own.
             w.setColliderPose(wall.collider, {{0.5f, 0, 0}, {1, 0, 0, 0}, glm::vec3(1.0f)});
             w.step();
         },
         true},
        {"a collider joins",
         [](PhysicsWorld& w, const Box& b, const Box& wall) { w.setBody(wall.collider, b.body); }, true},
        {"its collider leaves", [](PhysicsWorld& w, const Box& b, const Box&) { w.setBody(b.collider, {}); },
         true},
        {"a step at rest",
         [](PhysicsWorld& w, const Box&, const Box&) {
             w.step();
             w.step();
         },
         false},
        {"its collider's pose set by the owner",
         [](PhysicsWorld& w, const Box& b, const Box&) {
             w.setColliderPose(b.collider, {{0, 0, 1}, {1, 0, 0, 0}, glm::vec3(1.0f)});
         },
         false},
        {"settings changed",
         [](PhysicsWorld& w, const Box& b, const Box&) {
             w.setMass(b.body, 3.0f);
             w.setSize(b.collider, {2, 2, 2});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w(weightless());
        BodyDesc desc;
        desc.useGravity = false;
        desc.angularDrag = 0.0f;
        Box body;
        body.body = w.addBody(desc);
        ColliderDesc d;
        d.body = body.body;
        body.collider = w.addCollider(d);
        Box wall;
        ColliderDesc far;
        far.pose.position = {20, 0, 0};
        wall.collider = w.addCollider(far);
        // Read after the scene is built, so that nothing done while building it counts as a
        // change. Only a difference matters, not its size.
        const std::uint32_t before = w.bodyPoseRevision(body.body);
        c.apply(w, body, wall);
        EXPECT_EQ(w.bodyPoseRevision(body.body) != before, c.moves);
    }
}

// placeBody moves the body alone, while setBodyPose carries the colliders too. With the body at x
// = 5, setting the box to (5, 0, 1) fixes its place as (0, 0, 1), and the teleport to the origin
// brings that place out. Had the place from creation been kept, the box would end at z = 0.
TEST_F(PhysicsBodies, PlacingABodyLeavesItsCollidersForTheOwnerToSet) {
    const Box box = addBody({0, 0, 0}, 1);
    world.placeBody(box.body, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world.body(box.body)->position, glm::vec3(5, 0, 0));
    EXPECT_EQ(world.colliderBox(box.collider)->center, glm::vec3(0, 0, 0));
    world.setColliderPose(box.collider, {{5, 0, 1}, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)});
    world.setBodyPose(box.body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world.colliderBox(box.collider)->center, glm::vec3(0, 0, 1))
        << "its place on the body is from then";
}

// A collider's place on its body is fixed when its pose is set, against the body's pose at
// that moment, however the body moves before the world next carries the collider along.
TEST_F(PhysicsBodies, AColliderKeepsThePlaceOnItsBodyFromWhenItsPoseWasSet) {
    const glm::vec3 bodyAt(1, 0, 2);
    const glm::quat bodyTurn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    const Pose colliderPose{{2, 0.5f, 4}, glm::angleAxis(0.2f, glm::vec3(0, 1, 0)), glm::vec3(1.0f)};
    // The conjugate inverts a unit quaternion, so these lines take the world offset and turn into
    // the body's frame as it is when the pose is set. Nothing done in between may change that
    // place, which is why all cases share one expected result.
    const glm::quat inverse = glm::conjugate(bodyTurn);
    const glm::vec3 local = inverse * (colliderPose.position - bodyAt);
    const glm::quat localTurn = inverse * colliderPose.rotation;
    const glm::vec3 finalAt(-3, 0, 7);
    const glm::quat finalTurn = glm::angleAxis(-1.2f, glm::vec3(0, 1, 0));
    struct Case {
        const char* name;
        // Runs between setting the collider's pose and teleporting the body to its final pose.
        std::function<void(PhysicsWorld&, BodyId)> meanwhile;
    };
    const Case cases[] = {
        {"nothing", [](PhysicsWorld&, BodyId) {}},
        {"the body placed elsewhere",
         [](PhysicsWorld& w, BodyId b) {
             // This leaves the collider behind, so the two are out of step when the teleport
             // comes. A place derived from their poses at that time would be wrong.
             w.placeBody(b, {9, 9, 9}, glm::angleAxis(2.0f, glm::vec3(1, 0, 0)));
         }},
        {"the body teleported twice",
         [](PhysicsWorld& w, BodyId b) {
             w.setBodyPose(b, {5, 0, 0}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
             w.setBodyPose(b, {0, 0, -5}, glm::quat(1, 0, 0, 0));
         }},
        {"the body moved and turned by a step",
         [](PhysicsWorld& w, BodyId b) {
             w.setVelocity(b, {0, 0, 3});
             w.setAngularVelocity(b, {0, 2, 0});
             w.step();
         }},
        {"the body pushed out of a wall",
         [](PhysicsWorld& w, BodyId) {
             ColliderDesc wall;
             // The wall is 0.6 from the collider along x and level with it in y and z. Unit boxes
             // overlap below a distance of 1, so the step has to push the body.
             wall.pose.position = {2.6f, 0.5f, 4};
             w.addCollider(wall);
             w.step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w(weightless());
        BodyDesc desc;
        desc.position = bodyAt;
        desc.rotation = bodyTurn;
        desc.useGravity = false;
        desc.angularDrag = 0.0f;
        const BodyId body = w.addBody(desc);
        ColliderDesc d;
        d.body = body;
        const ColliderId collider = w.addCollider(d);
        w.setColliderPose(collider, colliderPose);
        c.meanwhile(w, body);
        w.setBodyPose(body, finalAt, finalTurn);
        const ColliderDesc& moved = *w.collider(collider);
        EXPECT_NEAR(glm::length(moved.pose.position - (finalAt + finalTurn * local)), 0.0f, 1e-5f);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(moved.pose.rotation, glm::normalize(finalTurn * localTurn))), 1.0f,
                    1e-6f);
    }
}

// Takes colliders off from the middle, the front and the end: those that remain must still follow
// the body, and those that left must stay where they were. The boxes join at x = 0, 3 and 6 with
// the body at the origin, so these are their places on it.
TEST_F(PhysicsBodies, CollidersJoinAndLeaveABodyInAnyOrder) {
    BodyDesc desc;
    desc.useGravity = false;
    const BodyId body = world.addBody(desc);
    std::array<ColliderId, 3> boxes;
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = addStatic({static_cast<float>(i) * 3.0f, 0, 0}, i + 1);
        ASSERT_TRUE(world.setBody(boxes[i], body));
    }
    auto xOf = [this](ColliderId id) { return world.colliderBox(id)->center.x; };
    // Goes to the origin first, so the result does not depend on where the body was. Small whole
    // numbers and no rotation make the exact comparison possible. The body is left at x = 10,
    // which later lines have to allow for.
    auto follows = [&](ColliderId id, float x) {
        world.setBodyPose(body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        world.setBodyPose(body, {10, 0, 0}, glm::quat(1, 0, 0, 0));
        return xOf(id) == x + 10.0f;
    };
    ASSERT_TRUE(world.setBody(boxes[1], BodyId{})); // the middle one leaves
    EXPECT_TRUE(follows(boxes[0], 0.0f));
    EXPECT_TRUE(follows(boxes[2], 6.0f));
    EXPECT_EQ(xOf(boxes[1]), 3.0f);

    // Box 1 stayed at x = 3 while the body went to 10. Bringing the body back makes its new place
    // 3 again; joining with the body at 10 would fix it at -7.
    world.setBodyPose(body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(world.setBody(boxes[1], body));     // back, now last
    ASSERT_TRUE(world.setBody(boxes[0], BodyId{})); // and the first leaves
    EXPECT_TRUE(follows(boxes[1], 3.0f));
    EXPECT_TRUE(follows(boxes[2], 6.0f));
    EXPECT_EQ(xOf(boxes[0]), 0.0f);

    // The last one leaving, then a removed body: none of its colliders follows a new body in its slot.
    ASSERT_TRUE(world.setBody(boxes[2], BodyId{}));
    EXPECT_TRUE(follows(boxes[1], 3.0f));
    EXPECT_TRUE(world.removeBody(body));
    EXPECT_TRUE(world.collider(boxes[1])->body.isNull());
    const BodyId reused = world.addBody(desc);
    // The checks below mean something only if the new body takes the old slot, where links left by
    // the removed body would show.
    ASSERT_EQ(reused.index, body.index);
    world.setBodyPose(reused, {50, 0, 0}, glm::quat(1, 0, 0, 0));
    // Box 1 was at 3 + 10 when its body was removed, and it stays there.
    EXPECT_EQ(xOf(boxes[1]), 13.0f);
    ASSERT_TRUE(world.setBody(boxes[0], reused));
    // Box 0 stood at 0 when it joined the body at 50, so its place is -50 and the teleport to 60
    // brings it to 10.
    world.setBodyPose(reused, {60, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(xOf(boxes[0]), 10.0f);
    EXPECT_EQ(xOf(boxes[1]), 13.0f);
}

// The world keeps the last rotation it was handed to skip normalising it again: a different
// one, or the body turned by a step in between, must not get the kept result.
TEST_F(PhysicsBodies, ABodyTakesTheRotationItIsGivenEachTime) {
    const Box box = addBody({0, 0, 0}, 1);
    world.setAngularDrag(box.body, 0.0f);
    // With w first, this is a quarter turn about y at a length of about 2.83.
    const glm::quat longTurn(2.0f, 0.0f, 2.0f, 0.0f); // not unit length
    const glm::quat turned = glm::normalize(longTurn);
    world.placeBody(box.body, {0, 0, 0}, longTurn);
    EXPECT_NEAR(std::abs(glm::dot(world.body(box.body)->rotation, turned)), 1.0f, 1e-6f);
    world.setAngularVelocity(box.body, {0, 50, 0});
    world.step();
    // Guards the test itself: had the step not turned the body well away, the check after
    // setBodyPose would pass even if that call changed nothing.
    ASSERT_LT(std::abs(glm::dot(world.body(box.body)->rotation, turned)), 0.999f);
    world.setAngularVelocity(box.body, {0, 0, 0});
    world.setBodyPose(box.body, {0, 0, 0}, longTurn); // the same rotation as before the step
    EXPECT_NEAR(std::abs(glm::dot(world.body(box.body)->rotation, turned)), 1.0f, 1e-6f);
    // Unlike the kept rotation, and it normalises exactly to (0, 0, 0, 1), so no tolerance is
    // needed.
    world.placeBody(box.body, {0, 0, 0}, glm::quat(0.0f, 0.0f, 0.0f, 3.0f));
    EXPECT_EQ(world.body(box.body)->rotation, glm::quat(0.0f, 0.0f, 0.0f, 1.0f));
}

// Joining does not move the collider: it stays at x = 3 and keeps that offset. One step at 1 unit
// per second then lifts it by 0.02, and once detached it holds the height it reached instead of
// going back to its start.
TEST_F(PhysicsBodies, SetBodyAttachesAndDetachesKeepingTheWorldPose) {
    const ColliderId loose = addStatic({3, 0, 0}, 1);
    BodyDesc desc;
    desc.velocity = {0, 1, 0};
    const BodyId body = world.addBody(desc);
    ASSERT_TRUE(world.setBody(loose, body));
    EXPECT_EQ(world.collider(loose)->body, body);
    EXPECT_EQ(world.colliderBox(loose)->center, glm::vec3(3, 0, 0));
    world.step();
    EXPECT_NEAR(world.colliderBox(loose)->center.y, 0.02f, 1e-6f);
    ASSERT_TRUE(world.setBody(loose, BodyId{}));
    world.step();
    EXPECT_NEAR(world.colliderBox(loose)->center.y, 0.02f, 1e-6f);
}

// A freed slot is handed out again, so the index alone cannot tell old from new, yet the two ids
// compare unequal. Lookups with a stale id give null, changes return false and leave the new
// occupant alone, and a null id is refused in the same way.
TEST_F(PhysicsBodies, StaleIdsAreRecognisedAfterTheirSlotIsReused) {
    LogCapture log;
    const ColliderId first = addStatic({0, 0, 0}, 1);
    const BodyId body = world.addBody({});
    ASSERT_TRUE(world.removeCollider(first));
    ASSERT_TRUE(world.removeBody(body));
    const ColliderId second = addStatic({0, 0, 0}, 2);
    const BodyId secondBody = world.addBody({});
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_NE(secondBody, body);

    EXPECT_FALSE(world.isValid(first));
    EXPECT_TRUE(world.isValid(second));
    EXPECT_EQ(world.collider(first), nullptr);
    EXPECT_EQ(world.body(body), nullptr);
    EXPECT_FALSE(world.setEnabled(first, false));
    EXPECT_TRUE(world.collider(second)->enabled) << "a stale id must not touch the new occupant";
    EXPECT_FALSE(world.removeCollider(first));
    EXPECT_FALSE(world.setVelocity(body, {1, 0, 0}));
    EXPECT_FALSE(world.addForce(BodyId{}, {1, 0, 0}));
    EXPECT_FALSE(world.isValid(ColliderId{}));
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PhysicsWorld::setEnabled: stale or null collider id"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PhysicsWorld::setVelocity: stale or null body id"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "PhysicsWorld::addForce: stale or null body id"));
}

struct BadInputCase {
    const char* name;
    std::function<bool(PhysicsWorld&, BodyId, ColliderId)> call;
    const char* warning;
    std::function<bool(const PhysicsWorld&, BodyId, ColliderId)> unchanged;
};

TEST_F(PhysicsBodies, BadValuesAreRefusedWithAWarningAndKeepTheOldValue) {
    const BadInputCase cases[] = {
        {"zero mass", [](PhysicsWorld& w, BodyId b, ColliderId) { return w.setMass(b, 0.0f); },
         "setMass: mass must be positive; keeping 1",
         [](const PhysicsWorld& w, BodyId b, ColliderId) { return w.body(b)->mass == 1.0f; }},
        {"negative drag", [](PhysicsWorld& w, BodyId b, ColliderId) { return w.setDrag(b, -1.0f); },
         "setDrag: drag must not be negative",
         [](const PhysicsWorld& w, BodyId b, ColliderId) { return w.body(b)->drag == 0.0f; }},
        {"negative angular drag",
         [](PhysicsWorld& w, BodyId b, ColliderId) { return w.setAngularDrag(b, -1.0f); },
         "setAngularDrag: angular drag must not be negative",
         [](const PhysicsWorld& w, BodyId b, ColliderId) { return w.body(b)->angularDrag == 0.05f; }},
        {"layer out of range", [](PhysicsWorld& w, BodyId, ColliderId c) { return w.setLayer(c, 32); },
         "setLayer: layer 32 is outside 0..31; keeping 0",
         [](const PhysicsWorld& w, BodyId, ColliderId c) { return w.collider(c)->layer == 0; }},
        {"zero step",
         [](PhysicsWorld& w, BodyId, ColliderId) {
             // The lambda returns false itself to fit the shared check, so here the refusal shows
             // only in the warning and in the step that was kept.
             w.setFixedStep(0.0f);
             return false;
         },
         "setFixedStep: the step must be a positive number of seconds",
         [](const PhysicsWorld& w, BodyId, ColliderId) { return w.settings().fixedStep == 0.02f; }},
    };
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        world = PhysicsWorld(weightless());
        const Box box = addBody({0, 0, 0}, 1);
        LogCapture log;
        EXPECT_FALSE(c.call(world, box.body, box.collider));
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
        EXPECT_TRUE(c.unchanged(world, box.body, box.collider));
    }
}

// A setter can refuse a bad value and keep the old one, but a new object has no old value. Adding
// therefore substitutes a default and still returns a live id: mass -3 becomes 1 and layer -1
// becomes 0.
TEST_F(PhysicsBodies, BadDescriptionsAreRepairedWithAWarning) {
    LogCapture log;
    BodyDesc body;
    body.mass = -3.0f;
    // A zero quaternion has no length to divide by, so it cannot be normalised and the identity
    // takes its place.
    body.rotation = glm::quat(0, 0, 0, 0);
    const BodyId id = world.addBody(body);
    EXPECT_EQ(world.body(id)->mass, 1.0f);
    EXPECT_EQ(world.body(id)->rotation, glm::quat(1, 0, 0, 0));
    ColliderDesc collider;
    collider.layer = -1;
    const ColliderId c = world.addCollider(collider);
    EXPECT_EQ(world.collider(c)->layer, 0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "addBody: mass must be positive; using 1"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "addBody: rotation is not a valid quaternion"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "addCollider: layer -1 is outside 0..31"));
}

} // namespace
} // namespace engine
