/*
 * Simulates box colliders and rigid bodies in fixed steps and answers ray, sphere and bounds
 * queries about them. Bodies and colliders live in slot arrays reached through index and
 * generation ids, and each body threads its colliders on a linked list so that they move along
 * with it. The setters change slots at once but merely mark the broad phase and the sorted query
 * lists as stale; a step brings the former up to date, a query the latter. A step then finds
 * touching pairs, sorts them, pushes solid ones apart and compares them with the previous step's
 * pairs to queue enter, stay and exit events.
 */
#include "Engine/Physics/PhysicsWorld.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace engine {

namespace {

// Bounding radii that end a query size class: car-sized, up to road-wide, beyond.
constexpr float kCarSizedRadius = 3.0f;
// Colliders are split by radius because a query widens its search by the largest radius in a list:
// one huge collider then costs extra candidates in its own list alone. Radius 3 still falls in the
// first class, 12 in the second and 12.5 in the third.
constexpr float kLargeRadius = 12.0f;
// More colliders than this joining a query list at once are sorted in from scratch.
constexpr size_t kFewAppended = 8;
// A query list moves to another axis only when its centres spread this much wider on it.
constexpr float kAxisSwitchRatio = 2.0f;
// Slots the containers are sized for at first, and how they grow when they are full.
constexpr size_t kFirstCapacity = 16;
// Starting from no capacity, the containers go to 16 slots, then 32, then 64, so adding one at a
// time rarely allocates.
constexpr size_t kGrowthFactor = 2;
// A step reports each pair in touch now or before (an exit), for both sides.
constexpr size_t kEventsPerPair = 4;

// The first index fills the high half, so comparing keys compares a first and then b: (1, 5) sorts
// before (2, 3). Callers pass the lower index first, which gives a pair the same key in whatever
// order its colliders were found.
constexpr std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
}

void warnStale(const char* operation, const char* kind) {
    Log::warning(std::string("PhysicsWorld::") + operation + ": stale or null " + kind + " id; ignored");
}

// NaN fails the comparison and infinity fails isfinite, so both are refused along with zero and
// negative numbers.
bool isPositiveFinite(float v) {
    return v > 0.0f && std::isfinite(v);
}
bool isNonNegativeFinite(float v) {
    return v >= 0.0f && std::isfinite(v);
}

// Equal to the last bit (unlike ==, which takes -0 for 0), so a cached result derived from
// the one is exactly what the other would give.
template <class T> bool sameBits(const T& a, const T& b) {
    // Compares raw bytes, so it suits types without padding, such as the vectors and quaternions
    // used here. A NaN with the same bits counts as equal, so even a bad input is recognised when
    // it comes again.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

glm::quat normalizedOrIdentity(const glm::quat& q, const char* operation) {
    const float length = glm::length(q);
    // Written as a negated comparison so that a NaN length is caught as well as one too short to
    // divide by.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        Log::warning(std::string("PhysicsWorld::") + operation +
                     ": rotation is not a valid quaternion; using none");
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    return q / length;
}

} // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : settings_(settings) {
    // Bad values are replaced rather than refused, so the world starts with a finite, positive
    // step; integrate relies on that when it leaves resting bodies untouched.
    if (!isPositiveFinite(settings_.fixedStep)) {
        Log::warning("PhysicsWorld: fixed step must be positive; using 0.02 s");
        settings_.fixedStep = 0.02f;
    }
    if (!isNonNegativeFinite(settings_.contactOffset)) {
        Log::warning("PhysicsWorld: contact offset must not be negative; using 0.01");
        settings_.contactOffset = 0.01f;
    }
}

void PhysicsWorld::setFixedStep(float seconds) {
    if (!isPositiveFinite(seconds)) {
        Log::warning("PhysicsWorld::setFixedStep: the step must be a positive number of seconds; keeping " +
                     std::to_string(settings_.fixedStep));
        return;
    }
    settings_.fixedStep = seconds;
}

// --- slots -------------------------------------------------------------------------------

PhysicsWorld::BodySlot* PhysicsWorld::liveBody(BodyId id, const char* operation) {
    // Three checks are needed. Removal clears alive but leaves the generation as it was, so {3, 1}
    // is refused by alive until slot 3 is taken again; the slot is then at generation 2 and the
    // generation check refuses {3, 1}.
    if (id.generation != 0 && id.index < bodies_.size()) {
        BodySlot& slot = bodies_[id.index];
        if (slot.alive && slot.generation == id.generation) {
            return &slot;
        }
    }
    warnStale(operation, "body");
    return nullptr;
}

// The read-only lookup gives null without a warning, since isValid and the accessors treat a stale
// id as an ordinary question. The overload taking an operation name is for changes, where a stale
// id is worth logging.
const PhysicsWorld::BodySlot* PhysicsWorld::liveBody(BodyId id) const {
    if (id.generation != 0 && id.index < bodies_.size()) {
        const BodySlot& slot = bodies_[id.index];
        if (slot.alive && slot.generation == id.generation) {
            return &slot;
        }
    }
    return nullptr;
}

PhysicsWorld::ColliderSlot* PhysicsWorld::liveCollider(ColliderId id, const char* operation) {
    if (id.generation != 0 && id.index < colliders_.size()) {
        ColliderSlot& slot = colliders_[id.index];
        if (slot.alive && slot.generation == id.generation) {
            return &slot;
        }
    }
    warnStale(operation, "collider");
    return nullptr;
}

const PhysicsWorld::ColliderSlot* PhysicsWorld::liveCollider(ColliderId id) const {
    if (id.generation != 0 && id.index < colliders_.size()) {
        const ColliderSlot& slot = colliders_[id.index];
        if (slot.alive && slot.generation == id.generation) {
            return &slot;
        }
    }
    return nullptr;
}

bool PhysicsWorld::isValid(BodyId id) const {
    return liveBody(id) != nullptr;
}
bool PhysicsWorld::isValid(ColliderId id) const {
    return liveCollider(id) != nullptr;
}

// The pointer leads into the slot array, so it must not be kept: adding or reserving bodies may
// move the array, and a removed body's slot can come to describe another body.
const BodyDesc* PhysicsWorld::body(BodyId id) const {
    const BodySlot* slot = liveBody(id);
    return slot ? &slot->state : nullptr;
}

const ColliderDesc* PhysicsWorld::collider(ColliderId id) const {
    const ColliderSlot* slot = liveCollider(id);
    return slot ? &slot->desc : nullptr;
}

const Obb* PhysicsWorld::colliderBox(ColliderId id) const {
    const ColliderSlot* slot = liveCollider(id);
    return slot ? &slot->box : nullptr;
}

// --- bodies ------------------------------------------------------------------------------

