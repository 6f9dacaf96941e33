// The physics system hands the world only the transforms that changed since its last sync.
// Whatever changed, and however, after a sync the world must hold exactly what handing over
// every transform would give.
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// What the world holds for a collider when its transform has just been handed over.
Obb boxFromTransform(const BoxCollider& c) {
    // The results are compared without tolerance, so the arithmetic matters as well as the values:
    // normalising the rotation in another way could change the last bit and fail the test.
    const Transform& t = c.transform();
    const glm::quat q = t.rotation();
    return Obb::fromPose(t.position(), q / glm::length(q), t.lossyScale(), c.center(), c.size());
}

// Exact equality on purpose: a box carried along by small increments can drift by a rounding error
// from one computed afresh from the transform, and a tolerance would hide that.
void expectSameBox(const Obb& actual, const Obb& expected) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(actual.center[i], expected.center[i]) << "centre " << i;
        EXPECT_EQ(actual.halfExtents[i], expected.halfExtents[i]) << "half extent " << i;
        EXPECT_EQ(actual.axes[i], expected.axes[i]) << "axis " << i;
    }
}

// A fresh runtime with objects looked up by name. The runtime must be declared before physics,
// which is a reference into it. The map owns nothing, and a test that destroyed an object would
// have to remove its entry.
struct Scene {
    Runtime runtime;
    PhysicsSystem& physics = runtime.system<PhysicsSystem>();
    std::map<std::string, SceneObject*> objects;

    Scene() { physics.setGravity(glm::vec3(0.0f)); }

    // The position is local to the parent, and the parent must have been created earlier: get()
    // throws on an unknown name.
    SceneObject& object(const std::string& name, const glm::vec3& at = glm::vec3(0.0f),
                        const std::string& parent = "") {
        SceneObject* o = runtime.createObject(name, parent.empty() ? nullptr : &get(parent).transform());
        o->transform().setLocalPosition(at);
        objects[name] = o;
        return *o;
    }
    SceneObject& get(const std::string& name) { return *objects.at(name); }
    Transform& at(const std::string& name) { return get(name).transform(); }
    // Unequal sides and a centre away from the origin make a missed turn or scale visible in the
    // box. The default size (1, 2, 3) gives the centre (0, 1, 0.25).
    BoxCollider& collider(const std::string& name, const glm::vec3& size = glm::vec3(1.0f, 2.0f, 3.0f)) {
        auto* c = get(name).addComponent<BoxCollider>();
        c->setSize(size);
        c->setCenter({0.0f, 0.5f * size.y, 0.25f});
        return *c;
    }
    Rigidbody& body(const std::string& name, bool kinematic) {
        auto* b = get(name).addComponent<Rigidbody>();
        b->setIsKinematic(kinematic);
        b->setUseGravity(false);
        return *b;
    }

    // After a sync every collider taking part, and every body, is where its transform says.
    void expectWorldMatchesTransforms() {
        // The sync is part of the check, so calling this also brings the world up to date. Changes
        // made since the previous call are handed over together.
        physics.syncTransforms();
        for (const auto& [name, o] : objects) {
            SCOPED_TRACE(name);
            for (const auto& component : o->components()) {
                // A null id means the collider is not in the world, for instance because it is
                // disabled. Such colliders are skipped, not checked for absence.
                if (auto* c = dynamic_cast<BoxCollider*>(component.get()); c && !c->colliderId().isNull()) {
                    const Obb* box = physics.world().colliderBox(c->colliderId());
                    // A failed ASSERT leaves only this helper; the caller runs on unless it asks
                    // HasFailure() itself.
                    ASSERT_NE(box, nullptr);
                    expectSameBox(*box, boxFromTransform(*c));
                    // The layer is not part of the transform, so this line is what makes the layer
                    // cases count.
                    EXPECT_EQ(physics.world().collider(c->colliderId())->layer, o->layer());
                }
                if (auto* b = dynamic_cast<Rigidbody*>(component.get()); b && !b->bodyId().isNull()) {
                    const BodyDesc* state = physics.world().body(b->bodyId());
                    ASSERT_NE(state, nullptr);
                    // Pose and rotation must match exactly too, with the rotation normalised as in
                    // boxFromTransform.
                    EXPECT_EQ(state->position, o->transform().position());
                    const glm::quat q = o->transform().rotation();
                    EXPECT_EQ(state->rotation, q / glm::length(q));
                }
            }
        }
    }

    void step() { runtime.frame(0.02f); }
};

