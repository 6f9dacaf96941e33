#pragma once

#include "Engine/Core/System.h"
#include "Engine/Physics/PhysicsWorld.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class BoxCollider;
class Rigidbody;
class SceneObject;
class Transform;

struct ColliderHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// The runtime's physics: owns the PhysicsWorld that BoxCollider and Rigidbody components
// register into, and runs it in the runtime's fixed steps. Reached with
// runtime.system<PhysicsSystem>() (or the Physics facade).
//
// Each fixed step, after every component's fixedUpdate: bodies and colliders take their
// objects' transforms and layers, the world steps, moved non-kinematic bodies write their
// poses back, and the step's contacts and triggers are dispatched. Each side's callbacks go
// to the enabled components of the collider's object and, when the collider sits on a child
// of its rigid body, to those of the body's object too.
class PhysicsSystem : public System {
public:
    // Read-only: colliders and bodies enter the world only through their components, whose
    // addresses the world carries as user data.
    const PhysicsWorld& world() const { return world_; }
    LayerMatrix& layerMatrix() { return world_.layerMatrix(); }
    void setGravity(const glm::vec3& gravity) { world_.setGravity(gravity); }

    void fixedStep(Runtime& runtime, float fixedDeltaTime) override;
    // Before systems that read physics state in their own fixed step.
    int order() const override { return -100; }

    // Makes room for this many more rigid bodies and box colliders than take part now, in the
    // world and in the system's own lists, so that their joining later (a pool's objects
    // enabled for the first time) allocates nothing. Lists that grow on their own keep their
    // room, so this is needed only ahead of a first time.
    void reserve(size_t extraBodies, size_t extraColliders);

    // Hands the current transforms and layers of every body and collider to the world now
    // rather than at the next step, for queries that must see moves made since.
    void syncTransforms();

    // Queries in the world's terms, answering with components. They see the poses and
    // layers of the last step (or syncTransforms call). `direction` need not be unit length;
    // see PhysicsWorld for the rules.
    std::optional<ColliderHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::uint32_t layerMask = ~std::uint32_t{0},
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Writes up to out.size() colliders and returns how many touch the sphere in all.
    size_t overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                         std::span<BoxCollider*> out, QueryTriggers triggers = QueryTriggers::Ignore);
    bool checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = ~std::uint32_t{0},
                     QueryTriggers triggers = QueryTriggers::Ignore) const;

    // The component behind a world id, or nullptr.
    BoxCollider* colliderComponent(ColliderId id) const;

private:
    friend class BoxCollider;
    friend class Rigidbody;

    void registerCollider(BoxCollider& collider);
    void unregisterCollider(BoxCollider& collider);
    void registerBody(Rigidbody& body);
    void unregisterBody(Rigidbody& body);

    void syncToWorld();
    void syncFromWorld();
    // Delivers the queued events; events queued meanwhile (a callback disabling a collider)
    // are delivered in the same call.
    void dispatchEvents();
    void deliver(const PhysicsEvent& event);

    // What the sync compares and hands over, one record per registered body and collider in
    // flat lists, so a sync that finds nothing changed reads these records and each object's
    // version and layer, not the components.
    struct BodyRecord {
        Rigidbody* body = nullptr;
        Transform* transform = nullptr;
        BodyId id;
        // What the world's pose was taken from at the last sync: the transform's version and
        // the world's revision of the body after the update. Unchanged, the world still holds
        // that pose.
        std::uint64_t version = 0;
        std::uint32_t poseRevision = 0;
        bool synced = false;
        // Set by the sync that handed the body a new pose: its colliders take theirs too.
        bool placed = false;
        // The pose handed over then, as the world holds it (normalised), so an unmoved body
        // writes nothing back.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct ColliderRecord {
        BoxCollider* collider = nullptr;
        const Transform* transform = nullptr;
        const SceneObject* object = nullptr;
        ColliderId id;
        // The transform's version when its pose last went to the world.
        std::uint64_t version = 0;
        std::int32_t body = -1; // in bodies_, or -1 for a static collider
        int layer = 0;          // as last handed over
        // Stay events the world no longer queues for this side (PhysicsWorld::kQuiet... bits):
        // every component of the object and of the body's object, when that is another, was
        // found to do nothing with them. What that was learnt from: the body's object and the
        // sum of both objects' component revisions; an added component ends it.
        std::uint8_t quietStays = 0;
        std::uint32_t quietRevision = 0;
        const SceneObject* quietBodyObject = nullptr;
    };
    ColliderRecord* recordOf(const BoxCollider& collider);
    void attachToBody(ColliderRecord& record);
    std::int32_t bodyIndexOf(const Rigidbody* body) const;
    void setAttachedBody(ColliderRecord& record, Rigidbody* body);
    // After a stay event went to the receivers of `self`, which none of them handled: the world
    // stops queueing that kind of stay for it.
    void quietStays(const BoxCollider& self, const SceneObject* bodyObject, bool trigger);
    // Its receivers changed: the world queues its stays again.
    void hearStays(ColliderRecord& record);

    PhysicsWorld world_;
    std::vector<ColliderRecord> colliders_; // in the order they registered
    std::vector<BodyRecord> bodies_;        // in the order they registered
    std::vector<PhysicsEvent> dispatching_;
    std::vector<ColliderId> scratchIds_;
    bool inDispatch_ = false;
};

} // namespace engine
