#pragma once

#include "Engine/Core/System.h"
#include "Engine/Physics/Geometry.h"
#include "Engine/Physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class PhysicsWorld;
}

namespace velkora {

// The boxes that traffic cars' sensing rays can be stopped by, in bands across the road (one
// a lane) sorted along it, so that a ray looks only at the boxes of the lanes it crosses and
// the stretch it covers: a car's sensing costs the same however many cars drive elsewhere.
//
// It answers as the world's raycast would: a ray is stopped when a solid, enabled collider of
// the mask lies within its length (intersectRayObb, which turns away a box holding the origin
// strictly inside). Every box such a ray could hit has bounds that touch the ray's, and the
// index lists each box in every band its bounds touch, so testing the listed boxes whose
// bounds touch the ray's is testing every box the raycast could report. It is rebuilt from
// the world whenever the world's queryRevision() moved on since, so it never answers from
// stale poses: in a race frame the world changes at its sync and its steps, and every car's
// sensing in between shares one build.
//
// One per runtime (Runtime::system), for every car. Storage has room for as many boxes as the
// world has room for colliders and is kept, so a race allocates nothing once its scene is built.
class TrafficSenseIndex : public engine::System {
public:
    // Bands by x: lanes at -5, -1.75, 1.75 and 5, split halfway between them.
    static constexpr std::array<float, 3> kBandSplits = {-3.375f, 0.0f, 3.375f};
    static constexpr size_t kBands = kBandSplits.size() + 1;
    // Widens every box's and ray's bounds against the rounding of their arithmetic, so no box
    // a ray could hit is ever left out.
    static constexpr float kMargin = 0.01f;

    // Brings the index up to date with the world for this layer mask (solid colliders only).
    void refresh(const engine::PhysicsWorld& world, std::uint32_t layerMask);
    // Whether a listed box stops the ray from `origin` along `unit` (unit length) within
    // `length` (finite, not negative).
    bool stops(const glm::vec3& origin, const glm::vec3& unit, float length) const;

    size_t boxCount() const { return boxes_; }
    // How many rebuilds so far (for tests and benchmarks).
    std::uint64_t builds() const { return builds_; }

private:
    struct Entry {
        engine::Aabb bounds; // the box's, widened by kMargin
        const engine::Obb* box;
    };
    static size_t bandOf(float x);

    std::array<std::vector<Entry>, kBands> bands_; // each by bounds.min.z
    std::array<float, kBands> longest_{};          // the longest bounds along z in each band
    std::vector<engine::ColliderId> gathered_;
    bool built_ = false;
    std::uint64_t revision_ = 0;
    std::uint32_t mask_ = 0;
    size_t boxes_ = 0;
    std::uint64_t builds_ = 0;
};

} // namespace velkora
