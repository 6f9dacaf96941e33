#include "Engine/Physics/PhysicsSystem.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t userDataOf(BoxCollider& collider) {
    return reinterpret_cast<std::uintptr_t>(&collider);
}
BoxCollider* colliderOf(std::uint64_t userData) {
    return reinterpret_cast<BoxCollider*>(static_cast<std::uintptr_t>(userData));
}

Pose poseOf(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

} // namespace

// --- registration ------------------------------------------------------------------------

PhysicsSystem::ColliderRecord* PhysicsSystem::recordOf(const BoxCollider& collider) {
    for (ColliderRecord& record : colliders_) {
        if (record.collider == &collider) {
            return &record;
        }
    }
    return nullptr;
}

std::int32_t PhysicsSystem::bodyIndexOf(const Rigidbody* body) const {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].body == body) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void PhysicsSystem::setAttachedBody(ColliderRecord& record, Rigidbody* body) {
    record.collider->attachedRigidbody_ = body;
    record.body = body ? bodyIndexOf(body) : -1;
    hearStays(record);
}

namespace {

constexpr std::uint8_t kQuietCollisionStays = PhysicsWorld::kQuietCollisionStays;
constexpr std::uint8_t kQuietTriggerStays = PhysicsWorld::kQuietTriggerStays;

std::uint32_t receiversRevision(const SceneObject& object, const SceneObject* bodyObject) {
    return object.componentRevision() + (bodyObject ? bodyObject->componentRevision() : 0);
}

} // namespace

void PhysicsSystem::quietStays(const BoxCollider& self, const SceneObject* bodyObject, bool trigger) {
    ColliderRecord* record = recordOf(self);
    if (!record) {
        return; // left the world during this dispatch
    }
    const std::uint32_t revision = receiversRevision(*record->object, bodyObject);
    if (record->quietStays != 0 &&
        (record->quietRevision != revision || record->quietBodyObject != bodyObject)) {
        record->quietStays = 0; // learnt of other receivers
    }
    record->quietStays |= trigger ? kQuietTriggerStays : kQuietCollisionStays;
    record->quietRevision = revision;
    record->quietBodyObject = bodyObject;
    world_.setStayEvents(record->id, !(record->quietStays & kQuietCollisionStays),
                         !(record->quietStays & kQuietTriggerStays));
}

void PhysicsSystem::hearStays(ColliderRecord& record) {
    if (record.quietStays != 0) {
        record.quietStays = 0;
        world_.setStayEvents(record.id, true, true);
    }
}

void PhysicsSystem::registerCollider(BoxCollider& collider) {
    if (!collider.id_.isNull()) {
        return;
    }
    const Transform& transform = collider.transform();
    ColliderDesc desc;
    desc.pose = poseOf(transform);
    desc.center = collider.center_;
    desc.size = collider.size_;
    desc.isTrigger = collider.isTrigger_;
    desc.layer = collider.sceneObject().layer();
    desc.userData = userDataOf(collider);
    collider.id_ = world_.addCollider(desc);
    // The system's lists grow with the world's, so they too take as many as it has room for.
    if (colliders_.capacity() < world_.colliderCapacity()) {
        colliders_.reserve(world_.colliderCapacity());
    }
    if (dispatching_.capacity() < world_.eventCapacity()) {
        dispatching_.reserve(world_.eventCapacity()); // it trades places with the world's buffer
    }
    ColliderRecord& record = colliders_.emplace_back();
    record.collider = &collider;
    record.transform = &transform;
    record.object = &collider.sceneObject();
    record.id = collider.id_;
    record.version = transform.worldVersion();
    record.layer = desc.layer;
    attachToBody(record);
}

void PhysicsSystem::attachToBody(ColliderRecord& record) {
    Rigidbody* body = record.object->getComponentInParent<Rigidbody>();
    if (!body || body->id_.isNull()) {
        return;
    }
    // The body's stored pose may be a step old; the collider's place on it is taken now, from
    // the body's pose now. Only the body is placed: its other colliders stay where queries saw
    // them until the next sync hands over every pose (joining moved the body's revision on), so
    // a sensor switched off and on again mid-frame does not move its car's box for the queries.
    world_.placeBody(body->id_, body->transform().position(), body->transform().rotation());
    world_.setBody(record.id, body->id_);
    setAttachedBody(record, body);
}

void PhysicsSystem::unregisterCollider(BoxCollider& collider) {
    if (collider.id_.isNull()) {
        return;
    }
    world_.removeCollider(collider.id_); // queues the exits of its pairs
    collider.id_ = {};
    if (ColliderRecord* record = recordOf(collider)) {
        colliders_.erase(colliders_.begin() + (record - colliders_.data()));
    }
    dispatchEvents();
    collider.attachedRigidbody_ = nullptr;
}

