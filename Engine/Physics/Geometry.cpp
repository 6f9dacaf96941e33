#include "Engine/Physics/Geometry.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Cross products shorter than this come from (nearly) parallel edges; their axis is covered
// by the face axes and would only add noise.
constexpr float kParallelEdgeEpsilon = 1e-3f;
// An edge axis replaces the best face axis only when it is shallower by more than this, so
// resting face contacts keep their face normal under rounding.
constexpr float kFaceAxisBias = 1e-4f;

} // namespace

Obb Obb::fromPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                  const glm::vec3& localCenter, const glm::vec3& size) {
    Obb box = shapeOf(rotation, scale, localCenter, size);
    box.center = position + box.center;
    return box;
}

Obb Obb::shapeOf(const glm::quat& rotation, const glm::vec3& scale, const glm::vec3& localCenter,
                 const glm::vec3& size) {
    Obb box;
    const glm::quat q = glm::normalize(rotation);
    box.axes = glm::mat3_cast(q);
    box.center = q * (localCenter * scale);
    box.halfExtents = glm::abs(size * scale) * 0.5f;
    return box;
}

bool Obb::contains(const glm::vec3& p, float tolerance) const {
    const glm::vec3 local = toLocal(p);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(local[i]) > halfExtents[i] + tolerance) {
            return false;
        }
    }
    return true;
}

glm::vec3 Obb::closestPoint(const glm::vec3& p) const {
    const glm::vec3 local = glm::clamp(toLocal(p), -halfExtents, halfExtents);
    return center + axes * local;
}

std::array<glm::vec3, 8> Obb::corners() const {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out[static_cast<size_t>(i)] = center + axes * (sign * halfExtents);
    }
    return out;
}

Aabb Obb::bounds() const {
    const glm::vec3 extent = boundsExtent();
    return {center - extent, center + extent};
}

glm::vec3 Obb::boundsExtent() const {
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i) {
        extent += glm::abs(axes[i]) * halfExtents[i];
    }
    return extent;
}

glm::vec3 Obb::support(const glm::vec3& direction) const {
    glm::vec3 p = center;
    for (int i = 0; i < 3; ++i) {
        const float d = glm::dot(axes[i], direction);
        if (std::abs(d) > 1e-4f) {
            p += axes[i] * (d > 0.0f ? halfExtents[i] : -halfExtents[i]);
        }
    }
    return p;
}