BodyId PhysicsWorld::addBody(const BodyDesc& desc) {
    std::uint32_t index;
    if (!freeBodies_.empty()) {
        index = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        // Growing before the array is full keeps all reservations in step: growBodies also makes
        // room in the free list, so a later removeBody need not allocate.
        if (bodies_.size() == bodyCapacity_) {
            growBodies(std::max(kFirstCapacity, kGrowthFactor * bodyCapacity_));
        }
        index = static_cast<std::uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    BodySlot& slot = bodies_[index];
    // Raising the generation here makes ids of the slot's former body stale. The pose revision is
    // not reset and counts on from the former body, so a number remembered from before does not
    // come round again at once.
    slot.generation += 1;
    slot.alive = true;
    slot.state = desc;
    slot.state.rotation = normalizedOrIdentity(desc.rotation, "addBody");
    slot.rotationInValid = false;
    if (!isPositiveFinite(desc.mass)) {
        Log::warning("PhysicsWorld::addBody: mass must be positive; using 1");
        slot.state.mass = 1.0f;
    }
    if (!isNonNegativeFinite(desc.drag)) {
        Log::warning("PhysicsWorld::addBody: drag must not be negative; using 0");
        slot.state.drag = 0.0f;
    }
    if (!isNonNegativeFinite(desc.angularDrag)) {
        Log::warning("PhysicsWorld::addBody: angular drag must not be negative; using 0.05");
        slot.state.angularDrag = 0.05f;
    }
    // Must follow the mass check above, so that the inverse belongs to the mass actually stored. A
    // requested mass of 0 is stored as 1 and gives an inverse of 1, not infinity.
    slot.inverseMass = 1.0f / slot.state.mass;
    slot.force = glm::vec3(0.0f);
    slot.firstCollider = kNoCollider;
    slot.lastCollider = kNoCollider;
    ++bodyCount_;
    return {index, slot.generation};
}

bool PhysicsWorld::removeBody(BodyId id) {
    BodySlot* slot = liveBody(id, "removeBody");
    if (!slot) {
        return false;
    }
    // The colliders outlive their body and stay at their present pose as static ones. The next
    // index is read before the links are cleared, or the walk would end after the first collider.
    for (std::uint32_t i = slot->firstCollider; i != kNoCollider;) {
        ColliderSlot& c = colliders_[i];
        i = c.nextOnBody;
        c.body = kNoBody;
        c.desc.body = {};
        // The pair filter holds a second copy of the body index for fast rejection in
        // evaluatePair. Wherever a collider's body changes, this copy has to change with it.
        pairFilters_[&c - colliders_.data()].body = kNoBody;
        markBroadPhaseStale(static_cast<std::uint32_t>(&c - colliders_.data())); // a static group now
        c.prevOnBody = kNoCollider;
        c.nextOnBody = kNoCollider;
        c.placementPending = false;
    }
    slot->firstCollider = kNoCollider;
    slot->lastCollider = kNoCollider;
    ++slot->poseRevision;
    slot->alive = false;
    freeBodies_.push_back(id.index);
    --bodyCount_;
    return true;
}

bool PhysicsWorld::setBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* slot = liveBody(id, "setBodyPose");
    if (!slot) {
        return false;
    }
    slot->state.position = position;
    slot->state.rotation = bodyRotationIn(*slot, rotation, "setBodyPose");
    // Carries the attached colliders along immediately, so queries made before the next step
    // already find them at the new place.
    followBody(*slot);
    return true;
}

// Unlike setBodyPose this leaves the attached colliders where they are, for an owner that hands
// over their poses itself. It should do so afterwards with setColliderPose, which measures a
// collider's offset against the body pose in force at that moment.
bool PhysicsWorld::placeBody(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* slot = liveBody(id, "placeBody");
    if (!slot) {
        return false;
    }
    slot->state.position = position;
    slot->state.rotation = bodyRotationIn(*slot, rotation, "placeBody");
    ++slot->poseRevision;
    return true;
}

const glm::quat& PhysicsWorld::bodyRotationIn(BodySlot& body, const glm::quat& rotation,
                                              const char* operation) {
    // Owners hand over the same rotation again and again (a body that only moves along).
    if (!body.rotationInValid || !sameBits(body.rotationIn, rotation)) {
        // The key is the rotation as it came in, not the normalised one, so the cache stays right
        // even after integrate has turned the body. An invalid rotation handed over repeatedly is
        // also warned about just once in a row.
        body.rotationIn = rotation;
        body.rotationNormalized = normalizedOrIdentity(rotation, operation);
        body.rotationInValid = true;
    }
    return body.rotationNormalized;
}

// Lets an owner tell whether the world has touched a body since it last looked. The number rises
// when the body is placed, moved or pushed, and also when a collider is attached or detached; a
// stale id gives 0.
std::uint32_t PhysicsWorld::bodyPoseRevision(BodyId id) const {
    const BodySlot* slot = liveBody(id);
    return slot ? slot->poseRevision : 0;
}

bool PhysicsWorld::setMass(BodyId id, float mass) {
    BodySlot* slot = liveBody(id, "setMass");
    if (!slot) {
        return false;
    }
    if (!isPositiveFinite(mass)) {
        Log::warning("PhysicsWorld::setMass: mass must be positive; keeping " +
                     std::to_string(slot->state.mass));
        return false;
    }
    slot->state.mass = mass;
    // Integration, impulses and push-out work with the inverse, so it has to be updated together
    // with the mass.
    slot->inverseMass = 1.0f / mass;
    return true;
}

bool PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    BodySlot* slot = liveBody(id, "setUseGravity");
    if (!slot) {
        return false;
    }
    slot->state.useGravity = useGravity;
    return true;
}

bool PhysicsWorld::setKinematic(BodyId id, bool isKinematic) {
    BodySlot* slot = liveBody(id, "setKinematic");
    if (!slot) {
        return false;
    }
    slot->state.isKinematic = isKinematic;
    // Force gathered so far is dropped, so it cannot act if the body is made dynamic again. The
    // velocity is kept: a kinematic body is not moved by it, but contacts still report it.
    slot->force = glm::vec3(0.0f);
    return true;
}

bool PhysicsWorld::setVelocity(BodyId id, const glm::vec3& velocity) {
    BodySlot* slot = liveBody(id, "setVelocity");
    if (!slot) {
        return false;
    }
    slot->state.velocity = velocity;
    return true;
}

bool PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& angularVelocity) {
    BodySlot* slot = liveBody(id, "setAngularVelocity");
    if (!slot) {
        return false;
    }
    slot->state.angularVelocity = angularVelocity;
    return true;
}

bool PhysicsWorld::setConstraints(BodyId id, Constraints constraints) {
    BodySlot* slot = liveBody(id, "setConstraints");
    if (!slot) {
        return false;
    }
    // Velocities along newly frozen axes are not cleared here; integrate multiplies them by zero
    // in the next step, before they can move the body.
    slot->state.constraints = constraints;
    return true;
}

bool PhysicsWorld::setDrag(BodyId id, float drag) {
    BodySlot* slot = liveBody(id, "setDrag");
    if (!slot) {
        return false;
    }
    // A drag of zero or more keeps the divisor 1 + drag * dt in integrate at 1 or above, so drag
    // can slow a body but not speed it up or reverse it.
    if (!isNonNegativeFinite(drag)) {
        Log::warning("PhysicsWorld::setDrag: drag must not be negative; keeping " +
                     std::to_string(slot->state.drag));
        return false;
    }
    slot->state.drag = drag;
    return true;
}

bool PhysicsWorld::setAngularDrag(BodyId id, float angularDrag) {
    BodySlot* slot = liveBody(id, "setAngularDrag");
    if (!slot) {
        return false;
    }
    if (!isNonNegativeFinite(angularDrag)) {
        Log::warning("PhysicsWorld::setAngularDrag: angular drag must not be negative; keeping " +
                     std::to_string(slot->state.angularDrag));
        return false;
    }
    slot->state.angularDrag = angularDrag;
    return true;
}

// For a mass of 2 and a step of 0.02 s, a vector of length 10 adds 0.1 to the velocity as Force
// (during the next step), 5 as Impulse and 10 as VelocityChange. Forces add up until integrate
// uses them. On a kinematic body the call changes nothing yet returns true, because the id itself
// was valid.
bool PhysicsWorld::addForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodySlot* slot = liveBody(id, "addForce");
    if (!slot) {
        return false;
    }
    if (slot->state.isKinematic) {
        return true;
    }
    switch (mode) {
    case ForceMode::Force:
        slot->force += force;
        break;
    case ForceMode::Impulse:
        slot->state.velocity += force * slot->inverseMass;
        break;
    case ForceMode::VelocityChange:
        slot->state.velocity += force;
        break;
    }
    return true;
}