void PhysicsSystem::registerBody(Rigidbody& body) {
    if (!body.id_.isNull()) {
        return;
    }
    BodyDesc desc = body.settings_;
    desc.position = body.transform().position();
    desc.rotation = body.transform().rotation();
    body.id_ = world_.addBody(desc);
    if (bodies_.capacity() < world_.bodyCapacity()) {
        bodies_.reserve(world_.bodyCapacity());
    }
    BodyRecord& record = bodies_.emplace_back();
    record.body = &body;
    record.transform = &body.transform();
    record.id = body.id_;
    record.synced = false; // the next sync takes the pose and notes what it came from
    const auto index = static_cast<std::int32_t>(bodies_.size() - 1);
    // Colliders enabled before their body join it now.
    for (ColliderRecord& c : colliders_) {
        if (c.collider->attachedRigidbody_ != &body && c.object->getComponentInParent<Rigidbody>() == &body) {
            world_.setBody(c.id, body.id_);
            c.collider->attachedRigidbody_ = &body;
            c.body = index;
            hearStays(c);
        }
    }
}

void PhysicsSystem::unregisterBody(Rigidbody& body) {
    if (body.id_.isNull()) {
        return;
    }
    if (const BodyDesc* live = world_.body(body.id_)) {
        body.settings_ = *live; // keeps the velocity and the rest for a later enable
    }
    world_.removeBody(body.id_); // its colliders stay where they are, as static colliders
    body.id_ = {};
    const std::int32_t index = bodyIndexOf(&body);
    if (index < 0) {
        return;
    }
    bodies_.erase(bodies_.begin() + index);
    for (ColliderRecord& c : colliders_) {
        if (c.body == index) {
            c.body = -1;
            c.collider->attachedRigidbody_ = nullptr;
            hearStays(c);
        } else if (c.body > index) {
            --c.body;
        }
    }
}

void PhysicsSystem::reserve(size_t extraBodies, size_t extraColliders) {
    world_.reserve(extraBodies, extraColliders);
    bodies_.reserve(std::max(bodies_.size() + extraBodies, world_.bodyCapacity()));
    colliders_.reserve(std::max(colliders_.size() + extraColliders, world_.colliderCapacity()));
    dispatching_.reserve(world_.eventCapacity());
}

BoxCollider* PhysicsSystem::colliderComponent(ColliderId id) const {
    const ColliderDesc* desc = world_.collider(id);
    return desc ? colliderOf(desc->userData) : nullptr;
}

// --- the step ----------------------------------------------------------------------------

void PhysicsSystem::fixedStep(Runtime&, float fixedDeltaTime) {
    if (fixedDeltaTime != world_.settings().fixedStep) {
        world_.setFixedStep(fixedDeltaTime);
    }
    syncToWorld();
    world_.step();
    syncFromWorld();
    dispatchEvents();
}

void PhysicsSystem::syncTransforms() {
    syncToWorld();
}

void PhysicsSystem::syncToWorld() {
    // Only what changed since the last sync goes to the world: a body whose transform kept its
    // version and that the world did not move (its revision is the one after the last update)
    // still has the pose that handing it over again would give, and so do its colliders.
    //
    // Bodies first: a collider's place on its body is taken from both current poses. A body
    // that takes a new pose hands new poses to all its colliders too (the ones on its object
    // and below changed with it; the others, if the world moved them, go back where their
    // transforms say), so the world need not move them with the body first.
    for (BodyRecord& b : bodies_) {
        const std::uint64_t version = b.transform->worldVersion();
        b.placed = !b.synced || version != b.version || world_.bodyPoseRevision(b.id) != b.poseRevision;
        if (!b.placed) {
            continue;
        }
        world_.placeBody(b.id, b.transform->position(), b.transform->rotation());
        // Kept as the world holds them (normalised), so an unmoved body writes nothing back.
        const BodyDesc& state = *world_.body(b.id);
        b.position = state.position;
        b.rotation = state.rotation;
        b.version = version;
        b.synced = true;
    }
    for (ColliderRecord& c : colliders_) {
        const std::uint64_t version = c.transform->worldVersion();
        if (version != c.version || (c.body >= 0 && bodies_[static_cast<size_t>(c.body)].placed)) {
            world_.setColliderPose(c.id, poseOf(*c.transform));
            c.version = version;
        }
        if (c.quietStays != 0 && receiversRevision(*c.object, c.quietBodyObject) != c.quietRevision) {
            hearStays(c); // a component joined a receiver: it may take them
        }
        const int layer = c.object->layer();
        if (layer != c.layer) {
            c.layer = layer; // an invalid layer warns once, not every step
            world_.setLayer(c.id, layer);
        }
    }
    for (BodyRecord& b : bodies_) {
        if (b.placed) {
            b.poseRevision = world_.bodyPoseRevision(b.id);
        }
    }
}