std::optional<RayObbHit> intersectRayObb(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance, const Obb& box) {
    if (!(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    const glm::vec3 o = box.toLocal(origin);
    // Strictly inside every slab: the ray never enters the box, whatever its direction (each
    // slab it crosses it leaves ahead and entered behind the origin). Rays cast from within
    // their caster's own box end here.
    if (box.holdsLocal(o)) {
        return std::nullopt;
    }
    const glm::vec3 d = glm::transpose(box.axes) * direction;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        if (std::abs(d[i]) < 1e-12f) {
            // Parallel to this slab: inside it for the whole ray, or never.
            if (std::abs(o[i]) > h) {
                return std::nullopt;
            }
            continue;
        }
        const float inv = 1.0f / d[i];
        float tNear = (-h - o[i]) * inv;
        float tFar = (h - o[i]) * inv;
        if (tNear > tFar) {
            std::swap(tNear, tFar);
        }
        if (tNear > tEnter) {
            tEnter = tNear;
            enterAxis = i;
            enterSign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        tExit = std::min(tExit, tFar);
        if (tEnter > tExit) {
            return std::nullopt;
        }
    }
    // tEnter < 0 means the origin is inside (or the box lies behind the origin).
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) {
        return std::nullopt;
    }
    RayObbHit hit;
    hit.distance = tEnter;
    hit.point = origin + direction * tEnter;
    hit.normal = box.axes[enterAxis] * enterSign;
    return hit;
}

bool sphereOverlapsObb(const glm::vec3& center, float radius, const Obb& box) {
    if (!(radius >= 0.0f)) {
        return false;
    }
    const glm::vec3 delta = box.closestPoint(center) - center;
    return glm::dot(delta, delta) <= radius * radius;
}

bool sphereOverlapsObb(const glm::vec3& center, float radius, const Obb& box, const WorldAxes& axes) {
    const glm::vec3 offset = center - box.center;
    // Box axis i lies on world axis k = axes.axis[i] with the sign s = box.axes[i][k]; its
    // other entries are 0. For a finite offset, the products with those zeros are zeros, so
    // closestPoint's local coordinate is exactly s * offset[k] and its world point's
    // coordinate k exactly box.center[k] + s * clamped (up to the sign of a zero, which the
    // squares below do not see). A non-finite offset (0 * inf) takes the full path.
    if (!axes.aligned || !std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
        return sphereOverlapsObb(center, radius, box);
    }
    if (!(radius >= 0.0f)) {
        return false;
    }
    glm::vec3 delta;
    for (int i = 0; i < 3; ++i) {
        const int k = axes.axis[static_cast<size_t>(i)];
        const float sign = box.axes[i][k];
        const float half = box.halfExtents[i];
        const float clamped = glm::clamp(sign * offset[k], -half, half);
        delta[k] = (box.center[k] + sign * clamped) - center[k];
    }
    return glm::dot(delta, delta) <= radius * radius;
}

WorldAxes WorldAxes::of(const Obb& box) {
    WorldAxes result;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3& column = box.axes[i];
        const float half = box.halfExtents[i];
        if (!std::isfinite(half) || std::signbit(half)) {
            return {};
        }
        int found = -1;
        for (int k = 0; k < 3; ++k) {
            if (column[k] == 0.0f) {
                continue;
            }
            if ((column[k] != 1.0f && column[k] != -1.0f) || found >= 0) {
                return {};
            }
            found = k;
        }
        if (found < 0) {
            return {};
        }
        result.axis[static_cast<size_t>(i)] = found;
        result.extent[static_cast<size_t>(found)] = half;
    }
    const std::array<int, 3>& axis = result.axis;
    result.aligned = axis[0] != axis[1] && axis[1] != axis[2] && axis[0] != axis[2];
    return result;
}

namespace {

// testObbObbEveryAxis for two boxes on world axes, with the same arithmetic and so the same
// results. Projected on a world axis, |dot(box axis, world axis)| is exactly 1 for the box
// axis on it and exactly +0 for the others, so a box's radius there, the sum of its half
// extents times those, is exactly its half extent along that world axis (the half extents
// being finite and not negative). The edge axes are left out: the cross product of two such
// axes is zero (parallel axes, skipped there too) or a world axis, whose overlap is exactly
// the one a face axis on it gave already, which neither separates the boxes (it did not
// then) nor beats the best face axis by the bias an edge axis needs.
ObbContact testAlignedBoxes(const Obb& a, const WorldAxes& axesA, const Obb& b, const WorldAxes& axesB,
                            float tolerance) {
    const glm::vec3 between = b.center - a.center;
    ObbContact result;
    result.overlapping = true;
    result.depth = std::numeric_limits<float>::infinity();
    auto testAxis = [&](const glm::vec3& axis, int along) {
        const float distance = glm::dot(between, axis);
        const auto k = static_cast<size_t>(along);
        const float overlap = axesA.extent[k] + axesB.extent[k] - std::abs(distance);
        const glm::vec3 normal = distance > 0.0f ? -axis : axis;
        if (overlap < -tolerance) {
            result.overlapping = false;
            result.depth = overlap;
            result.normal = normal;
            return false;
        }
        if (overlap < result.depth) {
            result.depth = overlap;
            result.normal = normal;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!testAxis(a.axes[i], axesA.axis[k]) || !testAxis(b.axes[i], axesB.axis[k])) {
            return result;
        }
    }
    return result;
}

} // namespace

ObbContact testObbObb(const Obb& a, const Obb& b, float tolerance) {
    return testObbObb(a, WorldAxes::of(a), b, WorldAxes::of(b), tolerance);
}

ObbContact testObbObb(const Obb& a, const WorldAxes& axesA, const Obb& b, const WorldAxes& axesB,
                      float tolerance) {
    if (axesA.aligned && axesB.aligned) {
        return testAlignedBoxes(a, axesA, b, axesB, tolerance);
    }
    return testObbObbEveryAxis(a, b, tolerance);
}

