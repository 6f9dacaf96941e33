/*
 * Gives physics tests a world without gravity and turns its event queue into short strings that
 * can be compared as a whole list. A test places boxes through the add helpers, tagging them with
 * user numbers, then steps the world and drains the queue, which empties it for the next
 * comparison. A step adds to the queue without clearing it, so events left undrained show up in
 * the next drain.
 */
#pragma once

#include "Engine/Physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

inline const char* kindName(PhysicsEventKind kind) {
    switch (kind) {
    case PhysicsEventKind::CollisionEnter:
        return "CollisionEnter";
    case PhysicsEventKind::CollisionStay:
        return "CollisionStay";
    case PhysicsEventKind::CollisionExit:
        return "CollisionExit";
    case PhysicsEventKind::TriggerEnter:
        return "TriggerEnter";
    case PhysicsEventKind::TriggerStay:
        return "TriggerStay";
    case PhysicsEventKind::TriggerExit:
        return "TriggerExit";
    }
    // Reached only by a value that matches none of the cases; having no default lets compilers
    // warn about an unhandled enumerator.
    return "?";
}

// A world without gravity and helpers that name colliders by their user data, so event
// sequences read as "CollisionEnter 1>2" (self 1, other 2).
class PhysicsTestWorld : public ::testing::Test {
protected:
    static PhysicsSettings weightless() {
        PhysicsSettings s;
        s.gravity = glm::vec3(0.0f);
        return s;
    }

    PhysicsWorld world{weightless()};

    ColliderId addStatic(const glm::vec3& position, std::uint64_t user, bool trigger = false,
                         const glm::vec3& size = glm::vec3(1.0f)) {
        ColliderDesc d;
        d.pose.position = position;
        d.size = size;
        d.isTrigger = trigger;
        d.userData = user;
        return world.addCollider(d);
    }

    struct Box {
        BodyId body;
        ColliderId collider;
    };

    Box addBody(const glm::vec3& position, std::uint64_t user, BodyDesc desc = {}, bool trigger = false,
                const glm::vec3& size = glm::vec3(1.0f)) {
        // The position argument replaces any position already in desc.
        desc.position = position;
        Box box;
        box.body = world.addBody(desc);
        ColliderDesc d;
        // Collider poses are given in world space, so this centres the box on its body.
        d.pose.position = position;
        d.size = size;
        d.isTrigger = trigger;
        d.userData = user;
        d.body = box.body;
        box.collider = world.addCollider(d);
        return box;
    }

    static std::string describe(const PhysicsEvent& e) {
        return std::string(kindName(e.kind)) + " " + std::to_string(e.selfUserData) + ">" +
               std::to_string(e.otherUserData);
    }

    // The events queued so far (by removals, say), then cleared.
    std::vector<std::string> drain() {
        std::vector<std::string> out;
        for (const PhysicsEvent& e : world.events()) {
            out.push_back(describe(e));
        }
        world.clearEvents();
        return out;
    }

    std::vector<std::string> stepAndDrain() {
        world.step();
        return drain();
    }

    // The id must be live: the world returns null for a stale one, and the result is dereferenced
    // here.
    glm::vec3 position(BodyId id) const { return world.body(id)->position; }
};

using Events = std::vector<std::string>;

} // namespace engine::testing
