#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <optional>

namespace engine {

// Axis-aligned bounds.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
    Aabb inflated(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
};

// An oriented box in world space: a centre, three unit axes (the columns of `axes`) and the
// half extents along them. Half extents may be zero (a flat or degenerate box).
struct Obb {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.5f};

    // The box of a collider: `localCenter` and `size` are in the object's space, the object
    // is placed at `position` with `rotation` and the lossy `scale` of its transform.
    // Negative sizes or scales count by their magnitude.
    static Obb fromPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                        const glm::vec3& localCenter, const glm::vec3& size);
    // The part of fromPose that does not depend on the position: the axes, the half extents
    // and, as `center`, the offset from the object to the box's centre. fromPose is this box
    // with the position added to its centre.
    static Obb shapeOf(const glm::quat& rotation, const glm::vec3& scale, const glm::vec3& localCenter,
                       const glm::vec3& size);

    // Coordinates of a world point along the box axes, relative to the centre.
    glm::vec3 toLocal(const glm::vec3& p) const { return glm::transpose(axes) * (p - center); }
    // True when p is inside or on the box, grown by `tolerance` on every side.
    bool contains(const glm::vec3& p, float tolerance = 0.0f) const;
    // True when a point given in box coordinates (toLocal) lies strictly inside every face: a
    // ray from there never enters the box, whatever its direction.
    bool holdsLocal(const glm::vec3& local) const {
        return std::abs(local.x) < halfExtents.x && std::abs(local.y) < halfExtents.y &&
               std::abs(local.z) < halfExtents.z;
    }
    glm::vec3 closestPoint(const glm::vec3& p) const;
    std::array<glm::vec3, 8> corners() const;
    Aabb bounds() const;
    // Half the size of bounds(), which is {center - boundsExtent(), center + boundsExtent()}.
    glm::vec3 boundsExtent() const;
    // The point of the box farthest along `direction`; axes nearly perpendicular to it
    // contribute their middle, so a face direction gives the face centre.
    glm::vec3 support(const glm::vec3& direction) const;
};

struct RayObbHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // outward normal of the face the ray enters through
};

// Slab test in box space. `direction` must be unit length. A ray whose origin lies strictly
// inside the box reports nothing (it never enters the box); an origin on the surface heading
// inwards hits at distance 0.
std::optional<RayObbHit> intersectRayObb(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance, const Obb& box);

// Closest-point test; touching counts as overlapping.
bool sphereOverlapsObb(const glm::vec3& center, float radius, const Obb& box);

struct ObbContact {
    bool overlapping = false;
    // Smallest interval overlap over the tested axes. Positive: penetration depth; zero or
    // negative (down to -tolerance): touching or within the tolerance gap. When not
    // overlapping, the gap along the separating axis found (a lower bound of the distance).
    float depth = 0.0f;
    // Unit axis of that overlap, pointing from b towards a: moving a by normal * depth
    // separates the boxes.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// For a box whose axes all lie on world axes (unrotated, or turned by quarter turns: every
// component of its axes exactly 0, 1 or -1) and whose half extents are finite and not
// negative (as Obb::fromPose makes them), the world axis each of its axes lies on and its
// half extent along each world axis.
struct WorldAxes {
    bool aligned = false;
    std::array<int, 3> axis{0, 1, 2};
    std::array<float, 3> extent{}; // by world axis

    static WorldAxes of(const Obb& box);
};

// sphereOverlapsObb with WorldAxes::of(box) known already. A box on world axes takes its
// closest point without turning into and out of the box's frame, with the same arithmetic
// and so the same answer.
bool sphereOverlapsObb(const glm::vec3& center, float radius, const Obb& box, const WorldAxes& axes);

// Separating axis test over the 15 axes (3 face axes of each box, 9 edge cross products).
// The boxes count as overlapping when their projections overlap on every axis by at least
// -tolerance. Face axes win ties against edge axes so resting contacts keep a face normal.
// Two boxes on world axes take a shortcut with the same arithmetic, and so the same results,
// as testObbObbEveryAxis.
ObbContact testObbObb(const Obb& a, const Obb& b, float tolerance = 0.0f);
// The same with WorldAxes::of both boxes known already.
ObbContact testObbObb(const Obb& a, const WorldAxes& axesA, const Obb& b, const WorldAxes& axesB,
                      float tolerance = 0.0f);
// The test over all 15 axes for any pair of boxes, without the shortcut.
ObbContact testObbObbEveryAxis(const Obb& a, const Obb& b, float tolerance = 0.0f);

// A representative contact point of two boxes found in contact by testObbObb: a point of
// their overlap (the mean of the ends of each box's edges clipped to the other box) or, for
// boxes apart within the tolerance, the midpoint of their nearest points along the normal.
glm::vec3 contactPoint(const Obb& a, const Obb& b, const ObbContact& contact);

} // namespace engine