void PhysicsSystem::syncFromWorld() {
    for (const BodyRecord& b : bodies_) {
        const BodyDesc* state = world_.body(b.id);
        if (!state || state->isKinematic) {
            continue;
        }
        if (state->position != b.position) {
            b.transform->setPosition(state->position);
        }
        if (state->rotation != b.rotation) {
            b.transform->setRotation(state->rotation);
        }
    }
}

void PhysicsSystem::dispatchEvents() {
    if (inDispatch_) {
        return; // the running dispatch picks the new events up
    }
    inDispatch_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inDispatch_};
    while (!world_.events().empty()) {
        world_.takeEvents(dispatching_);
        for (const PhysicsEvent& event : dispatching_) {
            deliver(event);
        }
    }
}

void PhysicsSystem::deliver(const PhysicsEvent& event) {
    BoxCollider* self = colliderOf(event.selfUserData);
    BoxCollider* other = colliderOf(event.otherUserData);
    // Events are delivered within the step or the removal that queued them. Colliders leave
    // the world only in onDisable and a component's memory outlives the frame, so both
    // pointers are good even when a callback of this dispatch switched a side off: its
    // remaining events of the step come first, then the exits its leaving queued.
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody_;
    collision.sceneObject = &other->sceneObject();
    collision.thisCollider = self;
    collision.point = event.point;
    collision.normal = event.normal;
    collision.relativeVelocity = event.relativeVelocity;
    collision.depth = event.depth;

    // Whether a component of the receiver may handle this kind of call: one that was not called
    // (switched off) or whose own version ran.
    bool handled = false;
    auto callAll = [&](SceneObject& receiver) {
        // Index loop: a callback may add components.
        for (size_t i = 0; i < receiver.components().size(); ++i) {
            Component* c = receiver.components()[i].get();
            // The callbacks are numbered in the order of the event kinds.
            const int call = static_cast<int>(event.kind);
            if (c->ignoresContactCall(call) || !c->isActiveAndEnabled()) {
                handled = handled || !c->ignoresContactCall(call);
                continue;
            }
            switch (event.kind) {
            case PhysicsEventKind::CollisionEnter:
                c->collisionEnter(collision);
                break;
            case PhysicsEventKind::CollisionStay:
                c->collisionStay(collision);
                break;
            case PhysicsEventKind::CollisionExit:
                c->collisionExit(collision);
                break;
            case PhysicsEventKind::TriggerEnter:
                c->triggerEnter(*other);
                break;
            case PhysicsEventKind::TriggerStay:
                c->triggerStay(*other);
                break;
            case PhysicsEventKind::TriggerExit:
                c->triggerExit(*other);
                break;
            }
            handled = handled || !c->ignoresContactCall(call);
        }
    };
    SceneObject& object = self->sceneObject();
    callAll(object);
    const SceneObject* bodyObject = nullptr;
    if (Rigidbody* body = self->attachedRigidbody_; body && &body->sceneObject() != &object) {
        bodyObject = &body->sceneObject();
        callAll(body->sceneObject());
    }
    // Stays that nobody takes: the world need not queue them again (until receivers change).
    const bool stay =
        event.kind == PhysicsEventKind::CollisionStay || event.kind == PhysicsEventKind::TriggerStay;
    if (stay && !handled) {
        quietStays(*self, bodyObject, event.kind == PhysicsEventKind::TriggerStay);
    }
}

// --- queries -----------------------------------------------------------------------------

std::optional<ColliderHit> PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, std::uint32_t layerMask,
                                                  QueryTriggers triggers) const {
    const auto hit = world_.raycast(origin, direction, maxDistance, layerMask, triggers);
    if (!hit) {
        return std::nullopt;
    }
    return ColliderHit{colliderOf(hit->userData), hit->distance, hit->point, hit->normal};
}

size_t PhysicsSystem::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                    std::span<BoxCollider*> out, QueryTriggers triggers) {
    if (scratchIds_.size() < out.size()) {
        scratchIds_.resize(out.size());
    }
    const std::span<ColliderId> ids(scratchIds_.data(), out.size());
    const size_t found = world_.overlapSphere(center, radius, layerMask, ids, triggers);
    for (size_t i = 0; i < std::min(found, out.size()); ++i) {
        out[i] = colliderComponent(ids[i]);
    }
    return found;
}

bool PhysicsSystem::checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                QueryTriggers triggers) const {
    return world_.checkSphere(center, radius, layerMask, triggers);
}

} // namespace engine
