#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

// Generational handles: a removed collider's or body's slot is reused with a new
// generation, so an old handle is recognised as stale. A default handle is null.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNull() const { return generation == 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNull() const { return generation == 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

// How addForce changes a body's velocity. Force: continuous, mass-dependent, applied over
// the next step. Impulse: instant, mass-dependent. VelocityChange: instant, ignores mass.
enum class ForceMode { Force, Impulse, VelocityChange };

// Freezes of a rigid body, on the world axes.
enum class Constraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr Constraints operator|(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr Constraints operator~(Constraints a) {
    return static_cast<Constraints>(~static_cast<std::uint8_t>(a) &
                                    static_cast<std::uint8_t>(Constraints::FreezeAll));
}
constexpr bool hasAny(Constraints set, Constraints flags) {
    return (set & flags) != Constraints::None;
}

// 1 on the axes a body may move along, 0 on its frozen ones.
constexpr glm::vec3 freePositionAxes(Constraints c) {
    return {hasAny(c, Constraints::FreezePositionX) ? 0.0f : 1.0f,
            hasAny(c, Constraints::FreezePositionY) ? 0.0f : 1.0f,
            hasAny(c, Constraints::FreezePositionZ) ? 0.0f : 1.0f};
}
constexpr glm::vec3 freeRotationAxes(Constraints c) {
    return {hasAny(c, Constraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasAny(c, Constraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasAny(c, Constraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// World placement of a collider's object: the lossy scale applies to the box's centre and
// size.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct BodyDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f; // must be positive
    bool useGravity = true;
    // A kinematic body is moved only by its owner (setBodyPose); forces, gravity and
    // push-out leave it alone, but it still produces contacts and trigger events.
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f}; // radians per second, world axes
    Constraints constraints = Constraints::None;
    float drag = 0.0f;         // 1/s; velocity shrinks by 1 / (1 + drag * dt) per step
    float angularDrag = 0.05f; // 1/s; the same for the angular velocity
};

struct ColliderDesc {
    Pose pose;
    glm::vec3 center{0.0f}; // box centre in the object's space
    glm::vec3 size{1.0f};   // box size in the object's space
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0; // 0..31
    // Opaque value handed back in hits and events (the owner's handle or address).
    std::uint64_t userData = 0;
    // The rigid body this collider moves with; null for a static collider.
    BodyId body;
};

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f; // seconds per step
    // Solid colliders closer than this stay in contact, so a body resting on a surface after
    // its push-out keeps a steady stay instead of flickering between enter and exit.
    float contactOffset = 0.01f;
};

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    ColliderId collider;
    std::uint64_t userData = 0;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

enum class PhysicsEventKind {
    CollisionEnter,
    CollisionStay,
    CollisionExit,
    TriggerEnter,
    TriggerStay,
    TriggerExit
};

// One side of a contact or trigger pair; every pair yields one event for each side, the
// lower collider index first.
struct PhysicsEvent {
    PhysicsEventKind kind = PhysicsEventKind::CollisionEnter;
    ColliderId self;
    ColliderId other;
    std::uint64_t selfUserData = 0;
    std::uint64_t otherUserData = 0;
    BodyId selfBody;
    BodyId otherBody;
    // Contact point and the unit normal pointing from `other` towards `self` (the direction
    // that separates self). Exits repeat the values of the last step in contact. Trigger
    // events carry the normal and depth of the overlap but no point (zero).
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f}; // self's body velocity minus other's (zero without a body)
    float depth = 0.0f;               // penetration; zero or negative when merely touching
};

inline bool isTriggerEvent(PhysicsEventKind kind) {
    return kind == PhysicsEventKind::TriggerEnter || kind == PhysicsEventKind::TriggerStay ||
           kind == PhysicsEventKind::TriggerExit;
}

} // namespace engine