// --- colliders ---------------------------------------------------------------------------

ColliderId PhysicsWorld::addCollider(const ColliderDesc& desc) {
    std::uint32_t index;
    if (!freeColliders_.empty()) {
        index = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        // The slots, query proxies and pair filters are parallel arrays sharing one index, so they
        // grow together, and a new element is appended to all three.
        if (colliders_.size() == colliderCapacity_) {
            growColliders(std::max(kFirstCapacity, kGrowthFactor * colliderCapacity_));
        }
        index = static_cast<std::uint32_t>(colliders_.size());
        colliders_.emplace_back();
        queryProxies_.emplace_back();
        pairFilters_.emplace_back();
    }
    ColliderSlot& slot = colliders_[index];
    slot.generation += 1;
    slot.alive = true;
    slot.desc = desc;
    slot.desc.pose.rotation = normalizedOrIdentity(desc.pose.rotation, "addCollider");
    // The collider begins as a static one and the requested body is attached at the end. If that
    // body's id is stale, a warning is logged and the collider simply remains static.
    slot.desc.body = {};
    slot.body = kNoBody;
    slot.prevOnBody = kNoCollider;
    slot.nextOnBody = kNoCollider;
    slot.placementPending = false;
    // A reused slot still holds the shape of its former collider; clearing the flag makes
    // refreshBox work out the box afresh even if rotation and scale happen to match.
    slot.shapeValid = false;
    slot.rotationInValid = false;
    slot.quietStays = 0;
    if (!LayerMatrix::isValidLayer(desc.layer)) {
        Log::warning("PhysicsWorld::addCollider: layer " + std::to_string(desc.layer) +
                     " is outside 0..31; using layer 0");
        slot.desc.layer = 0;
    }
    pairFilters_[index] = {kNoBody, slot.desc.layer};
    ++colliderCount_;
    refreshBox(slot); // also queues it for the broad phase
    if (!desc.body.isNull() && liveBody(desc.body, "addCollider")) {
        attach(index, static_cast<std::int32_t>(desc.body.index));
    }
    return {index, slot.generation};
}

bool PhysicsWorld::removeCollider(ColliderId id) {
    ColliderSlot* slot = liveCollider(id, "removeCollider");
    if (!slot) {
        return false;
    }
    // Exits are reported now, while the id still names this collider for the owner.
    size_t kept = 0;
    // Pairs of the last step that involve this collider end here, and the rest move forward in
    // place. That keeps previous_ sorted by key, which the merge in emitEvents needs, and the next
    // step does not report these exits again. It runs before detach so that the events can still
    // name the body.
    for (size_t i = 0; i < previous_.size(); ++i) {
        const Pair& pair = previous_[i];
        if (pair.a == id.index || pair.b == id.index) {
            emit(pair, pair.trigger, 2);
        } else {
            previous_[kept++] = pair;
        }
    }
    previous_.resize(kept);
    detach(id.index);
    broadPhase_.erase(id.index);
    // Has to be cleared before the proxy is synced: a dead collider gets a layer bit of 0, and
    // that takes it out of the query lists.
    slot->alive = false;
    syncQueryProxy(*slot, false);
    freeColliders_.push_back(id.index);
    --colliderCount_;
    return true;
}

bool PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
    ColliderSlot* slot = liveCollider(id, "setColliderPose");
    if (!slot) {
        return false;
    }
    if (!slot->rotationInValid || !sameBits(slot->rotationIn, pose.rotation)) {
        slot->rotationIn = pose.rotation;
        slot->rotationNormalized = normalizedOrIdentity(pose.rotation, "setColliderPose");
        slot->rotationInValid = true;
    }
    slot->desc.pose = {pose.position, slot->rotationNormalized, pose.scale};
    // The collider's offset from its body is not worked out yet; the body's pose is noted and
    // resolvePlacement does the arithmetic if the world later moves the body. An owner that sets
    // poses every step for a body the world leaves alone thus pays for copies alone.
    if (slot->body != kNoBody) {
        const BodyDesc& b = bodies_[static_cast<size_t>(slot->body)].state;
        slot->placedBodyPosition = b.position;
        slot->placedBodyRotation = b.rotation;
        slot->placementPending = true;
    }
    refreshBox(*slot);
    return true;
}

bool PhysicsWorld::setCenter(ColliderId id, const glm::vec3& center) {
    ColliderSlot* slot = liveCollider(id, "setCenter");
    if (!slot) {
        return false;
    }
    slot->desc.center = center;
    // refreshBox compares just rotation and scale, so a changed centre or size has to invalidate
    // the cached shape explicitly.
    slot->shapeValid = false;
    refreshBox(*slot);
    return true;
}

bool PhysicsWorld::setSize(ColliderId id, const glm::vec3& size) {
    ColliderSlot* slot = liveCollider(id, "setSize");
    if (!slot) {
        return false;
    }
    slot->desc.size = size;
    slot->shapeValid = false;
    refreshBox(*slot);
    return true;
}

// The broad phase is left alone because its groups depend on layer and body, not on the trigger
// flag; evaluatePair reads the flag in the next step. A pair already in touch then ends as one
// kind and begins as the other.
bool PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    ColliderSlot* slot = liveCollider(id, "setTrigger");
    if (!slot) {
        return false;
    }
    slot->desc.isTrigger = isTrigger;
    syncQueryProxy(*slot, false);
    return true;
}

// Queries miss a disabled collider straight away, since its layer bit becomes 0. Its contacts end
// later: the next step takes it out of the broad phase, and its old pairs then come out as exits.
bool PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderSlot* slot = liveCollider(id, "setEnabled");
    if (!slot) {
        return false;
    }
    slot->desc.enabled = enabled;
    markBroadPhaseStale(id.index);
    syncQueryProxy(*slot, false);
    return true;
}

bool PhysicsWorld::setLayer(ColliderId id, int layer) {
    ColliderSlot* slot = liveCollider(id, "setLayer");
    if (!slot) {
        return false;
    }
    if (!LayerMatrix::isValidLayer(layer)) {
        Log::warning("PhysicsWorld::setLayer: layer " + std::to_string(layer) +
                     " is outside 0..31; keeping " + std::to_string(slot->desc.layer));
        return false;
    }
    slot->desc.layer = layer;
    pairFilters_[id.index].layer = layer;
    markBroadPhaseStale(id.index); // its broad phase group
    syncQueryProxy(*slot, false);
    return true;
}

// The flags are copied into pairs as they are found, so a change takes effect from the next step.
// Enter and exit events are sent regardless.
bool PhysicsWorld::setStayEvents(ColliderId id, bool collisionStays, bool triggerStays) {
    ColliderSlot* slot = liveCollider(id, "setStayEvents");
    if (!slot) {
        return false;
    }
    slot->quietStays = static_cast<std::uint8_t>((collisionStays ? 0 : kQuietCollisionStays) |
                                                 (triggerStays ? 0 : kQuietTriggerStays));
    return true;
}

bool PhysicsWorld::setUserData(ColliderId id, std::uint64_t userData) {
    ColliderSlot* slot = liveCollider(id, "setUserData");
    if (!slot) {
        return false;
    }
    slot->desc.userData = userData;
    return true;
}