// One scenario. build runs on an empty scene, which is then stepped and checked, so the world is
// up to date before change runs and only that change can leave it stale.
struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    std::function<void(Scene&)> change;
};

const Case kCases[] = {
    {"a parent moves: its child's collider follows",
     [](Scene& s) {
         s.object("parent");
         s.object("child", {0, 0, 2}, "parent");
         s.collider("child");
     },
     [](Scene& s) {
         // The child is not written to, yet its world position goes from (0, 0, 2) to (5, 0, 2). A
         // sync that looked only at directly changed transforms would miss it.
         s.at("parent").setPosition({5, 0, 0});
     }},
    {"the parent moves and the grandparent turns before anything reads them",
     [](Scene& s) {
         s.object("grandparent");
         s.object("parent", {0, 0, 1}, "grandparent");
         s.object("child", {0, 1, 2}, "parent");
         s.collider("child");
     },
     [](Scene& s) {
         // Two ancestors change with no read in between, so the child's collider has to pick up
         // both changes in a single sync.
         s.at("parent").setLocalPosition({1, 0, 0});
         s.at("grandparent").setLocalEulerAngles({0, 90, 0});
     }},
    {"a parent's scale scales the child's box",
     [](Scene& s) {
         s.object("parent");
         s.object("child", {1, 0, 0}, "parent");
         s.collider("child");
     },
     [](Scene& s) {
         // The scale also moves the child: its local (1, 0, 0) becomes (2, 0, 0) in the world.
         s.at("parent").setLocalScale({2, 3, 0.5f});
     }},
    {"re-parented under a moved object, keeping its local placement",
     [](Scene& s) {
         // Keeping the local placement makes the box jump from (0, 0, 3) to (10, 0, 3), though its
         // own local values stay the same.
         s.object("anchor", {10, 0, 0});
         s.object("box", {0, 0, 3});
         s.collider("box");
     },
     [](Scene& s) { s.at("box").setParent(&s.at("anchor"), false); }},
    {"re-parented under a turned object, keeping its world placement",
     [](Scene& s) {
         s.object("anchor", {-4, 1, 0}).transform().setLocalEulerAngles({0, 30, 0});
         s.object("box", {0, 0, 3});
         s.collider("box");
     },
     [](Scene& s) {
         // Keeping the world placement means this call alone leaves the box where it is. The turn
         // that follows must carry it along, which proves the new parent is being followed.
         s.at("box").setParent(&s.at("anchor"), true);
         s.at("anchor").setLocalEulerAngles({0, 60, 0});
     }},
    {"deactivated, its parent moved meanwhile, activated again",
     [](Scene& s) {
         s.object("parent");
         s.object("child", {0, 0, 2}, "parent");
         s.collider("child");
     },
     [](Scene& s) {
         // While inactive the child has no collider in the world to update, so the parent's move
         // must be picked up on return: it comes back at z 42.
         s.get("child").setActive(false);
         s.at("parent").setPosition({0, 0, 40});
         s.get("child").setActive(true);
     }},
    {"a parent deactivated, moved and activated again",
     [](Scene& s) {
         s.object("parent");
         s.object("child", {0, 0, 2}, "parent");
         s.collider("child");
     },
     [](Scene& s) {
         // Here the child's own active flag never changes; its collider leaves and returns through
         // the parent, and has to come back at (7, 0, 2).
         s.get("parent").setActive(false);
         s.at("parent").setPosition({7, 0, 0});
         s.get("parent").setActive(true);
     }},
    {"a collider added to an object moved just before", [](Scene& s) { s.object("late"); },
     [](Scene& s) {
         // The move happens before there is a collider to hand over, so adding one must take the
         // current pose and not wait for another change.
         s.at("late").setPosition({3, 0, -3});
         s.collider("late");
     }},
    {"a collider added below a parent moved just before",
     [](Scene& s) {
         s.object("parent");
         s.object("child", {0, 0, 2}, "parent");
     },
     [](Scene& s) {
         // The same with the move on an ancestor: the new collider belongs at (0, 5, 2) plus its
         // own centre.
         s.at("parent").setPosition({0, 5, 0});
         s.collider("child");
     }},
    {"a kinematic body's object moves and turns, with colliders on it and on a child",
     [](Scene& s) {
         s.object("car");
         s.body("car", true);
         s.collider("car");
         s.object("sensor", {0, 0, 2}, "car");
         s.collider("sensor", {3, 1, 5});
     },
     [](Scene& s) {
         // The sensor can be reached in two ways, as a child of the moved object and as a collider
         // of the moved body. Both have to lead to the same box.
         s.at("car").setPosition({0, 0, 12});
         s.at("car").rotate({0, 15, 0});
     }},
    {"a child collider moves on its body",
     [](Scene& s) {
         s.object("car");
         s.body("car", true);
         s.collider("car");
         s.object("sensor", {0, 0, 2}, "car");
         s.collider("sensor");
     },
     [](Scene& s) {
         // The body stays still and only the collider's place on it changes, so watching body
         // poses alone would not be enough.
         s.at("sensor").setLocalPosition({1, 0, 4});
     }},
    {"a body the step moves, with a child collider",
     [](Scene& s) {
         s.object("car");
         s.body("car", false).setVelocity({0, 0, 10});
         s.collider("car");
         s.object("sensor", {0, 0, 2}, "car");
         s.collider("sensor");
     },
     [](Scene& s) {
         // The body already moves 0.2 per step along z. From here it turns as well, so in the
         // three steps that follow the child's box swings around it.
         s.get("car").getComponent<Rigidbody>()->setAngularVelocity({0, 1, 0});
     }},
    {"a body the step pushes out of a wall",
     [](Scene& s) {
         s.object("wall");
         s.collider("wall", {4, 4, 4});
         // The wall's box ends at z 2.25 and the car's begins at 1.75, so they overlap by 0.5,
         // less than on x or y. The first step already pushes the car out, which is why this case
         // needs no further change.
         s.object("car", {0, 0, 3});
         s.body("car", false);
         s.collider("car");
     },
     [](Scene&) {}},
    {"a collider taken from under its moving body still moves with it until a sync",
     [](Scene& s) {
         s.object("car");
         s.body("car", false).setVelocity({5, 0, 0});
         s.collider("car");
         // As a child it rides on the car's body, 0.1 per step. Once detached its transform stays
         // put while the car drives on, and its box must stay with the transform.
         s.object("loose", {0, 0, 2}, "car");
         s.collider("loose");
     },
     [](Scene& s) { s.at("loose").setParent(nullptr); }},
    {"a body added above a collider that was there first, then moved",
     [](Scene& s) {
         s.object("car");
         s.object("box", {0, 0, 2}, "car");
         s.collider("box");
     },
     [](Scene& s) {
         // The collider was in the world without a body first. It has to join the new one on its
         // parent and then follow that body's move.
         s.body("car", true);
         s.at("car").setPosition({2, 0, 0});
     }},
    {"a body switched off: its colliders stay as static ones and follow their transforms",
     [](Scene& s) {
         s.object("car");
         s.body("car", true);
         s.collider("car");
     },
     [](Scene& s) {
         // The body then has a null id and is skipped by the check, so what counts here is that
         // the collider still follows the object to z -6.
         s.get("car").getComponent<Rigidbody>()->setEnabled(false);
         s.at("car").setPosition({0, 0, -6});
     }},
    {"a second collider joins a turned body: the world moves the first one with the body",
     [](Scene& s) {
         // Uneven positions and angles make rounding likely. Moving the first collider with the
         // body can then differ in the last bit from computing it from its transform, which the
         // exact comparison notices.
         s.object("car", {1.3f, 0.7f, -2.9f}).transform().setLocalEulerAngles({3, 37, 11});
         s.body("car", true);
         s.collider("car");
         s.object("roof", {0.1f, 1.3f, 0.7f}, "car");
     },
     [](Scene& s) { s.collider("roof"); }},
    {"a body so slow that the step moves its colliders but not its pose",
     [](Scene& s) {
         s.object("car", {1.3f, 0.7f, 250.9f}).transform().setLocalEulerAngles({3, 37, 11});
         s.body("car", false);
         s.collider("car");
         s.object("sensor", {0.3f, 0.1f, 2.2f}, "car");
         s.collider("sensor");
     },
     [](Scene& s) {
         // One step moves the body by 1e-7 * 0.02 = 2e-9, while floats near 250.9 are about 1.5e-5
         // apart. The position therefore does not change, and comparing poses would not reveal
         // that the step touched the colliders.
         s.get("car").getComponent<Rigidbody>()->setVelocity({0, 0, 1e-7f});
     }},
    {"a body listed before two others leaves: the world still moves the colliders of the next",
     [](Scene& s) {
         s.object("first", {-4, 0, 0});
         s.body("first", true);
         s.collider("first");
         s.object("slow", {1.3f, 0.7f, 250.9f}).transform().setLocalEulerAngles({3, 37, 11});
         s.body("slow", false);
         s.collider("slow");
         s.object("sensor", {0.3f, 0.1f, 2.2f}, "slow");
         s.collider("sensor");
         s.object("still", {6, 0, 0});
         s.body("still", true);
         s.collider("still");
     },
     [](Scene& s) {
         // Removing the first of three bodies can shift the places of the others in a list. The
         // colliders to refresh are still those of "slow", not of a neighbour that took over its
         // place.
         s.get("first").getComponent<Rigidbody>()->setEnabled(false);
         s.get("slow").getComponent<Rigidbody>()->setVelocity({0, 0, 1e-7f});
     }},
    {"the layer changes", [](Scene& s) { s.collider(s.object("box").name()); },
     [](Scene& s) { s.get("box").setLayer(5); }},
};

