#pragma once

#include "Engine/Physics/Geometry.h"
#include "Engine/Physics/LayerMatrix.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/SweepAndPrune.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Box colliders and rigid bodies on plain data, stepped at a fixed rate.
//
// A step integrates the non-kinematic bodies, finds overlapping pairs (sweep and prune, then
// the separating axis test), pushes bodies out of solid colliders along their free axes and
// reports what began, went on and ended since the previous step as events, which the owner
// reads with events() and clears with clearEvents().
//
// Pair rules:
// - Colliders of the same body never interact; two colliders interact only when the layer
//   matrix lets their layers interact and both are enabled.
// - Two solid colliders give collision events when at least one of them has a rigid body
//   (kinematic or not). They count as in contact while closer than the contact offset.
// - A pair with a trigger gives trigger events when at least one of the two has a rigid body
//   (the trigger's own or the other's, kinematic or not); triggers need an actual overlap
//   (touching counts). Triggers never push.
// - Disabling a collider, moving it to a layer that no longer interacts, or switching it
//   between solid and trigger ends its pairs with exit events at the next step (a switch
//   then enters the pair of the new kind). Removing a collider queues the exit events of its
//   pairs at once, while its id and user data still mean something to the owner.
// - A non-kinematic body overlapping a solid collider is moved along the penetration normal
//   by the penetration depth, projected on its free position axes; nothing moves when all of
//   them are frozen. Two movable bodies share the push in proportion to their inverse
//   masses. A pushed body loses the part of its velocity heading into the contact.
//
// Every change that names a stale or null id logs a warning and does nothing; getters
// answer nullptr quietly.
//
// Allocation: every per-collider and per-body container (slots, query lists, broad phase,
// pair and event buffers for up to kPairsPerCollider pairs per collider) is sized together
// whenever the collider or body slots grow, and reserve() sizes them ahead. A world that has
// once held N colliders and M bodies does not allocate again for as many, and neither step()
// nor the queries allocate unless a step finds more pairs than ever before.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});

    const PhysicsSettings& settings() const { return settings_; }
    void setGravity(const glm::vec3& gravity) { settings_.gravity = gravity; }
    // Seconds per step; must be positive.
    void setFixedStep(float seconds);
    LayerMatrix& layerMatrix() { return layers_; }
    const LayerMatrix& layerMatrix() const { return layers_; }

    // Rigid bodies. body() shows the current state (pose and velocities change as the
    // world steps); it stays valid until the next add or remove.
    BodyId addBody(const BodyDesc& desc);
    // Colliders of a removed body become static colliders where they stand.
    bool removeBody(BodyId id);
    bool isValid(BodyId id) const;
    const BodyDesc* body(BodyId id) const;
    // Teleports the body; its colliders follow.
    bool setBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    // Teleports the body and leaves its colliders where they are, for an owner that sets
    // every one of them with setColliderPose right after (as a sync from a scene does): their
    // places on the body are taken from those poses, so following the body first would be
    // work thrown away.
    bool placeBody(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    // Moves on whenever the body's pose changes (setBodyPose, placeBody, a step's motion or
    // push-out), and with it the poses of its colliders, and when a collider joins or leaves
    // it; setting a collider's own pose does not count. 0 for a stale id. An owner that keeps
    // the world in step with its own copies compares it with the value after its last update
    // to know whether the world moved anything of the body's since.
    std::uint32_t bodyPoseRevision(BodyId id) const;
    bool setMass(BodyId id, float mass);
    bool setUseGravity(BodyId id, bool useGravity);
    bool setKinematic(BodyId id, bool isKinematic);
    bool setVelocity(BodyId id, const glm::vec3& velocity);
    bool setAngularVelocity(BodyId id, const glm::vec3& angularVelocity);
    bool setConstraints(BodyId id, Constraints constraints);
    bool setDrag(BodyId id, float drag);
    bool setAngularDrag(BodyId id, float angularDrag);
    // Ignored (returns true) for kinematic bodies, which only their owner moves.
    bool addForce(BodyId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // Colliders. collider() shows the current description (the pose of a collider on a body
    // follows the body); colliderBox() its world box. Both stay valid until the next add or
    // remove.
    ColliderId addCollider(const ColliderDesc& desc);
    bool removeCollider(ColliderId id);
    bool isValid(ColliderId id) const;
    const ColliderDesc* collider(ColliderId id) const;
    const Obb* colliderBox(ColliderId id) const;
    // World pose of the collider's object. For a collider on a body this also fixes where
    // the collider sits on the body, so set the body's pose first.
    bool setColliderPose(ColliderId id, const Pose& pose);
    bool setCenter(ColliderId id, const glm::vec3& center);
    bool setSize(ColliderId id, const glm::vec3& size);
    bool setTrigger(ColliderId id, bool isTrigger);
    bool setEnabled(ColliderId id, bool enabled);
    bool setLayer(ColliderId id, int layer);
    bool setUserData(ColliderId id, std::uint64_t userData);
    // Attaches the collider to a body (keeping its world pose), or detaches it with a null id.
    bool setBody(ColliderId id, BodyId body);
    // Whether this collider's side of its pairs gets stay events, collision and trigger stays
    // apart: on for every new collider. An owner whose receivers do nothing with them turns
    // them off, and a step then does not queue them.
    // Enter and exit events are not affected.
    bool setStayEvents(ColliderId id, bool collisionStays, bool triggerStays);
    // The kinds of stay a side can do without, as bits (an owner may keep its own record of them).
    static constexpr std::uint8_t kQuietCollisionStays = 1;
    static constexpr std::uint8_t kQuietTriggerStays = 2;

    size_t bodyCount() const { return bodyCount_; }
    size_t colliderCount() const { return colliderCount_; }

    // Pairs per collider that the pair buffers are sized for.
    static constexpr size_t kPairsPerCollider = 2;
    // Makes room for this many bodies and colliders beyond the ones in the world now, so that
    // adding them (a pool of objects joining later) allocates nothing.
    void reserve(size_t extraBodies, size_t extraColliders);
    // How many bodies and colliders the world holds without allocating.
    size_t bodyCapacity() const { return bodyCapacity_; }
    size_t colliderCapacity() const { return colliderCapacity_; }
    // How many events one step with the pair buffers full gives: what a buffer traded with
    // takeEvents() should have room for.
    size_t eventCapacity() const { return eventCapacity_; }

    // One fixed step of settings().fixedStep seconds.
    void step();

    // Events of the steps (and removals) since the last clearEvents(), in order.
    std::span<const PhysicsEvent> events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // Hands the events over in `into` (replacing what it held) and clears them here. The two
    // lists trade their storage, so once both have grown neither allocates again.
    void takeEvents(std::vector<PhysicsEvent>& into) {
        into.clear();
        into.swap(events_);
    }

    // Queries against the current poses (also between steps). `direction` need not be unit
    // length. A ray that starts inside a box does not report that box. Disabled colliders
    // are never reported; triggers only with QueryTriggers::Collide.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ~std::uint32_t{0},
                                      QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Writes the colliders touching the sphere into `out` (as many as fit, in a fixed but
    // unspecified order) and returns how many there are in all, which may exceed out.size().
    size_t overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                         std::span<ColliderId> out, QueryTriggers triggers = QueryTriggers::Ignore) const;
    bool checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = ~std::uint32_t{0},
                     QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Writes the colliders whose box may touch `bounds` into `out`, as overlapSphere does: those
    // whose world bounds and bounding sphere both touch it, so every collider whose box touches
    // it is among them. A quick, conservative gathering for callers that test the boxes
    // themselves (colliderBox).
    size_t overlapBounds(const Aabb& bounds, std::uint32_t layerMask, std::span<ColliderId> out,
                         QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Moves on whenever something a query with `triggers` could report changes: a collider's
    // box (moved, turned, resized), its layer, kind or enabled state, a collider joining or
    // leaving (with QueryTriggers::Ignore, solid colliders only). While it stays the same,
    // every such query gives the same answer and colliderBox() pointers of the colliders it
    // reports stay valid, so a caller may keep what it learnt from the world (an index of its
    // own) until then.
    std::uint64_t queryRevision(QueryTriggers triggers = QueryTriggers::Collide) const {
        return triggers == QueryTriggers::Collide ? queryRevisions_[0] + queryRevisions_[1]
                                                  : queryRevisions_[0];
    }

private:
    static constexpr std::int32_t kNoBody = -1;
    static constexpr std::uint32_t kNoCollider = ~std::uint32_t{0};
    static constexpr std::uint8_t kNoQueryList = 0xff;
    // A collider's broad phase group is its layer times two, plus this when it is on a body.
    static constexpr std::uint8_t kMovingGroup = 1;

    struct BodySlot {
        std::uint32_t generation = 0;
        bool alive = false;
        BodyDesc state;
        float inverseMass = 1.0f;
        glm::vec3 force{0.0f}; // accumulated ForceMode::Force for the next step
        // Its colliders in the order they joined, linked through their slots.
        std::uint32_t firstCollider = kNoCollider;
        std::uint32_t lastCollider = kNoCollider;
        std::uint32_t poseRevision = 0;
        // The last rotation setBodyPose or placeBody was given, and the same normalised.
        bool rotationInValid = false;
        glm::quat rotationIn{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat rotationNormalized{1.0f, 0.0f, 0.0f, 0.0f};
    };

    struct ColliderSlot {
        // What a collider that only moved reads and writes (setColliderPose, refreshBox, the
        // broad phase's update) comes first, on as few cache lines as it fits.
        std::uint32_t generation = 0;
        bool alive = false;
        bool rotationInValid = false;
        bool shapeValid = false;
        // Queued for the broad phase: its bounds or its enabled state changed since the last step.
        bool broadPhaseStale = false;
        // Stay events its side does without (setStayEvents): kQuietCollisionStays, kQuietTriggerStays.
        std::uint8_t quietStays = 0;
        std::int32_t body = kNoBody;
        // setColliderPose notes the body's pose instead of working the placement out: most
        // bodies never move their colliders themselves (their owner sets every pose), so it is
        // worked out from these (placedBodyPosition and placedBodyRotation), with the same
        // result, only when the world moves the body.
        bool placementPending = false;
        // The query list it is in (its proxy's `list`), here so a move marks that list stale
        // without reading the proxy.
        mutable std::uint8_t queryList = kNoQueryList;
        // Waiting in queryMembersQueue_ for its list to be settled.
        mutable bool queryMembersQueued = false;
        // The last rotation setColliderPose was given, and the same normalised.
        glm::quat rotationIn{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat rotationNormalized{1.0f, 0.0f, 0.0f, 0.0f};
        // What the box's shape (its axes and half extents, which stay in `box`) was built
        // from, bit for bit, and what follows from it alone, so that a collider which only
        // moved rebuilds just its centre and bounds.
        glm::quat shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 shapeScale{1.0f};
        glm::vec3 shapeOffset{0.0f}; // from the object to the box's centre
        glm::vec3 boundsExtent{0.0f};
        glm::vec3 placedBodyPosition{0.0f};
        glm::quat placedBodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Aabb bounds;
        Obb box;
        ColliderDesc desc;
        WorldAxes boxAxes; // of box, for testObbObb
        float boundingRadius = 0.0f;
        // Neighbours in its body's list of colliders.
        std::uint32_t prevOnBody = kNoCollider;
        std::uint32_t nextOnBody = kNoCollider;
        // Placement relative to the body, kept so the collider follows the body's moves.
        glm::vec3 bodyLocalPosition{0.0f};
        glm::quat bodyLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // What queries test first, packed so a query's scan over its candidates stays cheap.
    // layerBit is 0 for a removed or disabled collider, so no mask matches it. The centre is
    // kept only in the lists' copies, which take it from the box when they are re-sorted, so
    // that a collider that only moved does not write its proxy.
    struct QueryProxy {
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        std::uint32_t layerBit = 0;
        bool isTrigger = false;
        // The query list it is in now (kNoQueryList: none); the one it belongs in follows
        // from the fields above (queryListOf).
        std::uint8_t list = kNoQueryList;
    };

    // What evaluatePair tests before it reads the slots, by collider index: the pairs the
    // rules turn away (two static colliders, two of one body, layers kept apart) are most of
    // those whose bounds touch (road pieces along each other), and so cost no slot reads.
    // Kept in step with the slots' body and layer.
    struct PairFilter {
        std::int32_t body = kNoBody;
        std::int32_t layer = 0;
    };

    struct Pair {
        std::uint64_t key = 0;
        std::uint32_t a = 0; // lower collider index
        std::uint32_t b = 0;
        bool trigger = false;
        // The sides that go without this pair's stay events: bit 0 a, bit 1 b.
        std::uint8_t quietStays = 0;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};           // from b towards a
        glm::vec3 relativeVelocity{0.0f}; // a's minus b's
        float depth = 0.0f;
    };

    BodySlot* liveBody(BodyId id, const char* operation);
    const BodySlot* liveBody(BodyId id) const;
    ColliderSlot* liveCollider(ColliderId id, const char* operation);
    const ColliderSlot* liveCollider(ColliderId id) const;

    void refreshBox(ColliderSlot& c);
    // centerMoved: the box's centre is not the one its list's copy was last given.
    void syncQueryProxy(const ColliderSlot& c, bool centerMoved);
    void resolvePlacement(ColliderSlot& c);
    const glm::quat& bodyRotationIn(BodySlot& body, const glm::quat& rotation, const char* operation);
    void growBodies(size_t capacity);
    void growColliders(size_t capacity);
    void markBroadPhaseStale(std::uint32_t colliderIndex);
    void attach(std::uint32_t colliderIndex, std::int32_t bodyIndex);
    void detach(std::uint32_t colliderIndex);
    void followBody(BodySlot& body);
    void moveBody(BodySlot& body, const glm::vec3& delta);

    void integrate(float dt);
    void sortCurrentPairs();
    void syncBroadPhase();
    void evaluatePair(std::uint32_t i, std::uint32_t j);
    void resolvePenetrations();
    void emitEvents();
    void emit(const Pair& pair, bool trigger, int phase);
    glm::vec3 bodyVelocity(std::int32_t bodyIndex) const;
    static bool passesQueryFilter(const QueryProxy& q, std::uint32_t layerMask, QueryTriggers triggers);
    static std::uint8_t queryListOf(const QueryProxy& q);
    // Brings the lists a query with `triggers` looks at up to date.
    void refreshQueryLists(QueryTriggers triggers) const;
    // Calls visit(colliderIndex, proxy) for every live collider of the lists the query looks
    // at (triggers only with QueryTriggers::Collide) whose bounding sphere may reach the query;
    // span(axis, lo, hi) gives the query's extent along a list's axis. Stops early when visit
    // returns false.
    template <class Span, class F>
    void forEachQueryCandidate(QueryTriggers triggers, Span&& span, F&& visit) const;

    PhysicsSettings settings_;
    LayerMatrix layers_;
    std::vector<BodySlot> bodies_;
    std::vector<std::uint32_t> freeBodies_;
    std::vector<ColliderSlot> colliders_;
    std::vector<std::uint32_t> freeColliders_;
    mutable std::vector<QueryProxy> queryProxies_; // by collider index
    std::vector<PairFilter> pairFilters_;          // by collider index

    // Query culling: the live colliders in lists by kind (solid or trigger: most queries
    // ignore triggers and never look at theirs) and by size (car-sized, larger, far larger),
    // each sorted by the centres along the axis on which its centres spread widest. A query
    // visits in each list only the colliders within its own span plus the largest radius in
    // that list, so a bus or a road-wide trigger widens the search only among its kind. The
    // lists are brought up to date by the first query after a change: moves re-key and
    // insertion-sort the nearly sorted lists; colliders joining or leaving a list are
    // dropped from it or appended to it first. Each list is refreshed on its own, so the
    // trigger lists wait for a query that looks at triggers.
    static constexpr size_t kSizeClasses = 3;
    struct OrderedProxy {
        float key = 0.0f;
        std::uint32_t index = 0;
        QueryProxy proxy; // a copy, so a query's scan reads on along the list
    };
    struct QueryList {
        std::vector<OrderedProxy> entries; // by key, then index
        int axis = -1;                     // none chosen yet
        float reach = 0.0f;
    };
    mutable std::array<QueryList, 2 * kSizeClasses> queryLists_; // solids by size, then triggers
    // Colliders whose list may no longer be the one they are in (joined, left, switched kind
    // or size class) since the lists were last brought up to date; room for every collider.
    mutable std::vector<std::uint32_t> queryMembersQueue_;
    // Bit l: list l's copies or order are stale.
    mutable std::uint32_t queryListsStale_ = 0;
    // Colliders appended to each list since it was last sorted.
    mutable std::array<size_t, 2 * kSizeClasses> queryAppended_{};
    // Of solid colliders, then of triggers (queryRevision).
    mutable std::array<std::uint64_t, 2> queryRevisions_{};
    void queryChanged(bool trigger) const { ++queryRevisions_[trigger ? 1 : 0]; }
    void markQueryListStale(std::uint8_t list) const {
        if (list != kNoQueryList) {
            // A collider in no list is seen by no query (or joins one at the next query, and
            // its joining moved the revision on already).
            queryChanged(list >= kSizeClasses);
            queryListsStale_ |= 1u << list;
        }
    }
    void rebuildQueryMembers() const;
    void resortQueryList(QueryList& list, size_t appended) const;
    size_t bodyCount_ = 0;
    size_t colliderCount_ = 0;
    size_t bodyCapacity_ = 0;     // slots every per-body container has room for
    size_t colliderCapacity_ = 0; // the same per collider
    size_t eventCapacity_ = 0;
    SweepAndPrune broadPhase_;
    std::vector<std::uint32_t> broadPhaseStale_; // collider indices
    std::vector<Pair> previous_;                 // pairs in touch after the last step, sorted by key
    std::vector<Pair> current_;
    // sortCurrentPairs' scratch.
    std::vector<std::uint32_t> pairRunEnd_;
    std::vector<std::uint32_t> pairOrder_;
    std::vector<Pair> sortedPairs_;
    std::vector<PhysicsEvent> events_;
};

} // namespace engine