bool PhysicsWorld::setBody(ColliderId id, BodyId body) {
    ColliderSlot* slot = liveCollider(id, "setBody");
    if (!slot) {
        return false;
    }
    if (body.isNull()) {
        detach(id.index);
        return true;
    }
    // Checked before detaching, so a stale body id leaves the collider on the body it already has.
    if (!liveBody(body, "setBody")) {
        return false;
    }
    detach(id.index);
    attach(id.index, static_cast<std::int32_t>(body.index));
    return true;
}

void PhysicsWorld::refreshBox(ColliderSlot& c) {
    // As Obb::fromPose(pose..., center, size) and its bounds(), reusing the shape when only
    // the position changed: then the query proxy's radius, layer and kind stay as they are too.
    const Pose& pose = c.desc.pose;
    const auto index = static_cast<std::uint32_t>(&c - colliders_.data());
    const bool sameShape =
        c.shapeValid && sameBits(c.shapeRotation, pose.rotation) && sameBits(c.shapeScale, pose.scale);
    // The costly part depends on rotation, scale, centre and size. A collider that merely moved
    // skips it and adds its new position to the stored shape offset.
    if (!sameShape) {
        queryChanged(c.desc.isTrigger); // turned or scaled: the box changed, moved or not
        const Obb shape = Obb::shapeOf(pose.rotation, pose.scale, c.desc.center, c.desc.size);
        c.box.axes = shape.axes;
        c.box.halfExtents = shape.halfExtents;
        c.shapeOffset = shape.center;
        c.boundsExtent = c.box.boundsExtent();
        // The half diagonal reaches the corners, so a sphere of this radius about the box's centre
        // encloses the box at any rotation. Half extents of (1, 2, 2) give 3.
        c.boundingRadius = glm::length(c.box.halfExtents);
        c.boxAxes = WorldAxes::of(c.box);
        c.shapeRotation = pose.rotation;
        c.shapeScale = pose.scale;
        c.shapeValid = true;
    }
    const glm::vec3 oldCenter = c.box.center;
    c.box.center = pose.position + c.shapeOffset;
    c.bounds = {c.box.center - c.boundsExtent, c.box.center + c.boundsExtent};
    markBroadPhaseStale(index);
    const bool moved = c.box.center != oldCenter;
    if (!sameShape) {
        syncQueryProxy(c, moved);
    } else if (moved) {
        markQueryListStale(c.queryList); // its copy there has the old centre
    }
}

void PhysicsWorld::markBroadPhaseStale(std::uint32_t colliderIndex) {
    ColliderSlot& c = colliders_[colliderIndex];
    // The flag lets an index into the list once however often the collider changes between steps,
    // so the list does not outgrow the number of slots it is reserved for.
    if (!c.broadPhaseStale) {
        c.broadPhaseStale = true;
        broadPhaseStale_.push_back(colliderIndex);
    }
}

void PhysicsWorld::syncQueryProxy(const ColliderSlot& c, bool centerMoved) {
    QueryProxy& q = queryProxies_[static_cast<size_t>(&c - colliders_.data())];
    const float radius = c.boundingRadius;
    // Zero stands for a collider that no query may find: it matches no layer mask and belongs to
    // no list. Dead and disabled colliders are thus handled by one test.
    const std::uint32_t layerBit = c.alive && c.desc.enabled ? LayerMatrix::maskOf(c.desc.layer) : 0;
    if (centerMoved || q.radius != radius || q.layerBit != layerBit) {
        markQueryListStale(q.list); // the list's copy is stale
    }
    const bool wasTrigger = q.isTrigger;
    q.radius = radius;
    q.layerBit = layerBit;
    q.isTrigger = c.desc.isTrigger;
    // A new radius class, trigger flag or enabled state can call for another list. The move is
    // queued rather than made, so several changes before the next query cost one move, or none if
    // the collider ends where it began.
    if (queryListOf(q) != q.list) {
        if (!c.queryMembersQueued) {
            c.queryMembersQueued = true;
            queryMembersQueue_.push_back(static_cast<std::uint32_t>(&c - colliders_.data()));
        }
        queryChanged(wasTrigger);
        queryChanged(q.isTrigger);
    }
}

// Turns a pose handed over earlier into an offset in the body's space. It uses the body pose noted
// at that time because callers have already moved the body. A collider placed at (12, 0, 0) while
// its unrotated body was at (10, 0, 0) gets the offset (2, 0, 0). The conjugate serves as inverse
// since the rotation has unit length.
void PhysicsWorld::resolvePlacement(ColliderSlot& c) {
    if (!c.placementPending) {
        return;
    }
    c.placementPending = false;
    const glm::quat inverse = glm::conjugate(c.placedBodyRotation);
    c.bodyLocalPosition = inverse * (c.desc.pose.position - c.placedBodyPosition);
    c.bodyLocalRotation = inverse * c.desc.pose.rotation;
}

// The collider must not be on a body yet, or that body's list would keep a link to it. It joins at
// the end of the list, and its offset is taken from where both stand now, so attaching does not
// move it.
void PhysicsWorld::attach(std::uint32_t colliderIndex, std::int32_t bodyIndex) {
    ColliderSlot& c = colliders_[colliderIndex];
    BodySlot& b = bodies_[static_cast<size_t>(bodyIndex)];
    c.body = bodyIndex;
    c.desc.body = {static_cast<std::uint32_t>(bodyIndex), b.generation};
    pairFilters_[colliderIndex].body = bodyIndex;
    markBroadPhaseStale(colliderIndex); // its broad phase group
    const glm::quat inverse = glm::conjugate(b.state.rotation);
    c.bodyLocalPosition = inverse * (c.desc.pose.position - b.state.position);
    c.bodyLocalRotation = inverse * c.desc.pose.rotation;
    c.placementPending = false;
    c.prevOnBody = b.lastCollider;
    c.nextOnBody = kNoCollider;
    if (b.lastCollider == kNoCollider) {
        b.firstCollider = colliderIndex;
    } else {
        colliders_[b.lastCollider].nextOnBody = colliderIndex;
    }
    b.lastCollider = colliderIndex;
    ++b.poseRevision;
}

void PhysicsWorld::detach(std::uint32_t colliderIndex) {
    ColliderSlot& c = colliders_[colliderIndex];
    if (c.body == kNoBody) {
        return;
    }
    // Each side either has a neighbour to relink or is an end of the list, in which case the
    // body's own first or last index is updated. The collider keeps its world pose.
    BodySlot& b = bodies_[static_cast<size_t>(c.body)];
    (c.prevOnBody == kNoCollider ? b.firstCollider : colliders_[c.prevOnBody].nextOnBody) = c.nextOnBody;
    (c.nextOnBody == kNoCollider ? b.lastCollider : colliders_[c.nextOnBody].prevOnBody) = c.prevOnBody;
    c.prevOnBody = kNoCollider;
    c.nextOnBody = kNoCollider;
    c.placementPending = false;
    ++b.poseRevision;
    c.body = kNoBody;
    c.desc.body = {};
    pairFilters_[colliderIndex].body = kNoBody;
    markBroadPhaseStale(colliderIndex);
}

void PhysicsWorld::followBody(BodySlot& body) {
    ++body.poseRevision;
    for (std::uint32_t index = body.firstCollider; index != kNoCollider;
         index = colliders_[index].nextOnBody) {
        ColliderSlot& c = colliders_[index];
        // Comes first, since the two lines below overwrite the world pose from which a pending
        // offset would be derived.
        resolvePlacement(c);
        c.desc.pose.position = body.state.position + body.state.rotation * c.bodyLocalPosition;
        c.desc.pose.rotation = glm::normalize(body.state.rotation * c.bodyLocalRotation);
        refreshBox(c);
    }
}

