/*
 * Checks how the physics world finds touching boxes, queues enter, stay and exit events for the
 * two sides of a contact, and pushes solid bodies out of overlap. The tests share a fixture: they
 * fill its world with boxes, change something, advance it with step or stepAndDrain, and compare
 * the events and poses with values worked out by hand. An expected event is its kind followed by
 * self>other, where the numbers are the user data given to the colliders. Table tests that need
 * independent cases assign a new PhysicsWorld inside the loop; where a loop keeps the same world,
 * the contacts carry over and the order of the cases matters. The last test compares the world
 * with a brute-force check of every pair while the scene keeps changing.
 */
#include "Tests/Engine/Physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <utility>

namespace engine {
namespace {

using testing::Events;
using PhysicsContacts = testing::PhysicsTestWorld;

TEST_F(PhysicsContacts, ApproachTouchStayAndSeparateGiveEnterStayExitOnBothSides) {
    BodyDesc moving;
    moving.velocity = {5, 0, 0}; // 0.1 per step
    const Box body = addBody({-2, 0, 0}, 1, moving);
    addStatic({0, 0, 0}, 2);

    // The unit boxes touch when the centres are 1 apart. From -2 at 0.1 per step the body is at
    // -1.1 after step 9, a gap of 0.1 that is wider than the contact offset, and at -1.0 after
    // step 10.
    for (int step = 1; step <= 9; ++step) {
        ASSERT_EQ(stepAndDrain(), Events{}) << "step " << step << ": still apart";
    }
    // Plain step instead of stepAndDrain, because the event fields are read below and draining
    // would leave only their descriptions.
    world.step(); // faces meet
    ASSERT_EQ(world.events().size(), 2u);
    const PhysicsEvent mine = world.events()[0];
    const PhysicsEvent theirs = world.events()[1];
    EXPECT_EQ(testing::PhysicsTestWorld::describe(mine), "CollisionEnter 1>2");
    EXPECT_EQ(testing::PhysicsTestWorld::describe(theirs), "CollisionEnter 2>1");
    EXPECT_EQ(mine.self, body.collider);
    EXPECT_EQ(mine.selfBody, body.body);
    // The wall was added without a body, so the event seen from its side has a null selfBody while
    // otherBody still names the moving one.
    EXPECT_TRUE(theirs.otherBody == body.body && theirs.selfBody.isNull());
    // The normal points from the other collider towards self: the body sits on the negative x side
    // of the wall, so its own normal is -x and the wall's is +x.
    EXPECT_NEAR(glm::length(mine.normal - glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(theirs.normal - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Relative velocity is self minus other, taken before the contact stops the body: (5, 0, 0)
    // for the body and the negation for the wall. A value read after the push would be zero.
    EXPECT_NEAR(glm::length(mine.relativeVelocity - glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(theirs.relativeVelocity - glm::vec3(-5, 0, 0)), 0.0f, 1e-5f);
    // The contact point lies on the plane where the faces meet, which is the wall's face at -0.5.
    EXPECT_NEAR(mine.point.x, -0.5f, 1e-4f);
    drain();

    // The body is held at the face and stays in contact.
    for (int step = 0; step < 5; ++step) {
        ASSERT_EQ(stepAndDrain(), (Events{"CollisionStay 1>2", "CollisionStay 2>1"}));
    }
    // The contact removed the velocity into the wall, so the body rests at exactly touching
    // distance. Solid pairs count as touching within the contact offset, which keeps the stays
    // coming without any overlap.
    EXPECT_NEAR(position(body.body).x, -1.0f, 1e-4f);
    EXPECT_EQ(world.body(body.body)->velocity.x, 0.0f);

    // One step at -5 moves the body from -1.0 to -1.1. That gap exceeds the contact offset, so the
    // exit comes in the very next step, and the step after it is silent because the pair is
    // already forgotten.
    world.setVelocity(body.body, {-5, 0, 0});
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionExit 1>2", "CollisionExit 2>1"}));
    EXPECT_EQ(stepAndDrain(), Events{});
}

// One row describes a pair by whether each side has a body and is a trigger. Only side a can be
// kinematic; a body on side b is an ordinary dynamic one.
struct PairRuleCase {
    const char* name;
    bool aBody, aKinematic, aTrigger;
    bool bBody, bTrigger;
    const char* expected; // first event of the pair, or "" for none
};

// The rows add up to two rules: a pair needs at least one body to report anything, and a trigger
// on either side turns the collision into a trigger event. Kinematic bodies count as bodies here,
// even against static colliders.
TEST_F(PhysicsContacts, WhichPairsReportWhat) {
    const PairRuleCase cases[] = {
        {"dynamic solid on static solid", true, false, false, false, false, "CollisionEnter"},
        {"kinematic solid on static solid", true, true, false, false, false, "CollisionEnter"},
        {"static solids", false, false, false, false, false, ""},
        {"dynamic solid in static trigger", true, false, false, false, true, "TriggerEnter"},
        {"kinematic solid in static trigger", true, true, false, false, true, "TriggerEnter"},
        {"trigger on a body over a static solid", true, false, true, false, false, "TriggerEnter"},
        {"trigger on a kinematic body in a static trigger", true, true, true, false, true, "TriggerEnter"},
        {"static trigger on static solid", false, false, true, false, false, ""},
        {"static triggers", false, false, true, false, true, ""},
        {"solids on two bodies", true, false, false, true, false, "CollisionEnter"},
    };
    for (const PairRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row drops the colliders, contacts and queued events of the previous one,
        // so the first step of each row can only produce enters.
        world = PhysicsWorld(weightless());
        BodyDesc first;
        first.isKinematic = c.aKinematic;
        if (c.aBody) {
            addBody({0, 0, 0}, 1, first, c.aTrigger);
        } else {
            addStatic({0, 0, 0}, 1, c.aTrigger);
        }
        if (c.bBody) {
            // With centres 0 and 0.5 the unit boxes overlap by 0.5, so a row without events is
            // silent because of the pair rules and not because of distance.
            addBody({0.5f, 0, 0}, 2, {}, c.bTrigger);
        } else {
            addStatic({0.5f, 0, 0}, 2, c.bTrigger);
        }
        const Events events = stepAndDrain();
        if (*c.expected == '\0') {
            EXPECT_EQ(events, Events{});
        } else {
            const std::string expected = c.expected;
            EXPECT_EQ(events, (Events{expected + " 1>2", expected + " 2>1"}));
        }
    }
}

TEST_F(PhysicsContacts, KinematicBodyPassingThroughATriggerEntersStaysAndExitsWithoutBeingPushed) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({-3, 0, 0}, 1, kinematic);
    addStatic({0, 0, 0}, 2, true);

    // The boxes overlap while |x| is below 1. So -1.2 is still outside, -0.5 enters, 0 and 0.5
    // stay, 1.2 exits and 3 is silent. The positions must run in this order, since each expected
    // list depends on the contact left by the one before.
    const float xs[] = {-3.0f, -1.2f, -0.5f, 0.0f, 0.5f, 1.2f, 3.0f};
    const Events expected[] = {
        {},
        {},
        {"TriggerEnter 1>2", "TriggerEnter 2>1"},
        {"TriggerStay 1>2", "TriggerStay 2>1"},
        {"TriggerStay 1>2", "TriggerStay 2>1"},
        {"TriggerExit 1>2", "TriggerExit 2>1"},
        {},
    };
    for (size_t i = 0; i < std::size(xs); ++i) {
        SCOPED_TRACE(xs[i]);
        world.setBodyPose(car.body, {xs[i], 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(stepAndDrain(), expected[i]);
        // Exact comparison is intended: a kinematic body keeps the pose it was given, so even a
        // tiny push would fail here.
        EXPECT_EQ(position(car.body).x, xs[i]);
    }
}

// The body is dynamic and overlaps the trigger by 0.7, so a solid in the trigger's place would
// move it. The unchanged position shows that trigger pairs report events but skip the push.
TEST_F(PhysicsContacts, TriggersNeverPushDynamicBodies) {
    const Box body = addBody({0.3f, 0, 0}, 1);
    addStatic({0, 0, 0}, 2, true);
    EXPECT_EQ(stepAndDrain(), (Events{"TriggerEnter 1>2", "TriggerEnter 2>1"}));
    EXPECT_EQ(position(body.body), glm::vec3(0.3f, 0, 0));
}

TEST_F(PhysicsContacts, DisablingMidContactGivesExitAndEnablingEntersAgain) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        world = PhysicsWorld(weightless());
        BodyDesc kinematic;
        // A kinematic body is not pushed out, so the overlap of 0.5 lasts through the whole
        // sequence and only the enabled flag can end or restart the contact.
        kinematic.isKinematic = true;
        addBody({0.5f, 0, 0}, 1, kinematic);
        const ColliderId other = addStatic({0, 0, 0}, 2, trigger);
        const std::string kind = trigger ? "Trigger" : "Collision";

        EXPECT_EQ(stepAndDrain(), (Events{kind + "Enter 1>2", kind + "Enter 2>1"}));
        EXPECT_EQ(stepAndDrain(), (Events{kind + "Stay 1>2", kind + "Stay 2>1"}));
        // Disabling only marks the collider; the exits are found by the next step. This differs
        // from removeCollider, which queues its exits during the call.
        world.setEnabled(other, false);
        EXPECT_EQ(drain(), Events{}) << "disabling takes effect in the step";
        EXPECT_EQ(stepAndDrain(), (Events{kind + "Exit 1>2", kind + "Exit 2>1"}));
        EXPECT_EQ(stepAndDrain(), Events{});
        world.setEnabled(other, true);
        EXPECT_EQ(stepAndDrain(), (Events{kind + "Enter 1>2", kind + "Enter 2>1"}));
    }
}

TEST_F(PhysicsContacts, RemovingMidContactQueuesExitsAtOnceWithTheRemovedIdentity) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({0.5f, 0, 0}, 1, kinematic);
    const ColliderId wall = addStatic({0, 0, 0}, 2);
    // The car at 0.5 overlaps both the wall at 0 and the zone at 0.6. Wall and zone overlap too,
    // but both are static and form no pair, so the car has exactly two contacts.
    const ColliderId zone = addStatic({0.6f, 0, 0}, 3, true);
    const ColliderId far = addStatic({50, 0, 0}, 4, true);
    // Drains the enters, so that what is read after the removals comes from the removals alone.
    stepAndDrain();

    world.removeCollider(far);
    EXPECT_EQ(drain(), Events{}) << "a collider in touch with nothing leaves quietly";

    world.removeCollider(car.collider);
    // Two contacts with two sides each give four exits, and they are in the queue before any step
    // has run.
    ASSERT_EQ(world.events().size(), 4u);
    EXPECT_EQ(drain(),
              (Events{"CollisionExit 1>2", "CollisionExit 2>1", "TriggerExit 1>3", "TriggerExit 3>1"}));
    // The removal also forgets the contacts; otherwise this step would report the same exits a
    // second time.
    EXPECT_EQ(stepAndDrain(), Events{});
    EXPECT_TRUE(world.isValid(wall) && world.isValid(zone));
}

TEST_F(PhysicsContacts, RemovalExitNamesTheRemovedCollider) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({0.5f, 0, 0}, 1, kinematic);
    const ColliderId wall = addStatic({0, 0, 0}, 2);
    stepAndDrain();
    world.removeCollider(wall);
    ASSERT_EQ(world.events().size(), 2u);
    // The exit still carries the id and user data of the wall although the collider is already
    // gone, so a listener can tell what it lost contact with. The collider that remains is
    // reported first here, as it was added first.
    EXPECT_EQ(world.events()[0].self, car.collider);
    EXPECT_EQ(world.events()[0].other, wall);
    EXPECT_EQ(world.events()[1].self, wall);
    EXPECT_EQ(world.events()[1].selfUserData, 2u);
}

TEST_F(PhysicsContacts, LayerMatrixKeepsLayersApartAndALayerChangeEndsTheContact) {
    // Layers 3 and 4 are kept apart before the boxes exist, so the first step already applies the
    // rule to a pair that overlaps by 0.2.
    world.layerMatrix().setCollision(3, 4, false);
    const Box body = addBody({0.8f, 0, 0}, 1);
    world.setLayer(body.collider, 3);
    // Built by hand to set a layer. The descriptor's default pose and null body make it a static
    // box at the origin.
    ColliderDesc wall;
    wall.layer = 4;
    wall.userData = 2;
    world.addCollider(wall);

    EXPECT_EQ(stepAndDrain(), Events{});
    EXPECT_EQ(position(body.body), glm::vec3(0.8f, 0, 0)) << "no push between layers that do not interact";

    // Layer 5 still interacts with layer 4, so the overlap now counts: the body enters and is
    // pushed by the missing 0.2, from 0.8 to 1.0.
    world.setLayer(body.collider, 5);
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>2", "CollisionEnter 2>1"}));
    EXPECT_NEAR(position(body.body).x, 1.0f, 1e-5f);
    // The boxes still touch at 1.0, so the exit can come only from the layer change and not from
    // distance.
    world.setLayer(body.collider, 3);
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionExit 1>2", "CollisionExit 2>1"}));
}

TEST_F(PhysicsContacts, SwitchingSolidToTriggerEndsTheCollisionAndEntersTheTrigger) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    addBody({0.5f, 0, 0}, 1, kinematic);
    const ColliderId other = addStatic({0, 0, 0}, 2);
    stepAndDrain();
    // The two kinds of contact are separate: the next step ends the collision and starts the
    // trigger contact together, with the exits listed before the enters.
    world.setTrigger(other, true);
    EXPECT_EQ(stepAndDrain(),
              (Events{"CollisionExit 1>2", "CollisionExit 2>1", "TriggerEnter 1>2", "TriggerEnter 2>1"}));
}

struct PushCase {
    const char* name;
    Constraints constraints;
    float expectedX;
};

// The overlap is 0.2 along x, so a body free on that axis goes from 0.8 to 1.0 and one frozen on
// it stays put. Freezing y, z or the rotations changes nothing for this normal, and the enter is
// reported even when no push is possible.
TEST_F(PhysicsContacts, PushOutMovesOnlyAlongFreeAxes) {
    const PushCase cases[] = {
        {"free", Constraints::None, 1.0f},
        {"x frozen", Constraints::FreezePositionX, 0.8f},
        {"y and z frozen", Constraints::FreezePositionY | Constraints::FreezePositionZ, 1.0f},
        {"all positions frozen", Constraints::FreezePosition, 0.8f},
        {"rotations frozen", Constraints::FreezeRotation, 1.0f},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        world = PhysicsWorld(weightless());
        BodyDesc desc;
        desc.constraints = c.constraints;
        const Box body = addBody({0.8f, 0, 0}, 1, desc);
        addStatic({0, 0, 0}, 2);
        EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>2", "CollisionEnter 2>1"}));
        EXPECT_NEAR(position(body.body).x, c.expectedX, 1e-5f);
        EXPECT_EQ(position(body.body).y, 0.0f);
        EXPECT_EQ(position(body.body).z, 0.0f);
    }
}

// Only the free part of the push is applied; it is not lengthened to clear the overlap. Here the
// normal is about (0.878, 0.479, 0) and the depth about 0.201, so the body moves 0.878 * 0.201 =
// 0.176 along x and the boxes still overlap slightly afterwards.
TEST_F(PhysicsContacts, PushOutAlongASlantedNormalIsItsProjectionOnTheFreeAxes) {
    ColliderDesc slanted;
    slanted.pose.rotation = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
    slanted.userData = 2;
    const ColliderId wall = world.addCollider(slanted);
    BodyDesc desc;
    desc.constraints =
        Constraints::FreezePositionY | Constraints::FreezePositionZ | Constraints::FreezeRotation;
    const Box body = addBody({0.95f, 0.3f, 0}, 1, desc);

    // Measured before the step. The body has no velocity, so the step resolves this same overlap.
    // The body is passed first because the normal points towards the first box, the way the body
    // has to move.
    const ObbContact before = testObbObb(*world.colliderBox(body.collider), *world.colliderBox(wall));
    ASSERT_TRUE(before.overlapping);
    ASSERT_GT(std::abs(before.normal.x), 0.1f);
    ASSERT_GT(std::abs(before.normal.y), 0.1f) << "the case needs a normal with a frozen share";
    world.step();
    const glm::vec3 moved = position(body.body) - glm::vec3(0.95f, 0.3f, 0);
    EXPECT_NEAR(moved.x, before.normal.x * before.depth, 1e-5f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_EQ(moved.z, 0.0f);
}

// The step first moves the body by velocity * 0.02 to (0.84, 0.04), then pushes it 0.16 along x to
// 1.0. Only the velocity part along the contact normal is removed, so the body goes on sliding
// along y at 2.
TEST_F(PhysicsContacts, PushOutDropsTheVelocityIntoTheContactAndKeepsTheRest) {
    BodyDesc desc;
    desc.velocity = {-3, 2, 0};
    const Box body = addBody({0.9f, 0, 0}, 1, desc);
    addStatic({0, 0, 0}, 2);
    world.step();
    EXPECT_NEAR(position(body.body).x, 1.0f, 1e-5f);
    EXPECT_NEAR(position(body.body).y, 0.04f, 1e-5f);
    EXPECT_EQ(world.body(body.body)->velocity, glm::vec3(0, 2, 0));
}

// Two body descriptions and the x position expected for each after a single step.
struct ShareCase {
    const char* name;
    BodyDesc a;
    BodyDesc b;
    float expectedAx;
    float expectedBx;
};

TEST_F(PhysicsContacts, TwoBodiesShareThePushByInverseMass) {
    BodyDesc light;
    BodyDesc heavy;
    heavy.mass = 3.0f;
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    BodyDesc frozen;
    frozen.constraints = Constraints::FreezeAll;
    BodyDesc slidesAcross;
    slidesAcross.mass = 0.1f;
    slidesAcross.constraints = Constraints::FreezePositionY | Constraints::FreezePositionZ;
    // a at x = 0, b at x = 0.6: they overlap by 0.4 along x.
    const ShareCase cases[] = {
        {"light and heavy", light, heavy, -0.3f, 0.7f},
        {"equal masses", light, light, -0.2f, 0.8f},
        {"kinematic stays", kinematic, light, 0.0f, 1.0f},
        {"frozen stays", frozen, slidesAcross, 0.0f, 1.0f},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        world = PhysicsWorld(weightless());
        const Box a = addBody({0, 0, 0}, 1, c.a);
        const Box b = addBody({0.6f, 0, 0}, 2, c.b);
        world.step();
        EXPECT_NEAR(position(a.body).x, c.expectedAx, 1e-5f);
        EXPECT_NEAR(position(b.body).x, c.expectedBx, 1e-5f);
    }
}

// The player's car moves only sideways; traffic cars are frozen solid bodies. A rear-end
// contact cannot push the car (its normal lies on a frozen axis), so the contact goes on
// step after step; a side contact pushes it out sideways.
TEST_F(PhysicsContacts, RaceCarAgainstFrozenTraffic) {
    BodyDesc playerDesc;
    playerDesc.mass = 0.1f;
    playerDesc.useGravity = false;
    playerDesc.constraints =
        Constraints::FreezePositionY | Constraints::FreezePositionZ | Constraints::FreezeRotation;
    BodyDesc trafficDesc;
    trafficDesc.useGravity = false;
    trafficDesc.constraints = Constraints::FreezeAll;
    const glm::vec3 carSize(1.8f, 1.2f, 4.0f);
    const Box player = addBody({0, 0, 0}, 1, playerDesc, false, carSize);
    // The cars overlap by 1.6 in x but only 0.1 in z. The push takes the axis of least overlap, so
    // the normal lies along z, where the player is frozen.
    const Box ahead = addBody({0.2f, 0, 3.9f}, 2, trafficDesc, false, carSize);

    EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>2", "CollisionEnter 2>1"}));
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(stepAndDrain(), (Events{"CollisionStay 1>2", "CollisionStay 2>1"}));
    }
    EXPECT_EQ(position(player.body), glm::vec3(0.0f));
    EXPECT_EQ(position(ahead.body), glm::vec3(0.2f, 0, 3.9f));

    world.removeCollider(ahead.collider);
    // Removing the collider queued the exits of 1 and 2. They are dropped here so that the next
    // list holds only the events of the new car.
    drain();
    // Now the overlap is 0.3 in x and 3.5 in z, so the normal lies along x and the player moves
    // aside by 0.3. The traffic car is frozen and takes none of the push.
    const Box beside = addBody({1.5f, 0, 0.5f}, 3, trafficDesc, false, carSize);
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>3", "CollisionEnter 3>1"}));
    EXPECT_NEAR(position(player.body).x, 1.5f - 1.8f, 1e-5f);
    EXPECT_EQ(position(beside.body), glm::vec3(1.5f, 0, 0.5f));
}

// The two boxes overlap by 0.5 and one is a trigger, so they would report an enter if they did not
// share a body.
TEST_F(PhysicsContacts, CollidersOfOneBodyIgnoreEachOtherAndMoveTogether) {
    BodyDesc desc;
    desc.velocity = {0, 0, 10};
    const BodyId body = world.addBody(desc);
    ColliderDesc part;
    part.body = body;
    part.userData = 1;
    const ColliderId first = world.addCollider(part);
    part.pose.position = {0.5f, 0, 0};
    part.userData = 2;
    part.isTrigger = true;
    const ColliderId second = world.addCollider(part);

    EXPECT_EQ(stepAndDrain(), Events{});
    // A speed of 10 moves the body 0.2 in one step, and both world boxes must already show that
    // when the step returns.
    EXPECT_NEAR(world.colliderBox(first)->center.z, 0.2f, 1e-6f);
    EXPECT_NEAR(world.colliderBox(second)->center.z, 0.2f, 1e-6f);
    EXPECT_NEAR(world.collider(second)->pose.position.x, 0.5f, 1e-6f);
}

TEST_F(PhysicsContacts, RemovingABodyLeavesItsCollidersStaticSoTheirContactsEnd) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({0.5f, 0, 0}, 1, kinematic);
    addStatic({0, 0, 0}, 2);
    stepAndDrain();
    world.removeBody(car.body);
    // Removing a body does not remove its colliders; they live on with a null body. The pair is
    // then static against static, and its exits come from the next step rather than from the call
    // itself.
    EXPECT_TRUE(world.collider(car.collider)->body.isNull());
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionExit 1>2", "CollisionExit 2>1"}));
}

// The pair test turns pairs away on a packed copy of each collider's body and layer: every
// change of either must reach that copy, in a reused slot too.
TEST_F(PhysicsContacts, PairRulesFollowEveryChangeOfBodyAndLayer) {
    // Layer 3 is kept apart from layer 0, where the colliders start, so moving one of them to 3
    // and back switches the pair off and on without touching its bodies.
    world.layerMatrix().setCollision(0, 3, false);
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const ColliderId a = addStatic({0, 0, 0}, 1);
    ColliderId b = addStatic({0.5f, 0, 0}, 2);
    const BodyId body = world.addBody(kinematic);
    const Events enter12{"CollisionEnter 1>2", "CollisionEnter 2>1"};
    const Events exit12{"CollisionExit 1>2", "CollisionExit 2>1"};
    struct Step {
        const char* name;
        std::function<void()> change;
        Events expected;
    };
    // The steps form one sequence on one world: each expected list is the difference from the
    // state the step before left behind. They cannot be reordered or run alone.
    const Step steps[] = {
        {"two static colliders", [] {}, {}},
        {"one joins a body", [&] { world.setBody(a, body); }, enter12},
        {"both on the one body", [&] { world.setBody(b, body); }, exit12},
        {"the other leaves it", [&] { world.setBody(b, {}); }, enter12},
        {"a layer kept apart", [&] { world.setLayer(a, 3); }, exit12},
        {"back on a layer that interacts", [&] { world.setLayer(a, 0); }, enter12},
        {"the body removed: both static again", [&] { world.removeBody(body); }, exit12},
        {"a collider on a new body in the slot of the removed one",
         [&] {
             world.removeCollider(b);
             ColliderDesc d;
             d.pose.position = {0.5f, 0, 0};
             d.userData = 3;
             d.body = world.addBody(kinematic);
             const ColliderId c = world.addCollider(d);
             // The same index shows that the slot was reused. A failed assertion leaves only this
             // lambda, not the test, so the loop would still go on to compare events.
             ASSERT_EQ(c.index, b.index);
             b = c;
         },
         {"CollisionEnter 1>3", "CollisionEnter 3>1"}},
        {"a static collider in the slot again",
         [&] {
             // The exits of 1 and 3 are queued here, and the step that follows adds nothing
             // because both colliders are now static. The list therefore also shows that the new
             // collider did not inherit the old one's body.
             world.removeCollider(b); // queues the exits
             EXPECT_EQ(addStatic({0.5f, 0, 0}, 4).index, b.index);
         },
         {"CollisionExit 1>3", "CollisionExit 3>1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(stepAndDrain(), step.expected);
    }
}

// Stay events go only to the sides that take them; enters and exits always go to both, and a
// collider in a reused slot takes stays again.
TEST_F(PhysicsContacts, StayEventsGoOnlyToTheSidesThatTakeThem) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    // The car at 0 overlaps the wall at 0.5 and the sensor at -0.5, which gives it one collision
    // and one trigger contact. The wall and the sensor, both static, form no pair.
    const Box car = addBody({0, 0, 0}, 1, kinematic);
    const ColliderId wall = addStatic({0.5f, 0, 0}, 2);
    const ColliderId sensor = addStatic({-0.5f, 0, 0}, 3, true);
    EXPECT_EQ(stepAndDrain(),
              (Events{"CollisionEnter 1>2", "CollisionEnter 2>1", "TriggerEnter 1>3", "TriggerEnter 3>1"}));
    // The flags switch stays per side. The wall has only a collision contact and the sensor only a
    // trigger contact, so one flag for each is enough.
    struct Case {
        const char* name;
        bool carCollisions, carTriggers, wallCollisions, sensorTriggers;
        Events expected;
    };
    const Case cases[] = {
        {"all take them",
         true,
         true,
         true,
         true,
         {"CollisionStay 1>2", "CollisionStay 2>1", "TriggerStay 1>3", "TriggerStay 3>1"}},
        {"the car takes no trigger stays",
         true,
         false,
         true,
         true,
         {"CollisionStay 1>2", "CollisionStay 2>1", "TriggerStay 3>1"}},
        {"the car takes no collision stays",
         false,
         true,
         true,
         true,
         {"CollisionStay 2>1", "TriggerStay 1>3", "TriggerStay 3>1"}},
        {"no side takes them", false, false, false, false, {}},
    };
    // The contacts from the first step last through all the cases, so each step can produce only
    // stays. The last case leaves the stays of all three colliders switched off for the checks
    // below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(world.setStayEvents(car.collider, c.carCollisions, c.carTriggers));
        world.setStayEvents(wall, c.wallCollisions, true);
        world.setStayEvents(sensor, true, c.sensorTriggers);
        EXPECT_EQ(stepAndDrain(), c.expected);
    }
    // Both sides still get their exits although neither takes stays at this point.
    world.setBodyPose(car.body, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(stepAndDrain(),
              (Events{"CollisionExit 1>2", "CollisionExit 2>1", "TriggerExit 1>3", "TriggerExit 3>1"}));
    world.removeCollider(wall);
    const ColliderId again = addStatic({5.5f, 0, 0}, 4);
    ASSERT_EQ(again.index, wall.index);
    stepAndDrain();
    // The new wall takes stays although the old one in its slot had them switched off. The car is
    // the same collider and still has them off, so only the wall's side reports.
    EXPECT_EQ(stepAndDrain(), Events{"CollisionStay 4>1"});
    // The slot is in use again, but the old id must not reach the new collider, so the call
    // reports failure.
    EXPECT_FALSE(world.setStayEvents(wall, true, true)); // a stale id
}

// The pairs a step reports in touch (entered or staying) are those a test of every pair by the
// pair rules gives, over layouts of cars with their sensors in lanes, boxes that only touch,
// static and moving crowds, while colliders move, switch off, change layer or body and leave.
TEST_F(PhysicsContacts, StepsReportInTouchExactlyThePairsEveryPairTestedByTheRulesGives) {
    struct Collider {
        ColliderId id;
        // The body given when the collider was added. It is not updated when setBody changes the
        // collider later, so read the current one from the world.
        BodyId body;
    };
    struct Layout {
        const char* name;
        // Layer pairs kept apart.
        std::vector<std::pair<int, int>> apart;
        std::function<void(std::vector<Collider>&, std::mt19937&)> build;
    };
    BodyDesc kinematic;
    kinematic.isKinematic = true; // nothing pushed: the boxes stay where the pairs were found
    auto add = [&](std::vector<Collider>& all, const glm::vec3& at, const glm::vec3& size, int layer,
                   bool trigger, BodyId body) {
        ColliderDesc d;
        d.pose.position = at;
        d.size = size;
        d.layer = layer;
        d.isTrigger = trigger;
        d.body = body;
        // The user data is the collider's index in the list. This is what lets the pairs read from
        // events be compared directly with the index pairs of the brute-force check.
        d.userData = all.size();
        all.push_back({world.addCollider(d), body});
    };
    auto newBody = [&](const glm::vec3& at) {
        BodyDesc d = kinematic;
        d.position = at;
        return world.addBody(d);
    };
    const Layout layouts[] = {
        {"cars with a wide sensor and a long trigger each, a player, triggers beside the road",
         {{13, 13}, {13, 18}, {17, 17}, {17, 18}, {18, 18}, {0, 17}, {0, 18}},
         [&](std::vector<Collider>& all, std::mt19937& rng) {
             const float lanes[] = {-5.0f, -1.75f, 1.75f, 5.0f};
             std::uniform_real_distribution<float> along(0.0f, 60.0f);
             for (int i = 0; i < 40; ++i) {
                 const glm::vec3 at{lanes[i % 4], 0.5f, along(rng)};
                 const BodyId body = newBody(at);
                 add(all, at, {2.0f, 1.0f, 4.5f}, 13, false, body);
                 add(all, at, {5.0f, 1.0f, 6.5f}, 17, true, body);
                 add(all, at, {1.6f, 1.0f, 11.0f}, 18, true, body);
             }
             const glm::vec3 player{-1.75f, 0.5f, 30.0f};
             add(all, player, {2.0f, 1.0f, 4.5f}, 10, false, newBody(player));
             add(all, {0.0f, 0.5f, 5.0f}, {30.0f, 8.0f, 8.0f}, 0, true, {});
             add(all, {0.0f, 0.5f, 55.0f}, {30.0f, 8.0f, 8.0f}, 0, true, {});
         }},
        {"boxes exactly touching: solids, a trigger, two static, two of one body",
         {},
         [&](std::vector<Collider>& all, std::mt19937&) {
             const BodyId a = newBody({0, 0, 0});
             add(all, {0, 0, 0}, glm::vec3(1.0f), 0, false, a);
             add(all, {1, 0, 0}, glm::vec3(1.0f), 0, false, newBody({1, 0, 0}));      // faces touch
             add(all, {0, 1.005f, 0}, glm::vec3(1.0f), 0, false, newBody({0, 1, 0})); // within the offset
             add(all, {0, 0, 1}, glm::vec3(1.0f), 0, true, newBody({0, 0, 1}));       // trigger, faces touch
             add(all, {0, 0, -1.005f}, glm::vec3(1.0f), 0, true, {});                 // trigger, a gap
             add(all, {5, 0, 0}, glm::vec3(1.0f), 0, false, {});
             add(all, {6, 0, 0}, glm::vec3(1.0f), 0, false, {});   // two static touching
             add(all, {0.5f, 0, 0}, glm::vec3(1.0f), 0, false, a); // on the first one's body
         }},
        {"a mixed crowd where every layer meets every layer but 2 and 3",
         {{2, 3}},
         [&](std::vector<Collider>& all, std::mt19937& rng) {
             std::uniform_real_distribution<float> pos(-8.0f, 8.0f);
             std::uniform_real_distribution<float> size(0.3f, 3.0f);
             std::uniform_int_distribution<int> kind(0, 7);
             for (int i = 0; i < 70; ++i) {
                 const glm::vec3 at{pos(rng), pos(rng) * 0.3f, pos(rng)};
                 const int k = kind(rng);
                 // The kinds 0 to 7 mix the rules: the layer is k % 4, kinds 6 and 7 are triggers,
                 // and kinds 0, 3 and 6 are static. Kind 6, for example, is a static trigger on
                 // layer 2.
                 add(all, at, {size(rng), size(rng), size(rng)}, k % 4, k >= 6,
                     k % 3 == 0 ? BodyId{} : newBody(at));
             }
         }},
    };

    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The new world also has a new layer matrix, so the layout's pairs have to be set apart
        // after this line and before its first step.
        world = PhysicsWorld(weightless());
        for (const auto& [a, b] : layout.apart) {
            world.layerMatrix().setCollision(a, b, false);
        }
        // The fixed seed repeats the same run on a given standard library. The numbers can differ
        // between libraries, as the standard fixes the generator's output but not that of the
        // distributions.
        std::mt19937 rng(11);
        std::vector<Collider> all;
        layout.build(all, rng);
        std::vector<bool> removed(all.size(), false);

        // The reference answer: it reads the current state of every collider and applies the rules
        // pair by pair, with no shortcut. It changes nothing, so it can run just before the step
        // it is compared with.
        auto ruledPairs = [&] {
            std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
            for (size_t i = 0; i < all.size(); ++i) {
                for (size_t j = i + 1; j < all.size(); ++j) {
                    // Checked first, because the id of a removed collider no longer leads to a
                    // descriptor that could be read.
                    if (removed[i] || removed[j]) {
                        continue;
                    }
                    const ColliderDesc& a = *world.collider(all[i].id);
                    const ColliderDesc& b = *world.collider(all[j].id);
                    const bool sameBody = a.body == b.body; // also both static
                    if (!a.enabled || !b.enabled || sameBody ||
                        !world.layerMatrix().collides(a.layer, b.layer)) {
                        continue;
                    }
                    const bool trigger = a.isTrigger || b.isTrigger;
                    // Solids count as touching within the contact offset, triggers only when the
                    // boxes really meet. A gap of 0.005 is therefore a contact for two solids and
                    // none for a trigger.
                    const float tolerance = trigger ? 0.0f : world.settings().contactOffset;
                    if (testObbObb(*world.colliderBox(all[i].id), *world.colliderBox(all[j].id), tolerance)
                            .overlapping) {
                        pairs.insert({i, j});
                    }
                }
            }
            return pairs;
        };
        auto reportedPairs = [&] {
            world.step();
            std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
            for (const PhysicsEvent& e : world.events()) {
                const bool inTouch =
                    e.kind != PhysicsEventKind::CollisionExit && e.kind != PhysicsEventKind::TriggerExit;
                if (inTouch) {
                    // Both sides report the contact with self and other swapped. Putting the
                    // smaller index first folds the two events into one pair, in the order
                    // ruledPairs uses.
                    pairs.insert({std::min(e.selfUserData, e.otherUserData),
                                  std::max(e.selfUserData, e.otherUserData)});
                }
            }
            world.clearEvents();
            return pairs;
        };

        std::uniform_real_distribution<float> nudge(-1.5f, 1.5f);
        std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(step);
            // Computed before reportedPairs, which steps the world; both then work on the same
            // poses and settings.
            const auto expected = ruledPairs();
            ASSERT_EQ(reportedPairs(), expected);
            if (step == 0) {
                // Two empty sets would compare equal, so each layout must start with at least one
                // contact for the comparison to mean something.
                EXPECT_FALSE(expected.empty());
            }
            // Moves of the bodies (the cars drive on), then a few changes of single colliders.
            std::set<std::uint32_t> moved;
            for (const Collider& c : all) {
                // The three colliders of a car share a body. The set of body indices lets only the
                // first of them move it, so the body is nudged once per round.
                if (!c.body.isNull() && world.isValid(c.body) && moved.insert(c.body.index).second) {
                    const BodyDesc& b = *world.body(c.body);
                    world.setBodyPose(c.body, b.position + glm::vec3(0.0f, 0.0f, nudge(rng)), b.rotation);
                }
            }
            for (int k = 0; k < 3; ++k) {
                const size_t i = pick(rng);
                if (removed[i]) {
                    continue;
                }
                const ColliderDesc& d = *world.collider(all[i].id);
                // Using step + k rotates the five kinds of change, so every round makes three
                // different ones and later rounds undo or build on earlier ones. Step 0 tries
                // enabling, layer and body; step 1 tries layer, body and trigger.
                switch ((step + k) % 5) {
                case 0:
                    world.setEnabled(all[i].id, !d.enabled);
                    break;
                case 1:
                    world.setLayer(all[i].id, d.layer == 13 ? 17 : 13);
                    break;
                case 2:
                    // Switches between static and attached. A collider without a body gets a new
                    // kinematic one; one that has a body is detached, and the body stays in the
                    // world without it.
                    world.setBody(all[i].id, d.body.isNull() ? newBody(d.pose.position) : BodyId{});
                    break;
                case 3:
                    world.setTrigger(all[i].id, !d.isTrigger);
                    break;
                default:
                    world.removeCollider(all[i].id); // its exits are queued now, not in the next step
                    world.clearEvents();
                    // Keeps the entry in the list, so that the indices still match the user data
                    // of the other colliders.
                    removed[i] = true;
                    break;
                }
            }
        }
    }
}

} // namespace
} // namespace engine
