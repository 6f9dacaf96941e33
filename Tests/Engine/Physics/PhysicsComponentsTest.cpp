/*
 * Checks the physics components from outside: objects with box colliders and rigid bodies are
 * placed, frames are run, and the callbacks heard, the transforms written back and the query
 * answers are compared. Each frame lasts 0.02 s and is expected to make one physics step, and
 * gravity is off unless a test sets it. A transform moved by a test reaches the physics world at
 * the next step or at syncTransforms(). Journals grow until take() empties them, so a check covers
 * everything heard since the last take.
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes every physics callback as "<kind> <other object's name>".
class Probe : public Component {
public:
    Journal calls;
    // Overwritten by each collision callback, exits included, so it has to be read before the next
    // frame that brings one.
    Collision last;
    // Lets a test change the scene from inside a callback, while the step's events are still being
    // delivered.
    std::function<void(const Collision&)> onEnter;

    // The entry is written before the hook runs, so whatever the hook sets off lands behind it in
    // the journal.
    void collisionEnter(const Collision& c) override {
        note("enter", c);
        if (onEnter) {
            onEnter(c);
        }
    }
    void collisionStay(const Collision& c) override { note("stay", c); }
    void collisionExit(const Collision& c) override { note("exit", c); }
    void triggerEnter(BoxCollider& other) override { calls.push_back("trigger-enter " + other.name()); }
    void triggerStay(BoxCollider& other) override { calls.push_back("trigger-stay " + other.name()); }
    void triggerExit(BoxCollider& other) override { calls.push_back("trigger-exit " + other.name()); }

    // Hands out what was heard and leaves the journal empty, so the next check starts afresh.
    Journal take() {
        Journal out;
        out.swap(calls);
        return out;
    }

private:
    void note(const char* kind, const Collision& c) {
        calls.push_back(std::string(kind) + " " + c.sceneObject->name());
        last = c;
    }
};

class PhysicsComponents : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // The runtime member below is built before this body runs, so Physics::system() has a runtime
    // to answer from.
    PhysicsComponents() { Physics::system().setGravity(glm::vec3(0.0f)); }

    // Plain pointers to one object and its components; body stays null without a rigid body. Once
    // the object is destroyed none of them may be followed.
    struct Thing {
        SceneObject* object;
        BoxCollider* collider;
        Probe* probe;
        Rigidbody* body = nullptr;
    };

    // An object with a probe, a unit box collider and, when asked, a rigid body.
    Thing make(const char* name, const glm::vec3& position, bool withBody, bool kinematic = false,
               bool trigger = false) {
        Thing t;
        t.object = runtime.createObject(name);
        // The position is set before the components are added, so the first step finds them in
        // place and no test sees a contact at the origin.
        t.object->transform().setPosition(position);
        t.probe = t.object->addComponent<Probe>();
        // Here the body comes before the collider. Tests that need a body to gather existing
        // colliders build their objects by hand.
        if (withBody) {
            t.body = t.object->addComponent<Rigidbody>();
            t.body->setIsKinematic(kinematic);
        }
        t.collider = t.object->addComponent<BoxCollider>();
        t.collider->setIsTrigger(trigger);
        return t;
    }

    void frame() { runtime.frame(kStep); }

    Runtime runtime;
};

TEST_F(PhysicsComponents, ContactCallbacksReachBothObjectsWithTheOtherSide) {
    Thing car = make("car", {-2, 0, 0}, true, true);
    Thing wall = make("wall", {0, 0, 0}, false);

    frame();
    EXPECT_TRUE(car.probe->take().empty());
    // Unit boxes reach 0.5 to each side, so the car now spans -1.1 to -0.1 and overlaps the wall,
    // which starts at -0.5. At -2 there was a gap of 1.
    car.object->transform().setPosition({-0.6f, 0, 0});
    frame();
    EXPECT_EQ(car.probe->take(), Journal{"enter wall"});
    EXPECT_EQ(wall.probe->take(), Journal{"enter car"});
    EXPECT_EQ(car.probe->last.collider, wall.collider);
    // The wall has no body, so the car is given a null one, while the wall is given the car's
    // body.
    EXPECT_EQ(car.probe->last.rigidbody, nullptr);
    EXPECT_EQ(car.probe->last.thisCollider, car.collider);
    EXPECT_EQ(wall.probe->last.collider, car.collider);
    EXPECT_EQ(wall.probe->last.rigidbody, car.body);
    // The normal a receiver gets points from the other object towards itself: the car stands on
    // the -x side of the wall.
    EXPECT_NEAR(glm::length(car.probe->last.normal - glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);

    frame();
    // Only the wall's journal is emptied here, so the car's stay is still in its own when the exit
    // joins it below.
    EXPECT_EQ(wall.probe->take(), Journal{"stay car"});
    car.object->transform().setPosition({-3, 0, 0});
    frame();
    EXPECT_EQ(car.probe->take(), (Journal{"stay wall", "exit wall"}));
    EXPECT_EQ(wall.probe->take(), Journal{"exit car"});
}

TEST_F(PhysicsComponents, ABodyPushedOutWritesItsTransformBackAlongItsFreeAxes) {
    // The centres are 0.8 apart and the boxes need 1.0, so they overlap by 0.2 along x.
    Thing car = make("car", {0.8f, 0.3f, 0.1f}, true);
    // With y, z and every turn frozen, the push can only go along x, from 0.8 to 1.0. The offset
    // of 0.1 in z would otherwise be free to change.
    car.body->setConstraints(Constraints::FreezePositionY | Constraints::FreezePositionZ |
                             Constraints::FreezeRotation);
    make("traffic", {0, 0.3f, 0}, false);
    frame();
    const glm::vec3 p = car.object->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.3f, 1e-6f);
    EXPECT_NEAR(p.z, 0.1f, 1e-6f);
}

TEST_F(PhysicsComponents, GravityAndVelocityMoveTheTransform) {
    Physics::system().setGravity({0, -10, 0});
    Thing falling = make("falling", {0, 10, 0}, true);
    falling.body->setVelocity({1, 0, 0});
    // Fifty steps of 0.02 s make one second, so a speed of 1 along x gives a distance of 1.
    for (int i = 0; i < 50; ++i) {
        frame();
    }
    const glm::vec3 p = falling.object->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    // The exact fall after one second is 5.0. Adding gravity to the speed before moving gives 10 *
    // 0.02 * 0.02 * 1275 = 5.1, so the bounds 4.9 and 5.2 leave room for the error of stepping.
    EXPECT_LT(p.y, 10.0f - 4.9f);
    EXPECT_GT(p.y, 10.0f - 5.2f);
    EXPECT_NEAR(falling.body->velocity().y, -10.0f, 1e-3f);
}

TEST_F(PhysicsComponents, TriggerCallbacksNameTheOtherCollider) {
    Thing car = make("car", {0, 0, -3}, true, true);
    Thing tile = make("tile", {0, 0, 0}, false, false, true);
    // At -0.5 and 0.5 the boxes overlap by half, at -3 and 3 they are clear, so the four places
    // give nothing, enter, stay and exit in turn.
    const float zs[] = {-3.0f, -0.5f, 0.5f, 3.0f};
    const Journal expected[] = {{}, {"trigger-enter car"}, {"trigger-stay car"}, {"trigger-exit car"}};
    for (size_t i = 0; i < std::size(zs); ++i) {
        car.object->transform().setPosition({0, 0, zs[i]});
        frame();
        EXPECT_EQ(tile.probe->take(), expected[i]) << "z " << zs[i];
    }
}

TEST_F(PhysicsComponents, ComponentsHandlingOnlySomeCallbacksGetThoseEveryTime) {
    // Takes a single kind of callback, beside a probe on the same object that takes them all.
    // Leaving out the calls it doesn't handle must not cost it the one it does.
    struct ExitsOnly : Component {
        int exits = 0;
        void triggerExit(BoxCollider&) override { ++exits; }
    };
    Thing car = make("car", {0, 0, -3}, true, true);
    Thing tile = make("tile", {0, 0, 0}, false, false, true);
    auto* exitsOnly = tile.object->addComponent<ExitsOnly>();
    for (int round = 1; round <= 2; ++round) { // the second round runs past what the first learned
        // One round gives an enter, a stay, an exit and then silence. Setting the position from 3
        // to -3 jumps over the tile without touching it.
        for (const float z : {-0.5f, 0.5f, 3.0f, -3.0f}) {
            car.object->transform().setPosition({0, 0, z});
            frame();
        }
        EXPECT_EQ(exitsOnly->exits, round);
        EXPECT_EQ(tile.probe->take(), (Journal{"trigger-enter car", "trigger-stay car", "trigger-exit car"}));
    }
}

TEST_F(PhysicsComponents, DeactivatingOrDestroyingMidContactEndsItAtOnce) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Thing car = make("car", {0.5f, 0, 0}, true, true);
        Thing wall = make("wall", {0, 0, 0}, false);
        frame();
        ASSERT_EQ(car.probe->take(), Journal{"enter wall"});
        // Drops the wall's own enter, so that the check for an empty journal below speaks only of
        // the exit.
        wall.probe->take();
        if (destroy) {
            runtime.destroyImmediate(wall.object);
        } else {
            wall.object->setActive(false);
        }
        // The exit is delivered inside destroyImmediate() or setActive(), so code that runs right
        // after them already sees the contact ended.
        EXPECT_EQ(car.probe->take(), Journal{"exit wall"}) << "during the call, before any step";
        if (!destroy) {
            // The wall's probe is looked at only after a deactivation; after a destruction it no
            // longer exists.
            EXPECT_TRUE(wall.probe->take().empty()) << "components of an inactive object hear nothing";
        }
        // The contact has already ended, so the next step must not report the exit a second time.
        frame();
        EXPECT_TRUE(car.probe->take().empty());
        if (!destroy) {
            wall.object->setActive(true);
            frame();
            // The contact counts as new after the wall comes back: an enter, and not a stay, even
            // though neither box moved.
            EXPECT_EQ(car.probe->take(), Journal{"enter wall"});
            runtime.destroyImmediate(wall.object);
        }
        // Both rounds share one runtime, and a car left over would touch the next round's objects.
        runtime.destroyImmediate(car.object);
        frame();
    }
}

TEST_F(PhysicsComponents, DisablingTheColliderAndEnablingItReportsTheContactAfresh) {
    Thing car = make("car", {0.5f, 0, 0}, true, true);
    Thing zone = make("zone", {0, 0, 0}, false, false, true);
    frame();
    ASSERT_EQ(zone.probe->take(), Journal{"trigger-enter car"});
    ASSERT_EQ(car.probe->take(), Journal{"trigger-enter zone"});
    zone.collider->setEnabled(false);
    // The collider is on again before any step runs, yet the contact doesn't carry on: the exits
    // are heard at once and the next step brings a new enter.
    zone.collider->setEnabled(true);
    EXPECT_EQ(zone.probe->take(), Journal{"trigger-exit car"});
    EXPECT_EQ(car.probe->take(), Journal{"trigger-exit zone"});
    frame();
    EXPECT_EQ(zone.probe->take(), Journal{"trigger-enter car"});
}

TEST_F(PhysicsComponents, ACallbackDisablingTheOtherColliderEndsThatContactInTheSameStep) {
    Thing player = make("player", {0, 0, 0}, true, true);
    Thing a = make("a", {0.5f, 0, 0}, false);
    Thing b = make("b", {-0.5f, 0, 0}, false);
    // a sorts before b; a's enter switches b off before b's enter is delivered. The step's
    // events still arrive, then the exit that b's leaving queued.
    a.probe->onEnter = [&](const Collision&) { b.collider->setEnabled(false); };
    frame();
    // b's enter still arrives after its collider went off, since it was already among the step's
    // events, and the exit comes last, so each enter keeps its matching exit.
    EXPECT_EQ(player.probe->take(), (Journal{"enter a", "enter b", "exit b"}));
    // Only b's collider is off; its object is still active, so its probe hears the exit too.
    EXPECT_EQ(b.probe->take(), (Journal{"enter player", "exit player"}));
    frame();
    EXPECT_EQ(player.probe->take(), Journal{"stay a"});
}

// Stays that no component takes are left out after the first, which the receivers must not
// notice: a component that takes them, joining either receiver later, gets every one again,
// and enters and exits keep coming.
TEST_F(PhysicsComponents, StaysNobodyTakesStopUntilAComponentThatTakesThemJoins) {
    // Takes no stays at all, so with just this component on the car there is nobody to deliver
    // them to.
    struct EntersAndExits : Component {
        Journal calls;
        void collisionEnter(const Collision& c) override {
            calls.push_back("enter " + c.sceneObject->name());
        }
        void collisionExit(const Collision& c) override { calls.push_back("exit " + c.sceneObject->name()); }
        void triggerEnter(BoxCollider& other) override { calls.push_back("trigger-enter " + other.name()); }
        void triggerExit(BoxCollider& other) override { calls.push_back("trigger-exit " + other.name()); }
        Journal take() { return std::exchange(calls, {}); }
    };
    struct Stays : Component {
        int collisions = 0;
        int triggers = 0;
        void collisionStay(const Collision&) override { ++collisions; }
        void triggerStay(BoxCollider&) override { ++triggers; }
    };
    // A car: body and box on the root, a sensor on a child; beside it a static wall.
    SceneObject* car = runtime.createObject("car");
    auto* heard = car->addComponent<EntersAndExits>();
    car->addComponent<BoxCollider>();
    SceneObject* sensor = runtime.createObject("sensor", &car->transform());
    BoxCollider* sensorBox = sensor->addComponent<BoxCollider>();
    sensorBox->setIsTrigger(true);
    // Four wide, the sensor reaches from -2 to 2 and overlaps the wall, whose box spans 0.4 to
    // 1.4. The car's own box ends at 0.5 and overlaps it by 0.1.
    sensorBox->setSize({4, 1, 1});
    // Added last, so the body takes in the box on its own object and the sensor on the child.
    car->addComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* wall = runtime.createObject("wall");
    wall->transform().setPosition({0.9f, 0, 0});
    wall->addComponent<BoxCollider>();

    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(heard->take(), (Journal{"enter wall", "trigger-enter wall"}));
    // The contact has been going on for five steps when these join, one on the object with the
    // body and one on the child.
    auto* onCar = car->addComponent<Stays>();
    auto* onSensor = sensor->addComponent<Stays>();
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    // The car's root hears its box's collision stays and its sensor's trigger stays.
    EXPECT_EQ(onCar->collisions, 3);
    EXPECT_EQ(onCar->triggers, 3);
    EXPECT_EQ(onSensor->triggers, 3);
    // Far enough along z to end both contacts in one step. The exits must come although the stays
    // had been left out.
    car->transform().setPosition({0, 0, 5});
    frame();
    EXPECT_EQ(heard->take(), (Journal{"exit wall", "trigger-exit wall"}));
}

// A child collider joining its body between steps (a sensor switched off and on again) leaves
// the body's other colliders where queries saw them, so it costs solid queries nothing; the
// next step takes every pose, the joined one placed right on the body.
TEST_F(PhysicsComponents, AColliderJoiningItsBodyBetweenStepsMovesNoOtherCollider) {
    SceneObject* car = runtime.createObject("car");
    BoxCollider* box = car->addComponent<BoxCollider>();
    SceneObject* sensor = runtime.createObject("sensor", &car->transform());
    // Two units ahead of the car; the checks below expect this offset wherever the body goes.
    sensor->transform().setLocalPosition({0, 0, 2});
    BoxCollider* sensorBox = sensor->addComponent<BoxCollider>();
    sensorBox->setIsTrigger(true);
    Rigidbody* body = car->addComponent<Rigidbody>();
    body->setUseGravity(false);
    frame();
    const PhysicsWorld& world = Physics::system().world();
    // This revision covers queries that ignore triggers. As long as it stands still, results kept
    // from such queries remain valid.
    const std::uint64_t solids = world.queryRevision(QueryTriggers::Ignore);

    car->transform().setPosition({0, 0, 10}); // the car drove on since the step
    sensorBox->setEnabled(false);
    sensorBox->setEnabled(true);
    // Only the sensor, a trigger, left and came back, so nothing changed for queries that see
    // solid colliders alone.
    EXPECT_EQ(world.queryRevision(QueryTriggers::Ignore), solids);
    // The transform is already at 10, but no step has run, so the world must still hold the box at
    // 0. Taking the new pose along with the sensor would move the box between steps.
    EXPECT_NEAR(world.colliderBox(box->colliderId())->center.z, 0.0f, 1e-5f);
    EXPECT_EQ(sensorBox->attachedRigidbody(), body);

    frame();
    EXPECT_NEAR(world.colliderBox(box->colliderId())->center.z, 10.0f, 1e-5f);
    // The car at 10 plus the sensor's offset of 2.
    EXPECT_NEAR(world.colliderBox(sensorBox->colliderId())->center.z, 12.0f, 1e-5f);
    body->setVelocity({0, 0, 50}); // the world moves the body: the sensor keeps its place on it
    frame();
    const float carZ = world.colliderBox(box->colliderId())->center.z;
    // A speed of 50 over 0.02 s is one unit, so the car should be near 11; the bound only makes
    // sure that it moved at all.
    EXPECT_GT(carZ, 10.5f);
    EXPECT_NEAR(world.colliderBox(sensorBox->colliderId())->center.z, carZ + 2.0f, 1e-4f);
}

TEST_F(PhysicsComponents, ChildCollidersMoveWithTheParentsBodyAndBothObjectsHear) {
    // A traffic car: body on the root, solid box on the root, overtake trigger on a child.
    SceneObject* traffic = runtime.createObject("traffic");
    Probe* rootProbe = traffic->addComponent<Probe>();
    traffic->addComponent<BoxCollider>();
    SceneObject* overtake = runtime.createObject("overtake", &traffic->transform());
    // Places the trigger at -3, well away from the player at -10 until the traffic car moves.
    overtake->transform().setLocalPosition({0, 0, -3});
    Probe* childProbe = overtake->addComponent<Probe>();
    BoxCollider* trigger = overtake->addComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    // The body comes after its colliders and gathers them.
    Rigidbody* body = traffic->addComponent<Rigidbody>();
    body->setConstraints(Constraints::FreezeAll);
    EXPECT_EQ(trigger->attachedRigidbody(), body);

    Thing player = make("player", {0, 0, -10}, true, true);
    frame();
    // The trigger lands at -7 - 3 = -10, right on the player, while the solid box at -7 ends at
    // -7.5 and stays clear of it. So there are trigger callbacks and no collision ones.
    traffic->transform().setPosition({0, 0, -7}); // the trigger reaches the player
    frame();
    EXPECT_EQ(childProbe->take(), Journal{"trigger-enter player"});
    // The object holding the body hears its child's trigger as well as the child does.
    EXPECT_EQ(rootProbe->take(), Journal{"trigger-enter player"});
    // The player is told the collider that was touched, on the child, and not the object that
    // holds the body.
    EXPECT_EQ(player.probe->take(), Journal{"trigger-enter overtake"});
    EXPECT_NEAR(Physics::system().world().colliderBox(trigger->colliderId())->center.z, -10.0f, 1e-5f);
}

TEST_F(PhysicsComponents, LayersFollowTheObjectAndIgnoredLayerPairsStaySilent) {
    Physics::ignoreLayerCollision(10, 13);
    Thing car = make("car", {0.5f, 0, 0}, true, true);
    // The layer is set after the collider was added, so the world has to pick up the change by the
    // next step.
    car.object->setLayer(10);
    Thing traffic = make("traffic", {0, 0, 0}, false);
    traffic.object->setLayer(13);
    frame();
    EXPECT_TRUE(car.probe->take().empty());
    // Layers 10 and 14 are not an ignored pair. The boxes overlapped all along, so the contact
    // begins as an enter.
    traffic.object->setLayer(14);
    frame();
    EXPECT_EQ(car.probe->take(), Journal{"enter traffic"});
    EXPECT_EQ(Physics::system().world().collider(traffic.collider->colliderId())->layer, 14);
}

TEST_F(PhysicsComponents, QueriesAnswerWithComponents) {
    Thing ahead = make("ahead", {0, 0, 10}, false);
    ahead.object->setLayer(13);
    Thing tile = make("tile", {0, 0, 5}, false, false, true);
    Thing self = make("self", {0, 0, 0}, true, true);
    self.object->setLayer(13);
    frame(); // queries see the layers and poses of the last step

    // The mask has one bit, for layer 13, which leaves out the tile. The car the ray starts in is
    // on that layer too, but a ray doesn't report a box it starts inside.
    const auto hit = Physics::raycast({0, 0.2f, 0}, {0, 0, 1}, 14.0f, 1u << 13);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ahead.collider) << "the ray starts inside its own car";
    // The front face lies half a unit before the centre, 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-5f);
    // With all layers and triggers let in, the tile's face at 4.5 comes before the solid box at
    // 9.5.
    EXPECT_EQ(Physics::raycast({0, 0.2f, 0}, {0, 0, 1}, 14.0f, ~0u, QueryTriggers::Collide)->collider,
              tile.collider);

    std::array<BoxCollider*, 4> out{};
    // The sphere reaches from z 0 to 20, so it also takes in the box at the origin, which ends at
    // 0.5.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 10}, 10.0f, 1u << 13, out), 2u);
    // The order of the results is not promised, so either one passes.
    EXPECT_TRUE((out[0] == ahead.collider && out[1] == self.collider) ||
                (out[0] == self.collider && out[1] == ahead.collider));
    EXPECT_TRUE(Physics::checkSphere({0, 0, 10}, 1.0f, 1u << 13));

    ahead.object->transform().setPosition({0, 0, 12});
    // The transform has moved but no step has run, so the query still answers from the old pose.
    EXPECT_NEAR(Physics::raycast({0, 0.2f, 0}, {0, 0, 1}, 14.0f, 1u << 13)->distance, 9.5f, 1e-5f);
    Physics::syncTransforms();
    // After the sync the box stands at 12 and its front face at 11.5, without a step being made.
    EXPECT_NEAR(Physics::raycast({0, 0.2f, 0}, {0, 0, 1}, 14.0f, 1u << 13)->distance, 11.5f, 1e-5f);

    ahead.object->setActive(false);
    EXPECT_FALSE(Physics::checkSphere({0, 0, 12}, 1.0f, 1u << 13)) << "leaving takes effect at once";
}

TEST_F(PhysicsComponents, RigidbodyKeepsItsValuesAcrossDisableAndRefusesBadOnes) {
    SceneObject* object = runtime.createObject("car");
    // On an inactive object the body has no counterpart in the world, so the component must hold
    // its values itself until the object is switched on.
    object->setActive(false);
    Rigidbody* body = object->addComponent<Rigidbody>();
    LogCapture log;
    body->setMass(0.1f);
    body->setMass(-1.0f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Rigidbody::setMass: mass must be positive; keeping 0.1"));
    body->setUseGravity(false);
    body->addForce({1, 0, 0}, ForceMode::Impulse);
    // An impulse of 1 on a mass of 0.1 gives a speed of 10, worked out here without the world's
    // help.
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-5f);
    EXPECT_TRUE(body->bodyId().isNull());

    object->setActive(true);
    ASSERT_FALSE(body->bodyId().isNull());
    // Once active, the values set before must reach the body made in the world.
    EXPECT_EQ(Physics::system().world().body(body->bodyId())->mass, 0.1f);
    frame();
    // The speed of 10 gained while inactive moves it by 10 * 0.02 = 0.2 in the first step.
    EXPECT_NEAR(object->transform().position().x, 0.2f, 1e-5f);
    body->setVelocity({0, 0, 3});
    object->setActive(false);
    // The world's body is gone again, so the speed has to be carried over into the component as it
    // leaves.
    EXPECT_EQ(body->velocity(), glm::vec3(0, 0, 3));
    EXPECT_FALSE(body->useGravity());
    object->setActive(true);
    frame();
    // One more step at the kept speed, 3 * 0.02 = 0.06.
    EXPECT_NEAR(object->transform().position().z, 0.06f, 1e-5f);
}

TEST_F(PhysicsComponents, NoStepNoEventsWhileTimeStandsStill) {
    Thing car = make("car", {0.5f, 0, 0}, true, true);
    make("wall", {0, 0, 0}, false);
    // With the scale at zero the frame runs but no step does, so boxes that already overlap report
    // nothing.
    runtime.time().timeScale = 0.0f;
    frame();
    EXPECT_TRUE(car.probe->take().empty());
    runtime.time().timeScale = 1.0f;
    frame();
    // The first step after time runs again finds the contact as new, so it comes as an enter.
    EXPECT_EQ(car.probe->take(), Journal{"enter wall"});
}

} // namespace
} // namespace engine