// Push-out shifts a body without turning it, so boxes and bounds can be translated directly and
// the stored offsets stay valid. The broad phase learns of the move in the next step; pairs that
// this push newly brings together are found then.
void PhysicsWorld::moveBody(BodySlot& body, const glm::vec3& delta) {
    body.state.position += delta;
    ++body.poseRevision;
    for (std::uint32_t index = body.firstCollider; index != kNoCollider;
         index = colliders_[index].nextOnBody) {
        ColliderSlot& c = colliders_[index];
        resolvePlacement(c); // from the pose it was given, before this move
        c.desc.pose.position += delta;
        c.box.center += delta;
        c.bounds.min += delta;
        c.bounds.max += delta;
        markQueryListStale(c.queryList);
        markBroadPhaseStale(index);
    }
}

// With 10 slots of which 3 are free, 5 extra bodies need 10 + 5 - 3 = 12 slots, while 2 extra need
// none beyond the 10. Taking the larger of the request and the free count keeps the unsigned
// subtraction from wrapping below zero.
void PhysicsWorld::reserve(size_t extraBodies, size_t extraColliders) {
    // New ones take the free slots first, then new slots.
    const size_t bodySlots = bodies_.size() + std::max(extraBodies, freeBodies_.size()) - freeBodies_.size();
    if (bodySlots > bodyCapacity_) {
        growBodies(bodySlots);
    }
    const size_t colliderSlots =
        colliders_.size() + std::max(extraColliders, freeColliders_.size()) - freeColliders_.size();
    if (colliderSlots > colliderCapacity_) {
        growColliders(colliderSlots);
    }
}

// The free list gets the same room as the slots, because all of them may be free at once.
void PhysicsWorld::growBodies(size_t capacity) {
    bodies_.reserve(capacity);
    freeBodies_.reserve(capacity);
    bodyCapacity_ = capacity;
}

void PhysicsWorld::growColliders(size_t capacity) {
    queryChanged(false); // the boxes move in memory
    queryChanged(true);
    colliders_.reserve(capacity);
    freeColliders_.reserve(capacity);
    queryProxies_.reserve(capacity);
    queryMembersQueue_.reserve(capacity);
    pairFilters_.reserve(capacity);
    for (QueryList& list : queryLists_) {
        list.entries.reserve(capacity); // any list may come to hold every collider
    }
    broadPhase_.reserve(capacity);
    broadPhaseStale_.reserve(capacity);
    pairRunEnd_.reserve(capacity + 1);
    const size_t pairs = kPairsPerCollider * capacity;
    // The three pair buffers get equal room because they trade places by swapping during a step.
    // The room is an estimate per collider; with more pairs the vectors grow by themselves.
    for (std::vector<Pair>* buffer : {&previous_, &current_, &sortedPairs_}) {
        buffer->reserve(pairs);
    }
    pairOrder_.reserve(pairs);
    eventCapacity_ = kEventsPerPair * pairs;
    events_.reserve(eventCapacity_);
    colliderCapacity_ = capacity;
}

// --- step --------------------------------------------------------------------------------

void PhysicsWorld::step() {
    integrate(settings_.fixedStep);
    syncBroadPhase();
    current_.clear();
    // Groups of two static kinds, or of layers kept apart, are not even swept: their pairs
    // would all be turned away.
    broadPhase_.findPairs(
        [this](std::uint8_t g, std::uint8_t h) {
            return ((g | h) & kMovingGroup) != 0 && layers_.collides(g >> 1, h >> 1);
        },
        [this](std::uint32_t i, std::uint32_t j) { evaluatePair(i, j); });
    sortCurrentPairs();
    resolvePenetrations();
    emitEvents();
    std::swap(previous_, current_);
}

void PhysicsWorld::sortCurrentPairs() {
    // By key, that is by the lower collider index a, then by b (the keys are distinct). A
    // counting sort on a, then an insertion sort by b that moves pairs only within their run
    // of equal a (a collider is in few pairs), and the pairs gathered in that order.
    const size_t n = current_.size();
    if (n < 2) {
        return;
    }
    pairRunEnd_.assign(colliders_.size() + 1, 0);
    for (const Pair& p : current_) {
        ++pairRunEnd_[p.a + 1];
    }
    // Running sums turn the counts into the start of each run. For pairs (2,5), (0,7), (2,3) the
    // entries for a = 0 and a = 2 become 0 and 1. Placing the pairs gives (0,7), (2,5), (2,3), and
    // the insertion sort below swaps the last two.
    for (size_t a = 1; a < pairRunEnd_.size(); ++a) {
        pairRunEnd_[a] += pairRunEnd_[a - 1];
    }
    pairOrder_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        pairOrder_[pairRunEnd_[current_[i].a]++] = i;
    }
    for (size_t i = 1; i < n; ++i) {
        const std::uint32_t moving = pairOrder_[i];
        const std::uint64_t key = current_[moving].key;
        size_t j = i;
        while (j > 0 && current_[pairOrder_[j - 1]].key > key) {
            pairOrder_[j] = pairOrder_[j - 1];
            --j;
        }
        pairOrder_[j] = moving;
    }
    sortedPairs_.clear();
    for (const std::uint32_t i : pairOrder_) {
        sortedPairs_.push_back(current_[i]);
    }
    std::swap(current_, sortedPairs_);
}

void PhysicsWorld::integrate(float dt) {
    for (BodySlot& b : bodies_) {
        if (!b.alive) {
            continue;
        }
        if (b.state.isKinematic) {
            b.force = glm::vec3(0.0f);
            continue;
        }
        BodyDesc& s = b.state;
        // A body at rest with nothing acting on it stays as it is: with every input +0, every
        // product and sum below is +0 again (the step and the drag factor are finite and
        // positive). Most bodies of a race are moved by their owners, not by the world.
        constexpr glm::vec3 kZero(0.0f);
        // Compared bit by bit so that -0 takes the full path: the arithmetic could turn it into
        // +0, and skipping would then give a different result.
        if (sameBits(s.velocity, kZero) && sameBits(s.angularVelocity, kZero) && sameBits(b.force, kZero) &&
            (!s.useGravity || sameBits(settings_.gravity, kZero))) {
            continue;
        }
        const glm::vec3 freePosition = freePositionAxes(s.constraints);
        const glm::vec3 freeRotation = freeRotationAxes(s.constraints);
        glm::vec3 acceleration = b.force * b.inverseMass;
        if (s.useGravity) {
            acceleration += settings_.gravity;
        }
        // Velocity is updated first and the position then uses the new value. Falling from rest
        // for 0.02 s at -9.81 gives a velocity of -0.1962 and a drop of about 0.0039. Multiplying
        // by the free axes last removes gravity and force along frozen ones too.
        s.velocity = (s.velocity + acceleration * dt) * (1.0f / (1.0f + s.drag * dt)) * freePosition;
        s.angularVelocity = s.angularVelocity * (1.0f / (1.0f + s.angularDrag * dt)) * freeRotation;
        b.force = glm::vec3(0.0f);

        const bool moves = s.velocity != glm::vec3(0.0f);
        const float spin = glm::length(s.angularVelocity);
        if (moves) {
            s.position += s.velocity * dt;
        }
        if (spin > 0.0f) {
            // The new turn stands on the left because the angular velocity is in world axes. The
            // axis is the velocity divided by its length, which is why a zero spin is left out.
            // Normalising keeps rounding errors from building up over many steps.
            s.rotation = glm::normalize(glm::angleAxis(spin * dt, s.angularVelocity / spin) * s.rotation);
        }
        if (moves || spin > 0.0f) {
            followBody(b);
        }
    }
}

