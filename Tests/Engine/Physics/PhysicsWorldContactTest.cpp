/*
 * Tests what happens when colliders touch: which pairs report events, how Enter, Stay and Exit
 * follow one another, and how solid contacts push bodies apart. Many scenes put unit boxes less
 * than 1 apart, so that they overlap by a known amount, then step the world and compare the whole
 * event list, which makes a surplus event fail as well as a lacking one. A contact gives two
 * events, one from either side. Kinematic bodies serve where an overlap has to last, since the
 * step does not push them.
 */
#include "Tests/Engine/Physics/PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace engine {
namespace {

using testing::Events;
using PhysicsContacts = testing::PhysicsTestWorld;

TEST_F(PhysicsContacts, ApproachTouchStayAndSeparateGiveEnterStayExitOnBothSides) {
    BodyDesc moving;
    moving.velocity = {5, 0, 0}; // 0.1 per step
    const Box body = addBody({-2, 0, 0}, 1, moving);
    addStatic({0, 0, 0}, 2);

    for (int step = 1; step <= 9; ++step) {
        ASSERT_EQ(stepAndDrain(), Events{}) << "step " << step << ": still apart";
    }
    world.step(); // faces meet
    ASSERT_EQ(world.events().size(), 2u);
    const PhysicsEvent mine = world.events()[0];
    const PhysicsEvent theirs = world.events()[1];
    EXPECT_EQ(testing::PhysicsTestWorld::describe(mine), "CollisionEnter 1>2");
    EXPECT_EQ(testing::PhysicsTestWorld::describe(theirs), "CollisionEnter 2>1");
    EXPECT_EQ(mine.self, body.collider);
    EXPECT_EQ(mine.selfBody, body.body);
    EXPECT_TRUE(theirs.otherBody == body.body && theirs.selfBody.isNull());
    // The normal points from the other collider towards self, so the two events carry opposite
    // normals. Relative velocity is self minus other, from before the contact takes away the
    // approach speed; read afterwards it would be zero.
    EXPECT_NEAR(glm::length(mine.normal - glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(theirs.normal - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(mine.relativeVelocity - glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(theirs.relativeVelocity - glm::vec3(-5, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(mine.point.x, -0.5f, 1e-4f);
    drain();

    // The body is held at the face and stays in contact.
    for (int step = 0; step < 5; ++step) {
        // Touching counts as contact even without any speed, so Stay goes on after the body has
        // been stopped.
        ASSERT_EQ(stepAndDrain(), (Events{"CollisionStay 1>2", "CollisionStay 2>1"}));
    }
    EXPECT_NEAR(position(body.body).x, -1.0f, 1e-4f);
    EXPECT_EQ(world.body(body.body)->velocity.x, 0.0f);

    world.setVelocity(body.body, {-5, 0, 0});
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionExit 1>2", "CollisionExit 2>1"}));
    EXPECT_EQ(stepAndDrain(), Events{});
}

// Both colliders overlap in all cases, a at the origin and b half a unit along x. aKinematic
// matters only when aBody is set.
struct PairRuleCase {
    const char* name;
    bool aBody, aKinematic, aTrigger;
    bool bBody, bTrigger;
    const char* expected; // first event of the pair, or "" for none
};

// A pair reports only if at least one side is on a body, and a kinematic body counts. A trigger on
// either side makes it a trigger event, otherwise it is a collision. Kinematic against static
// solid is reported although neither can be pushed.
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
        world = PhysicsWorld(weightless());
        BodyDesc first;
        first.isKinematic = c.aKinematic;
        if (c.aBody) {
            addBody({0, 0, 0}, 1, first, c.aTrigger);
        } else {
            addStatic({0, 0, 0}, 1, c.aTrigger);
        }
        if (c.bBody) {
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

    // The two arrays are matched by index, so they need the same length and order.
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
        EXPECT_EQ(position(car.body).x, xs[i]);
    }
}

// The overlap is 0.7, and a solid box would move the body to x = 1. Here it must not move at all,
// hence the exact comparison.
TEST_F(PhysicsContacts, TriggersNeverPushDynamicBodies) {
    const Box body = addBody({0.3f, 0, 0}, 1);
    addStatic({0, 0, 0}, 2, true);
    EXPECT_EQ(stepAndDrain(), (Events{"TriggerEnter 1>2", "TriggerEnter 2>1"}));
    EXPECT_EQ(position(body.body), glm::vec3(0.3f, 0, 0));
}

// The kinematic body keeps its half-unit overlap throughout, so the events change only through the
// enabled flag. Enabling starts a new contact with Enter instead of resuming with Stay.
TEST_F(PhysicsContacts, DisablingMidContactGivesExitAndEnablingEntersAgain) {
    for (const bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        world = PhysicsWorld(weightless());
        BodyDesc kinematic;
        kinematic.isKinematic = true;
        addBody({0.5f, 0, 0}, 1, kinematic);
        const ColliderId other = addStatic({0, 0, 0}, 2, trigger);
        const std::string kind = trigger ? "Trigger" : "Collision";

        EXPECT_EQ(stepAndDrain(), (Events{kind + "Enter 1>2", kind + "Enter 2>1"}));
        EXPECT_EQ(stepAndDrain(), (Events{kind + "Stay 1>2", kind + "Stay 2>1"}));
        world.setEnabled(other, false);
        EXPECT_EQ(drain(), Events{}) << "disabling takes effect in the step";
        EXPECT_EQ(stepAndDrain(), (Events{kind + "Exit 1>2", kind + "Exit 2>1"}));
        EXPECT_EQ(stepAndDrain(), Events{});
        world.setEnabled(other, true);
        EXPECT_EQ(stepAndDrain(), (Events{kind + "Enter 1>2", kind + "Enter 2>1"}));
    }
}

// The exits are in the queue without a step and still carry the removed collider's user data. The
// car touches both wall and zone, while those two are static and form no pair, which makes two
// contacts and four events. The step that follows must not report the ended contacts again.
TEST_F(PhysicsContacts, RemovingMidContactQueuesExitsAtOnceWithTheRemovedIdentity) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({0.5f, 0, 0}, 1, kinematic);
    const ColliderId wall = addStatic({0, 0, 0}, 2);
    const ColliderId zone = addStatic({0.6f, 0, 0}, 3, true);
    const ColliderId far = addStatic({50, 0, 0}, 4, true);
    stepAndDrain();

    world.removeCollider(far);
    EXPECT_EQ(drain(), Events{}) << "a collider in touch with nothing leaves quietly";

    world.removeCollider(car.collider);
    ASSERT_EQ(world.events().size(), 4u);
    EXPECT_EQ(drain(),
              (Events{"CollisionExit 1>2", "CollisionExit 2>1", "TriggerExit 1>3", "TriggerExit 3>1"}));
    EXPECT_EQ(stepAndDrain(), Events{});
    EXPECT_TRUE(world.isValid(wall) && world.isValid(zone));
}

// The car's event still names the removed wall as other, and the wall's own event keeps its user
// data. The car comes first here and also when it is the one removed, so the order of the sides
// does not depend on which of them goes.
TEST_F(PhysicsContacts, RemovalExitNamesTheRemovedCollider) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({0.5f, 0, 0}, 1, kinematic);
    const ColliderId wall = addStatic({0, 0, 0}, 2);
    stepAndDrain();
    world.removeCollider(wall);
    ASSERT_EQ(world.events().size(), 2u);
    EXPECT_EQ(world.events()[0].self, car.collider);
    EXPECT_EQ(world.events()[0].other, wall);
    EXPECT_EQ(world.events()[1].self, wall);
    EXPECT_EQ(world.events()[1].selfUserData, 2u);
}

// Layers 3 and 4 are kept apart, so an overlap of 0.2 gives neither event nor push. On layer 5 the
// same overlap counts, and the body is moved from 0.8 to 1. Going back to layer 3 ends the contact
// although the boxes have not moved apart.
TEST_F(PhysicsContacts, LayerMatrixKeepsLayersApartAndALayerChangeEndsTheContact) {
    world.layerMatrix().setCollision(3, 4, false);
    const Box body = addBody({0.8f, 0, 0}, 1);
    world.setLayer(body.collider, 3);
    ColliderDesc wall;
    wall.layer = 4;
    wall.userData = 2;
    world.addCollider(wall);

    EXPECT_EQ(stepAndDrain(), Events{});
    EXPECT_EQ(position(body.body), glm::vec3(0.8f, 0, 0)) << "no push between layers that do not interact";

    world.setLayer(body.collider, 5);
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>2", "CollisionEnter 2>1"}));
    EXPECT_NEAR(position(body.body).x, 1.0f, 1e-5f);
    world.setLayer(body.collider, 3);
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionExit 1>2", "CollisionExit 2>1"}));
}

// Collision and trigger contacts are separate, so the switch ends one and begins the other within
// a single step, exits ahead of enters.
TEST_F(PhysicsContacts, SwitchingSolidToTriggerEndsTheCollisionAndEntersTheTrigger) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    addBody({0.5f, 0, 0}, 1, kinematic);
    const ColliderId other = addStatic({0, 0, 0}, 2);
    stepAndDrain();
    world.setTrigger(other, true);
    EXPECT_EQ(stepAndDrain(),
              (Events{"CollisionExit 1>2", "CollisionExit 2>1", "TriggerEnter 1>2", "TriggerEnter 2>1"}));
}

struct PushCase {
    const char* name;
    Constraints constraints;
    float expectedX;
};

// Contact is reported whether or not the push can act. The overlap is 0.2 with its normal along x,
// so freezing x cancels the whole push and leaves 0.8, while freezing y, z or the rotations takes
// nothing from it.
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

// With the wall turned by 0.5 radians the normal is about (0.88, 0.48, 0) and the depth about 0.2.
// Only x is free, so the body moves by 0.88 * 0.2, roughly 0.18. The push is not stretched to make
// up for the frozen share, so some overlap is left after this step.
TEST_F(PhysicsContacts, PushOutAlongASlantedNormalIsItsProjectionOnTheFreeAxes) {
    ColliderDesc slanted;
    slanted.pose.rotation = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
    slanted.userData = 2;
    const ColliderId wall = world.addCollider(slanted);
    BodyDesc desc;
    desc.constraints =
        Constraints::FreezePositionY | Constraints::FreezePositionZ | Constraints::FreezeRotation;
    const Box body = addBody({0.95f, 0.3f, 0}, 1, desc);

    // Taken before the step: the body has no velocity, so the step meets this same overlap.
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

// The step first moves the body by (-0.06, 0.04, 0) to x = 0.84, then pushes it out along x to 1.
// The -3 into the wall is dropped and the 2 along its face is kept, so a body can slide along a
// wall.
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

struct ShareCase {
    const char* name;
    BodyDesc a;
    BodyDesc b;
    float expectedAx;
    float expectedBx;
};

// Shares go by 1 / mass: for masses 1 and 3 they are 3/4 and 1/4 of 0.4, so a goes back by 0.3 and
// b forward by 0.1 to 0.7. Kinematic and fully frozen bodies take no share; the other takes the
// whole 0.4 and ends at 1, whatever its mass.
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
    // The overlap is 1.6 along x, 1.2 along y and 0.1 along z. The smallest sets the normal, so it
    // lies on z, where the player is frozen.
    const Box ahead = addBody({0.2f, 0, 3.9f}, 2, trafficDesc, false, carSize);

    EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>2", "CollisionEnter 2>1"}));
    for (int step = 0; step < 10; ++step) {
        ASSERT_EQ(stepAndDrain(), (Events{"CollisionStay 1>2", "CollisionStay 2>1"}));
    }
    EXPECT_EQ(position(player.body), glm::vec3(0.0f));
    EXPECT_EQ(position(ahead.body), glm::vec3(0.2f, 0, 3.9f));

    // Removal queues the exits from the first car; draining them keeps them out of the next
    // comparison.
    world.removeCollider(ahead.collider);
    drain();
    // Now the overlap is 0.3 along x against 3.5 along z, so the normal is sideways. The frozen
    // car takes no share, and the player is pushed by the full 0.3 to x = -0.3.
    const Box beside = addBody({1.5f, 0, 0.5f}, 3, trafficDesc, false, carSize);
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionEnter 1>3", "CollisionEnter 3>1"}));
    EXPECT_NEAR(position(player.body).x, 1.5f - 1.8f, 1e-5f);
    EXPECT_EQ(position(beside.body), glm::vec3(1.5f, 0, 0.5f));
}

// The two boxes overlap by half and one is a trigger, yet sharing a body means they form no pair.
// One step at 10 units per second carries both by 0.2 along z, and the second keeps its offset of
// 0.5 along x.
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
    EXPECT_NEAR(world.colliderBox(first)->center.z, 0.2f, 1e-6f);
    EXPECT_NEAR(world.colliderBox(second)->center.z, 0.2f, 1e-6f);
    EXPECT_NEAR(world.collider(second)->pose.position.x, 0.5f, 1e-6f);
}

// The collider outlives its body and becomes static. Two static solids form no pair, so the
// contact ends although the boxes overlap as before.
TEST_F(PhysicsContacts, RemovingABodyLeavesItsCollidersStaticSoTheirContactsEnd) {
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    const Box car = addBody({0.5f, 0, 0}, 1, kinematic);
    addStatic({0, 0, 0}, 2);
    stepAndDrain();
    world.removeBody(car.body);
    EXPECT_TRUE(world.collider(car.collider)->body.isNull());
    EXPECT_EQ(stepAndDrain(), (Events{"CollisionExit 1>2", "CollisionExit 2>1"}));
}

// The pair test turns pairs away on a packed copy of each collider's body and layer: every
// change of either must reach that copy, in a reused slot too.
TEST_F(PhysicsContacts, PairRulesFollowEveryChangeOfBodyAndLayer) {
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
             // Queues no exits, because the contact already ended when the body was removed.
             world.removeCollider(b);
             ColliderDesc d;
             d.pose.position = {0.5f, 0, 0};
             d.userData = 3;
             d.body = world.addBody(kinematic);
             const ColliderId c = world.addCollider(d);
             // A failed ASSERT returns only from this lambda, so b would keep the old id and the
             // loop would go on with it.
             ASSERT_EQ(c.index, b.index);
             b = c;
         },
         {"CollisionEnter 1>3", "CollisionEnter 3>1"}},
        {"a static collider in the slot again",
         [&] {
             world.removeCollider(b); // queues the exits
             // Collider 4 overlaps the static collider 1, so no Enter may follow. If the slot
             // still held the body of collider 3, this step would report one.
             EXPECT_EQ(addStatic({0.5f, 0, 0}, 4).index, b.index);
         },
         {"CollisionExit 1>3", "CollisionExit 3>1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Exits queued by a removal inside change are still in the queue here, so they are
        // compared together with what the step finds.
        EXPECT_EQ(stepAndDrain(), step.expected);
    }
}

} // namespace
} // namespace engine