TEST(PhysicsSync, TheWorldFollowsEveryKindOfChange) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.build(s);
        // The first step puts the built scene into the world and lets its bodies move once, before
        // the change.
        s.step();
        s.expectWorldMatchesTransforms();
        c.change(s);
        // Checked with a sync alone, before any step could repair a missed change. The steps after
        // it cover poses that the simulation writes back to the transforms.
        s.expectWorldMatchesTransforms();
        for (int i = 0; i < 3; ++i) {
            s.step();
            s.expectWorldMatchesTransforms();
        }
    }
}

// Random changes of every kind on a small hierarchy, with syncs and steps in between.
TEST(PhysicsSync, TheWorldFollowsLongRunsOfRandomChanges) {
    Scene s;
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int i = 0; i < 8; ++i) {
        // "a" and "b" are roots; i / 2 - 1 puts c and d under a, e and f under b, g and h under c.
        // A parent's index is lower than its child's, so it already exists.
        s.object(names[i], {static_cast<float>(i) * 1.5f, 0, 0}, i >= 2 ? names[i / 2 - 1] : "");
    }
    // "c" has a body of its own below the body on "a", so nested bodies are covered too. "d" and
    // "g" get no collider and serve as plain links that others may be hung under.
    s.body("a", true);
    s.body("c", false).setVelocity({0, 0, 1});
    s.body("f", false);
    for (const char* n : {"a", "b", "c", "e", "f", "h"}) {
        s.collider(n);
    }
    // A fixed seed makes a run repeat the same changes, so a failing round can be reached again.
    std::uint32_t seed = 99;
    auto next = [&seed](std::uint32_t n) {
        // Unsigned overflow wraps by definition. The low bits of such a generator repeat in short
        // cycles, so they are shifted out before the remainder is taken; n must not be zero.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        SceneObject& o = s.get(names[next(8)]);
        // Ranges from -5 to 4.95 in steps of 0.05. The scale below thus stays between 0.75 and
        // about 1.25 and cannot reach zero or turn negative.
        const float v = static_cast<float>(next(200)) * 0.05f - 5.0f;
        switch (next(9)) {
        case 0:
            o.transform().setLocalPosition({v, 0.1f * v, -v});
            break;
        case 1:
            o.transform().setLocalEulerAngles({0, v * 20.0f, v});
            break;
        case 2:
            o.transform().setLocalScale({1.0f + 0.05f * v, 1, 1});
            break;
        case 3: // the cycle guard refuses parents below the object
            o.transform().setParent(next(3) == 0 ? nullptr : &s.at(names[next(8)]), next(2) == 0);
            break;
        case 4:
            // Flips the object's own flag, whatever its parents' state, so a child can be switched
            // while its parent is inactive and the effect shows up later.
            o.setActive(!o.activeSelf());
            break;
        case 5:
            if (auto* c = o.getComponent<BoxCollider>()) {
                c->setEnabled(!c->enabled());
            }
            break;
        case 6:
            o.setLayer(static_cast<int>(next(3)));
            break;
        case 7:
            // Only "c" and "f" pass this test: "a" is kinematic and the other objects have no
            // body.
            if (auto* b = o.getComponent<Rigidbody>(); b && !b->isKinematic()) {
                b->setVelocity({v, 0, 0});
            }
            break;
        default:
            s.step();
            break;
        }
        // Checks in about one round of three, so several changes often pile up between syncs and
        // have to be handed over together.
        if (next(3) == 0) {
            s.expectWorldMatchesTransforms();
            // Stops at the first mismatch, since later rounds build on the same state. The trace
            // then names the round in which it was found.
            if (HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace engine