void PhysicsWorld::syncBroadPhase() {
    // Only colliders whose bounds or enabled state changed: the others' boxes are current.
    const float margin = settings_.contactOffset;
    for (std::uint32_t i : broadPhaseStale_) {
        ColliderSlot& c = colliders_[i];
        c.broadPhaseStale = false;
        if (c.alive && c.desc.enabled) {
            const PairFilter f = pairFilters_[i];
            // The low bit says whether the collider has a body and the rest is the layer: layer 5
            // gives 10 when static and 11 on a body. The filter in step recovers the layer by
            // shifting right once.
            const auto group =
                static_cast<std::uint8_t>(f.layer << 1 | (f.body == kNoBody ? 0 : kMovingGroup));
            // The bounds are enlarged by the contact offset, so solid colliders that do not quite
            // touch but still count as in contact reach the exact test.
            broadPhase_.set(i, c.bounds.inflated(margin), group);
        } else if (broadPhase_.contains(i)) {
            broadPhase_.erase(i);
        }
    }
    broadPhaseStale_.clear();
}

glm::vec3 PhysicsWorld::bodyVelocity(std::int32_t bodyIndex) const {
    return bodyIndex == kNoBody ? glm::vec3(0.0f) : bodies_[static_cast<size_t>(bodyIndex)].state.velocity;
}

void PhysicsWorld::evaluatePair(std::uint32_t i, std::uint32_t j) {
    const std::uint32_t a = std::min(i, j);
    const std::uint32_t b = std::max(i, j);
    // Two static colliders (both without a body) or two of one body; then layers kept apart.
    const PairFilter fa = pairFilters_[a];
    const PairFilter fb = pairFilters_[b];
    // One comparison covers two cases, since static colliders all carry kNoBody: two static ones
    // are equal, and so are two colliders of the same body.
    if (fa.body == fb.body || !layers_.collides(fa.layer, fb.layer)) {
        return;
    }
    const ColliderSlot& ca = colliders_[a];
    const ColliderSlot& cb = colliders_[b];
    const bool trigger = ca.desc.isTrigger || cb.desc.isTrigger;
    // Triggers must really overlap, while solid boxes may be apart by up to the contact offset.
    // Without that allowance a pair just pushed apart would exit and enter again.
    const ObbContact contact =
        testObbObb(ca.box, ca.boxAxes, cb.box, cb.boxAxes, trigger ? 0.0f : settings_.contactOffset);
    if (!contact.overlapping) {
        return;
    }
    Pair pair;
    pair.key = pairKey(a, b);
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
    const std::uint8_t quiet = trigger ? kQuietTriggerStays : kQuietCollisionStays;
    // Bit 1 silences stays for collider a and bit 2 for collider b; emit reads the two separately.
    pair.quietStays =
        static_cast<std::uint8_t>(((ca.quietStays & quiet) ? 1 : 0) | ((cb.quietStays & quiet) ? 2 : 0));
    // Trigger callbacks name only the other collider, so their pairs skip the point.
    pair.point = trigger ? glm::vec3(0.0f) : contactPoint(ca.box, cb.box, contact);
    pair.normal = contact.normal;
    pair.relativeVelocity = bodyVelocity(ca.body) - bodyVelocity(cb.body);
    pair.depth = contact.depth;
    current_.push_back(pair);
}

void PhysicsWorld::resolvePenetrations() {
    // How readily a body gives way along `direction`: its inverse mass, or 0 when it is
    // static, kinematic or frozen on every axis that has a share of the direction.
    auto mobility = [this](std::int32_t index, const glm::vec3& direction) {
        if (index == kNoBody) {
            return 0.0f;
        }
        const BodySlot& body = bodies_[static_cast<size_t>(index)];
        if (body.state.isKinematic) {
            return 0.0f;
        }
        const glm::vec3 free = direction * freePositionAxes(body.state.constraints);
        return glm::dot(free, free) > 1e-8f ? body.inverseMass : 0.0f;
    };
    auto push = [this](std::int32_t index, const glm::vec3& normal, float distance) {
        BodySlot& body = bodies_[static_cast<size_t>(index)];
        const glm::vec3 free = freePositionAxes(body.state.constraints);
        moveBody(body, normal * distance * free);
        // Drop the velocity heading into the contact, along the normal as the free axes see it.
        glm::vec3 along = normal * free;
        // The division is valid because push is called for bodies with a mobility above zero, and
        // mobility demands a noticeable share of the normal along the free axes.
        along /= glm::length(along);
        const float approach = glm::dot(body.state.velocity, along);
        // Removing the approach leaves the sliding part and adds no bounce: a velocity of (3, -2,
        // 0) against the normal (0, 1, 0) becomes (3, 0, 0). A body already moving away keeps its
        // velocity.
        if (approach < 0.0f) {
            body.state.velocity = (body.state.velocity - approach * along) * free;
        }
    };

    for (const Pair& pair : current_) {
        if (pair.trigger) {
            continue;
        }
        const ColliderSlot& ca = colliders_[pair.a];
        const ColliderSlot& cb = colliders_[pair.b];
        // Uses the normal found earlier to skip pairs that cannot yield, before paying for another
        // box test.
        if (mobility(ca.body, pair.normal) == 0.0f && mobility(cb.body, pair.normal) == 0.0f) {
            continue;
        }
        // Earlier pushes of this step may have moved either box.
        const ObbContact contact = testObbObb(ca.box, ca.boxAxes, cb.box, cb.boxAxes, 0.0f);
        if (!contact.overlapping || contact.depth <= 0.0f) {
            continue;
        }
        // The repeated test may give a different normal from the stored one, and frozen axes make
        // mobility depend on direction, so both are asked for again.
        const float wa = mobility(ca.body, contact.normal);
        const float wb = mobility(cb.body, contact.normal);
        if (wa + wb <= 0.0f) {
            continue;
        }
        if (wa > 0.0f) {
            // The overlap is shared in proportion to inverse mass. Masses 1 and 3 with a depth of
            // 0.4 give weights 1 and 1/3, so the lighter body moves 0.3 and the heavier 0.1.
            // Against a static collider the other weight is 0 and the body takes the whole depth.
            push(ca.body, contact.normal, contact.depth * wa / (wa + wb));
        }
        if (wb > 0.0f) {
            push(cb.body, -contact.normal, contact.depth * wb / (wa + wb));
        }
    }
}

// The phase is 0 for enter, 1 for stay and 2 for exit, and indexes the two tables below. Ids are
// built from the slots' current generations, so both colliders must still occupy their slots when
// this is called.
void PhysicsWorld::emit(const Pair& pair, bool trigger, int phase) {
    static constexpr PhysicsEventKind kCollision[] = {
        PhysicsEventKind::CollisionEnter, PhysicsEventKind::CollisionStay, PhysicsEventKind::CollisionExit};
    static constexpr PhysicsEventKind kTrigger[] = {
        PhysicsEventKind::TriggerEnter, PhysicsEventKind::TriggerStay, PhysicsEventKind::TriggerExit};
    // A stay goes only to the sides that take them.
    const std::uint8_t quiet = phase == 1 ? pair.quietStays : 0;
    if (quiet == 3) {
        return;
    }
    const ColliderSlot& ca = colliders_[pair.a];
    const ColliderSlot& cb = colliders_[pair.b];
    PhysicsEvent event;
    event.kind = trigger ? kTrigger[phase] : kCollision[phase];
    event.point = pair.point;
    event.depth = pair.depth;

    event.self = {pair.a, ca.generation};
    event.other = {pair.b, cb.generation};
    event.selfUserData = ca.desc.userData;
    event.otherUserData = cb.desc.userData;
    event.selfBody = ca.desc.body;
    event.otherBody = cb.desc.body;
    event.normal = pair.normal;
    event.relativeVelocity = pair.relativeVelocity;
    if (!(quiet & 1)) {
        events_.push_back(event);
    }
    if (quiet & 2) {
        return;
    }

    // The second event is the first seen from the other side: identities trade places, while
    // normal and relative velocity change sign because both are defined from the point of view of
    // self.
    std::swap(event.self, event.other);
    std::swap(event.selfUserData, event.otherUserData);
    std::swap(event.selfBody, event.otherBody);
    event.normal = -pair.normal;
    event.relativeVelocity = -pair.relativeVelocity;
    events_.push_back(event);
}