ObbContact testObbObbEveryAxis(const Obb& a, const Obb& b, float tolerance) {
    const glm::vec3 between = b.center - a.center;
    ObbContact result;
    result.overlapping = true;
    result.depth = std::numeric_limits<float>::infinity();
    bool bestIsFace = true;

    // Projects both boxes on the unit axis `axis`; returns false when it separates them.
    auto testAxis = [&](const glm::vec3& axis, bool isFace) {
        float ra = 0.0f;
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.halfExtents[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        const float distance = glm::dot(between, axis);
        const float overlap = ra + rb - std::abs(distance);
        // b lies along +axis from a when distance > 0, so a leaves along -axis.
        const glm::vec3 normal = distance > 0.0f ? -axis : axis;
        if (overlap < -tolerance) {
            result.overlapping = false;
            result.depth = overlap;
            result.normal = normal;
            return false;
        }
        // Face axes are all tested before edge axes, so an edge axis only ever competes with
        // a face axis or another edge axis; the bias applies between the two kinds.
        const float bias = isFace == bestIsFace ? 0.0f : kFaceAxisBias;
        const bool better = isFace ? overlap < result.depth + bias : overlap < result.depth - bias;
        if (better) {
            result.depth = overlap;
            result.normal = normal;
            bestIsFace = isFace;
        }
        return true;
    };

    for (int i = 0; i < 3; ++i) {
        if (!testAxis(a.axes[i], true) || !testAxis(b.axes[i], true)) {
            return result;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 cross = glm::cross(a.axes[i], b.axes[j]);
            const float length = glm::length(cross);
            if (length < kParallelEdgeEpsilon) {
                continue;
            }
            if (!testAxis(cross / length, false)) {
                return result;
            }
        }
    }
    return result;
}

namespace {

// Clips the segment q0-q1, given in the box's own coordinates, to the box grown by
// `tolerance`; returns false when nothing of it lies in the box.
bool clipLocalSegment(const glm::vec3& half, const glm::vec3& q0, const glm::vec3& q1, float tolerance,
                      float& t0, float& t1) {
    const glm::vec3 d = q1 - q0;
    t0 = 0.0f;
    t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = half[i] + tolerance;
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(q0[i]) > h) {
                return false;
            }
            continue;
        }
        float a = (-h - q0[i]) / d[i];
        float b = (h - q0[i]) / d[i];
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// Accumulates the ends of the edges of `box` clipped to `other`, in world space.
void addClippedEdges(const Obb& box, const Obb& other, glm::vec3& sum, int& count) {
    const std::array<glm::vec3, 8> world = box.corners();
    std::array<glm::vec3, 8> local;
    for (size_t i = 0; i < 8; ++i) {
        local[i] = other.toLocal(world[i]);
    }
    // Corner i has bit k set when it lies on the + side of axis k; edges join corners that
    // differ in one bit.
    for (size_t i = 0; i < 8; ++i) {
        for (size_t bit = 1; bit < 8; bit <<= 1) {
            if (i & bit) {
                continue;
            }
            float t0;
            float t1;
            if (clipLocalSegment(other.halfExtents, local[i], local[i | bit], 1e-5f, t0, t1)) {
                const glm::vec3 edge = world[i | bit] - world[i];
                sum += 2.0f * world[i] + edge * (t0 + t1);
                count += 2;
            }
        }
    }
}

} // namespace

glm::vec3 contactPoint(const Obb& a, const Obb& b, const ObbContact& contact) {
    // The overlap of two boxes is convex and its corners are corners of either box inside
    // the other or crossings of an edge of one with a face of the other: all of them are
    // ends of edges clipped to the other box, so their mean lies in the overlap.
    glm::vec3 sum(0.0f);
    int count = 0;
    addClippedEdges(a, b, sum, count);
    addClippedEdges(b, a, sum, count);
    if (count > 0) {
        return sum / static_cast<float>(count);
    }
    // Apart but within the contact tolerance: between the two boxes' nearest points.
    // normal points from b towards a: a's nearest point lies along -normal, b's along +normal.
    return 0.5f * (a.support(-contact.normal) + b.support(contact.normal));
}

} // namespace engine