void PhysicsWorld::emitEvents() {
    // Both lists are sorted by key: a merge tells new, continuing and ended pairs apart.
    size_t p = 0;
    size_t c = 0;
    while (p < previous_.size() || c < current_.size()) {
        // Suppose the last step had pairs A and B and this one has B and C, in key order. A is
        // smaller than B and exits, B is in both lists and stays, and C is left over and enters.
        // Exits use the old pair, since no newer values exist.
        if (c == current_.size() || (p < previous_.size() && previous_[p].key < current_[c].key)) {
            emit(previous_[p], previous_[p].trigger, 2);
            ++p;
        } else if (p == previous_.size() || current_[c].key < previous_[p].key) {
            emit(current_[c], current_[c].trigger, 0);
            ++c;
        } else {
            if (previous_[p].trigger == current_[c].trigger) {
                emit(current_[c], current_[c].trigger, 1);
            } else {
                // The pair is still touching but one collider became a trigger or ceased to be
                // one, so the old kind gets its exit and the new kind its enter, keeping both
                // sequences complete.
                emit(previous_[p], previous_[p].trigger, 2);
                emit(current_[c], current_[c].trigger, 0);
            }
            ++p;
            ++c;
        }
    }
}

// --- queries -----------------------------------------------------------------------------

bool PhysicsWorld::passesQueryFilter(const QueryProxy& q, std::uint32_t layerMask, QueryTriggers triggers) {
    return (layerMask & q.layerBit) != 0 && (!q.isTrigger || triggers == QueryTriggers::Collide);
}

std::uint8_t PhysicsWorld::queryListOf(const QueryProxy& q) {
    if (q.layerBit == 0) {
        return kNoQueryList;
    }
    const size_t size = q.radius <= kCarSizedRadius ? 0 : q.radius <= kLargeRadius ? 1 : 2;
    // Solid lists come first and trigger lists follow, one for each size class. A query that
    // ignores triggers can therefore stop after the first kSizeClasses lists.
    return static_cast<std::uint8_t>((q.isTrigger ? kSizeClasses : 0) + size);
}

void PhysicsWorld::refreshQueryLists(QueryTriggers triggers) const {
    // Membership is settled first, because moving a collider marks the lists concerned as stale
    // and adds to the appended counts that the sorting below reads. These lists are mutable
    // caches, so even a const query may write here.
    if (!queryMembersQueue_.empty()) {
        rebuildQueryMembers();
    }
    constexpr std::uint32_t kSolidLists = (1u << kSizeClasses) - 1;
    // Trigger lists that this query does not look at stay marked and are sorted when a query first
    // asks for them.
    const std::uint32_t looked =
        triggers == QueryTriggers::Collide ? kSolidLists | kSolidLists << kSizeClasses : kSolidLists;
    std::uint32_t stale = queryListsStale_ & looked;
    if (stale == 0) {
        return;
    }
    queryListsStale_ &= ~stale;
    for (size_t l = 0; stale != 0; ++l, stale >>= 1) {
        if (stale & 1u) {
            resortQueryList(queryLists_[l], queryAppended_[l]);
            queryAppended_[l] = 0;
        }
    }
}

void PhysicsWorld::rebuildQueryMembers() const {
    // Only the queued colliders can be in the wrong list: each leaves the list it is in (the
    // others keep their order) and joins the one it belongs in at the end, to be sorted in.
    for (const std::uint32_t i : queryMembersQueue_) {
        const ColliderSlot& c = colliders_[i];
        c.queryMembersQueued = false;
        QueryProxy& q = queryProxies_[i];
        const std::uint8_t list = queryListOf(q);
        if (list == q.list) {
            continue; // changed and changed back
        }
        if (q.list != kNoQueryList) {
            std::vector<OrderedProxy>& entries = queryLists_[q.list].entries;
            const auto at = std::find_if(entries.begin(), entries.end(),
                                         [i](const OrderedProxy& p) { return p.index == i; });
            if (at != entries.end()) {
                entries.erase(at);
            }
            queryListsStale_ |= 1u << q.list; // its reach may have shrunk (answers are as before)
            q.list = kNoQueryList;
            c.queryList = kNoQueryList;
        }
        if (list != kNoQueryList) {
            q.list = list;
            c.queryList = list;
            // The key of 0 is a placeholder; the stale mark set below makes resortQueryList fill
            // in the key and centre before the list is searched.
            queryLists_[list].entries.push_back({0.0f, i, q});
            ++queryAppended_[list];
            queryListsStale_ |= 1u << list;
        }
    }
    queryMembersQueue_.clear();
}

void PhysicsWorld::resortQueryList(QueryList& list, size_t appended) const {
    std::vector<OrderedProxy>& entries = list.entries;
    glm::vec3 lo(std::numeric_limits<float>::infinity());
    glm::vec3 hi(-std::numeric_limits<float>::infinity());
    float reach = 0.0f;
    for (OrderedProxy& p : entries) {
        // The list keeps its own copy of what the first tests need, so a query can reject most
        // candidates without touching the collider slots. Centres come from the boxes, where moves
        // are written.
        p.proxy = queryProxies_[p.index];
        p.proxy.center = colliders_[p.index].box.center;
        lo = glm::min(lo, p.proxy.center);
        hi = glm::max(hi, p.proxy.center);
        reach = std::max(reach, p.proxy.radius);
    }
    list.reach = reach;
    if (entries.empty()) {
        return;
    }
    // The axis changes only for a clearly wider one: a new axis means sorting from scratch.
    const glm::vec3 spread = hi - lo;
    const int widest = spread.x > spread.z ? (spread.x > spread.y ? 0 : 1) : (spread.z >= spread.y ? 2 : 1);
    bool fromScratch = appended > kFewAppended;
    // With a spread of 100 on the present axis, another must exceed 200 to take over. That margin
    // keeps two similar axes from alternating and forcing a full sort each time. A negative axis
    // means that none has been chosen yet.
    if (list.axis < 0 || (widest != list.axis && spread[widest] > kAxisSwitchRatio * spread[list.axis])) {
        list.axis = widest;
        fromScratch = true;
    }
    for (OrderedProxy& p : entries) {
        p.key = p.proxy.center[list.axis];
    }
    auto before = [](const OrderedProxy& a, const OrderedProxy& b) {
        // Equal keys are ordered by index, so a list with the same contents ends up in the same
        // order whichever sort was used.
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    };
    if (fromScratch) {
        std::sort(entries.begin(), entries.end(), before);
        return;
    }
    // Insertion sort: moves between two queries reorder only a few neighbours.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (!before(entries[i], entries[i - 1])) {
            continue;
        }
        const OrderedProxy moving = entries[i];
        size_t j = i;
        while (j > 0 && before(moving, entries[j - 1])) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = moving;
    }
}

// Visits the colliders whose centres lie near the query along one axis. The span callback gives
// the query's interval on that axis, widened here by the list's largest radius because entries are
// sorted by centre, not by edge: 10 to 12 with a reach of 3 covers keys 7 to 15. The visitor makes
// the exact test, and returning false ends the walk through all lists.
template <class Span, class F>
void PhysicsWorld::forEachQueryCandidate(QueryTriggers triggers, Span&& span, F&& visit) const {
    refreshQueryLists(triggers);
    const size_t lists = triggers == QueryTriggers::Collide ? queryLists_.size() : kSizeClasses;
    for (size_t l = 0; l < lists; ++l) {
        const QueryList& list = queryLists_[l];
        // An empty list may not have an axis yet, so the span callback must not be asked about it.
        if (list.entries.empty()) {
            continue;
        }
        float lo = 0.0f;
        float hi = 0.0f;
        span(list.axis, lo, hi);
        const float from = lo - list.reach;
        const float to = hi + list.reach;
        auto it = std::lower_bound(list.entries.begin(), list.entries.end(), from,
                                   [](const OrderedProxy& p, float key) { return p.key < key; });
        for (; it != list.entries.end() && it->key <= to; ++it) {
            if (!visit(it->index, it->proxy)) {
                return;
            }
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) const {
    // Refuses negative and NaN distances; zero and infinity are both accepted.
    if (!(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    // Most rays go along unit directions, which need no division (sqrt(1) is 1 exactly).
    const float lengthSquared = glm::dot(direction, direction);
    const float length = lengthSquared == 1.0f ? 1.0f : std::sqrt(lengthSquared);
    if (!(length > 1e-12f) || !std::isfinite(length)) {
        Log::warning("PhysicsWorld::raycast: the direction has no length; nothing hit");
        return std::nullopt;
    }
    const glm::vec3 dir = lengthSquared == 1.0f ? direction : direction / length;
    auto span = [&](int axis, float& lo, float& hi) {
        lo = origin[axis];
        hi = origin[axis];
        // An endless ray is handled apart, since a direction component of 0 times infinity would
        // give NaN. A finite one covers start to end: from 5 with direction -1 and distance 10 the
        // interval is -5 to 5.
        if (std::isfinite(maxDistance)) {
            const float end = origin[axis] + dir[axis] * maxDistance;
            lo = std::min(lo, end);
            hi = std::max(hi, end);
        } else if (dir[axis] > 0.0f) {
            hi = std::numeric_limits<float>::infinity();
        } else if (dir[axis] < 0.0f) {
            lo = -std::numeric_limits<float>::infinity();
        }
    };

    constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::uint32_t bestIndex = kNone;
    RayObbHit bestHit;
    // Each accepted hit shortens the ray for the candidates that follow, so boxes beyond the
    // nearest hit so far drop out at the cheap sphere test.
    float bestDistance = maxDistance;
    forEachQueryCandidate(triggers, span, [&](std::uint32_t i, const QueryProxy& q) {
        if (!passesQueryFilter(q, layerMask, triggers)) {
            return true;
        }
        // Bounding sphere against the segment first; most boxes are far from a short ray.
        const glm::vec3 toCenter = q.center - origin;
        // Finds the point of the segment nearest to the sphere's centre. Clamping to 0 and the
        // best distance makes the ends count, so a box behind the origin or past the best hit is
        // judged by its distance to that end.
        const float along = std::min(std::max(glm::dot(toCenter, dir), 0.0f), bestDistance);
        const glm::vec3 off = toCenter - dir * along;
        if (glm::dot(off, off) > q.radius * q.radius) {
            return true;
        }
        const auto hit = intersectRayObb(origin, dir, bestDistance, colliders_[i].box);
        // Equal distances go to the lower index, so the answer does not depend on the order.
        if (hit && (bestIndex == kNone || hit->distance < bestDistance || i < bestIndex)) {
            bestIndex = i;
            bestHit = *hit;
            bestDistance = hit->distance;
        }
        return true;
    });
    if (bestIndex == kNone) {
        return std::nullopt;
    }
    const ColliderSlot& c = colliders_[bestIndex];
    return RaycastHit{
        {bestIndex, c.generation}, c.desc.userData, bestHit.distance, bestHit.point, bestHit.normal};
}

size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                   std::span<ColliderId> out, QueryTriggers triggers) const {
    size_t found = 0;
    if (!(radius >= 0.0f)) {
        return found;
    }
    auto span = [&](int axis, float& lo, float& hi) {
        lo = center[axis] - radius;
        hi = center[axis] + radius;
    };
    forEachQueryCandidate(triggers, span, [&](std::uint32_t i, const QueryProxy& q) {
        // Tests run from cheap to costly: filter, then bounding spheres, then the exact sphere and
        // box test.
        if (passesQueryFilter(q, layerMask, triggers) &&
            glm::length(q.center - center) <= radius + q.radius &&
            sphereOverlapsObb(center, radius, colliders_[i].box, colliders_[i].boxAxes)) {
            // Counting goes on when the output is full, so the caller can tell that it was too
            // small: with room for 4 and 6 touching, 4 are written and 6 is returned. Which ones
            // get written follows the order of the lists, not the distance.
            if (found < out.size()) {
                out[found] = {i, colliders_[i].generation};
            }
            ++found;
        }
        return true;
    });
    return found;
}

size_t PhysicsWorld::overlapBounds(const Aabb& bounds, std::uint32_t layerMask, std::span<ColliderId> out,
                                   QueryTriggers triggers) const {
    size_t found = 0;
    auto span = [&](int axis, float& lo, float& hi) {
        lo = bounds.min[axis];
        hi = bounds.max[axis];
    };
    forEachQueryCandidate(triggers, span, [&](std::uint32_t i, const QueryProxy& q) {
        if (!passesQueryFilter(q, layerMask, triggers)) {
            return true;
        }
        // The bounding sphere first (in the list's copy), then the collider's own bounds.
        const glm::vec3 gap =
            glm::max(glm::max(bounds.min - q.center, q.center - bounds.max), glm::vec3(0.0f));
        // The gap is the vector from the bounds to the sphere's centre, zero on axes where the
        // centre lies within. Bounds 0 to 2 and a centre at 5 leave 3, so a radius of 2 is
        // rejected by 9 > 4. The answer rests on the collider's axis-aligned bounds, so a turned
        // box can count although the box itself does not reach the region.
        if (glm::dot(gap, gap) > q.radius * q.radius || !colliders_[i].bounds.overlaps(bounds)) {
            return true;
        }
        if (found < out.size()) {
            out[found] = {i, colliders_[i].generation};
        }
        ++found;
        return true;
    });
    return found;
}

bool PhysicsWorld::checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                               QueryTriggers triggers) const {
    bool any = false;
    if (!(radius >= 0.0f)) {
        return any;
    }
    auto span = [&](int axis, float& lo, float& hi) {
        lo = center[axis] - radius;
        hi = center[axis] + radius;
    };
    forEachQueryCandidate(triggers, span, [&](std::uint32_t i, const QueryProxy& q) {
        any = passesQueryFilter(q, layerMask, triggers) &&
              glm::length(q.center - center) <= radius + q.radius &&
              sphereOverlapsObb(center, radius, colliders_[i].box, colliders_[i].boxAxes);
        // The first hit ends the walk, so a later candidate cannot overwrite the true result.
        return !any;
    });
    return any;
}

} // namespace engine
