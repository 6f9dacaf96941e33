/*
 * Checks ray, sphere and box queries against oriented boxes, first on cases worked out by hand and
 * then on seeded random shapes. The random results are compared with slow references that march
 * along a ray or sample a box on a grid; these are approximate, so the comparisons allow for the
 * step or the grid spacing. The shortcuts for boxes on world axes are held to exactly the answers
 * of the full tests instead. Counters in the random tests make sure that enough of the interesting
 * cases came up.
 */
#include "Engine/Physics/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Draws everything from one generator with a fixed seed, so a failing index can be run again. An
// added or reordered draw changes the shapes that follow, and with them the counts checked at the
// end of a test.
class RandomShapes {
public:
    explicit RandomShapes(unsigned seed) : rng_(seed) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // Braces guarantee that x, y and z are drawn in this order; arguments in parentheses have no
    // fixed order.
    glm::vec3 vec(float lo, float hi) { return {uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)}; }
    glm::vec3 unit() {
        std::normal_distribution<float> n;
        // Independent normal values favour no direction, so the normalised vector is spread evenly
        // over the sphere. Normalising a point from a cube would crowd the corners.
        glm::vec3 v(n(rng_), n(rng_), n(rng_));
        return glm::normalize(v);
    }
    glm::quat rotation() {
        std::normal_distribution<float> n;
        // The same idea in four dimensions gives evenly spread rotations.
        return glm::normalize(glm::quat(n(rng_), n(rng_), n(rng_), n(rng_)));
    }
    Obb box(const glm::vec3& center, float minHalf, float maxHalf) {
        Obb b;
        b.center = center;
        b.axes = glm::mat3_cast(rotation());
        // These are half extents: a range of 0.2 to 1.5 means edges 0.4 to 3 long.
        b.halfExtents = vec(minHalf, maxHalf);
        return b;
    }

private:
    std::mt19937 rng_;
};

// Points of a regular n x n x n grid filling the box, surface included.
template <class F> void forEachSample(const Obb& box, int n, F&& f) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                // Maps the indices 0 to n - 1 onto -1 to 1. For n = 14, index 0 gives -1 and index
                // 13 gives 1, so faces and corners are sampled. n must be at least 2, or this
                // divides by zero.
                const glm::vec3 t = glm::vec3(i, j, k) / static_cast<float>(n - 1) * 2.0f - 1.0f;
                f(box.center + box.axes * (t * box.halfExtents));
            }
        }
    }
}

// Half the diagonal of one grid cell: every point of the box is this close to a sample.
float sampleSpacing(const Obb& box, int n) {
    // The quotient is the size of one cell. With half extents of 1.05 and n = 22 a cell is 2.1 /
    // 21 = 0.1 wide, its diagonal about 0.173 and the result about 0.087.
    return glm::length(box.halfExtents * 2.0f / float(n - 1)) * 0.5f;
}

// Takes the smallest distance from a sample of one box to the other box. Samples belong to the
// box, so the result isn't below the true distance, and it exceeds it by at most
// sampleSpacing(from, n).
float sampledDistance(const Obb& from, int n, const Obb& to) {
    float best = std::numeric_limits<float>::infinity();
    forEachSample(from, n,
                  [&](const glm::vec3& p) { best = std::min(best, glm::length(to.closestPoint(p) - p)); });
    return best;
}

bool anySampleStrictlyInside(const Obb& from, int n, const Obb& to) {
    bool found = false;
    // The negative tolerance shrinks the target a little, so samples on its surface don't count
    // and boxes that merely touch are not reported as overlapping.
    forEachSample(from, n, [&](const glm::vec3& p) { found = found || to.contains(p, -1e-4f); });
    return found;
}

Obb axisAligned(const glm::vec3& center, const glm::vec3& size) {
    // The size is the full edge length, so a size of 1 spans -0.5 to 0.5 around the centre. The
    // quaternion takes w first and means no rotation.
    return Obb::fromPose(center, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), glm::vec3(0.0f), size);
}

// --- the box of a collider -------------------------------------------------------------------

TEST(PhysicsGeometry, BoxFromPoseAppliesScaleToCentreAndSizeAndRotatesTheCentre) {
    const glm::quat quarterTurnY = glm::angleAxis(kPi / 2.0f, glm::vec3(0, 1, 0));
    const Obb b = Obb::fromPose({10, 0, 0}, quarterTurnY, {2, 1, -3}, {1, 0, 0}, {1, 2, 1});
    // Centre (1,0,0) scaled to (2,0,0), turned a quarter about y to (0,0,-2).
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, -2.0f, 1e-5f);
    // Negative scale counts by magnitude.
    EXPECT_NEAR(b.halfExtents.x, 1.0f, 1e-6f);
    // Half of size times scale: 2 * 1 / 2 = 1 here, and 1 * 3 / 2 = 1.5 for z, whose scale is -3.
    EXPECT_NEAR(b.halfExtents.y, 1.0f, 1e-6f);
    EXPECT_NEAR(b.halfExtents.z, 1.5f, 1e-6f);
    const Aabb bounds = b.bounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 3.0f, 1e-5f); // the z extent now lies along x
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 2.0f, 1e-5f);
}

// --- ray against box ---------------------------------------------------------------------------

struct RayCase {
    const char* name;
    Obb box;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool hits;
    // Distance and normal are compared only for cases that hit.
    float distance;
    glm::vec3 normal;
};

TEST(PhysicsGeometry, RayAgainstBoxKnownCases) {
    const Obb unit = axisAligned({0, 0, 0}, {1, 1, 1});
    Obb turned = unit;
    turned.axes = glm::mat3_cast(glm::angleAxis(kPi / 4.0f, glm::vec3(0, 1, 0)));
    // A box without height still has to stop a ray that crosses its plane.
    const Obb flat = axisAligned({0, 0, 0}, {1, 0, 1});
    // Half the diagonal of a unit square, about 0.707. The turned box points an edge at the ray,
    // which from x = -5 meets it after 5 - s, about 4.293.
    const float s = std::sqrt(0.5f);
    // The unit box starts at x = -0.5, so a ray from -5 meets it at 4.5. That limit is inclusive:
    // 4.5 hits and 4.4 misses. A start inside the box is no hit, and a start on the surface hits
    // at distance 0 only when the ray heads inward.
    const RayCase cases[] = {
        {"head on", unit, {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
        {"from above", unit, {0.2f, 3, 0.1f}, {0, -1, 0}, 100, true, 2.5f, {0, 1, 0}},
        {"beyond max distance", unit, {-5, 0, 0}, {1, 0, 0}, 4.4f, false, 0, {}},
        {"exactly at max distance", unit, {-5, 0, 0}, {1, 0, 0}, 4.5f, true, 4.5f, {-1, 0, 0}},
        {"pointing away", unit, {-5, 0, 0}, {-1, 0, 0}, 100, false, 0, {}},
        {"origin inside", unit, {0.1f, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"on the surface heading in", unit, {-0.5f, 0, 0}, {1, 0, 0}, 100, true, 0.0f, {-1, 0, 0}},
        {"on the surface heading out", unit, {0.5f, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"parallel outside a slab", unit, {-5, 0.6f, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"turned box meets its edge", turned, {-5, 0, 0}, {1, 0, 0}, 100, true, 5.0f - s, {-s, 0, -s}},
        {"flat box is hit", flat, {0.1f, 2, 0}, {0, -1, 0}, 100, true, 2.0f, {0, 1, 0}},
        {"negative max distance", unit, {-5, 0, 0}, {1, 0, 0}, -1, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = intersectRayObb(c.origin, c.direction, c.maxDistance, c.box);
        // An ASSERT and not an EXPECT, because the checks below dereference the hit.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (c.hits) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
            EXPECT_NEAR(glm::length(hit->point - (c.origin + c.direction * c.distance)), 0.0f, 1e-5f);
            // At an edge either face normal is fine; a face hit must give that face.
            if (std::string_view(c.name) != "turned box meets its edge") {
                EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-5f);
            } else {
                EXPECT_LT(glm::dot(hit->normal, c.direction), 0.0f);
            }
        }
    }
}

TEST(PhysicsGeometry, RayAgainstRotatedBoxesMatchesMarchingReference) {
    RandomShapes random(1234);
    // Sets both the accuracy and the cost of the reference: up to 16 / 0.004 = 4000 samples for a
    // ray.
    constexpr float kStep = 0.004f;
    constexpr float kMaxDistance = 16.0f;
    int hits = 0;
    for (int n = 0; n < 2000; ++n) {
        const Obb box = random.box(random.vec(-2, 2), 0.1f, 2.0f);
        const glm::vec3 origin = random.vec(-7, 7);
        // Most rays aim near the box so that hits and near misses are both common.
        const glm::vec3 target = (n % 4 != 0) ? box.center + random.vec(-1.5f, 1.5f) : origin + random.unit();
        // Has unit length, so the parameter t in the march is a distance and can be compared with
        // hit->distance.
        const glm::vec3 dir = glm::normalize(target - origin);
        const auto hit = intersectRayObb(origin, dir, kMaxDistance, box);

        // A ray from inside must report nothing, while the march would find its first sample at
        // once, so these rays are settled here.
        if (box.contains(origin, -1e-4f)) {
            EXPECT_FALSE(hit.has_value()) << "ray " << n << " starts inside";
            continue;
        }
        // Stays negative when no sample falls inside the box.
        float reference = -1.0f;
        for (float t = 0.0f; t <= kMaxDistance; t += kStep) {
            if (box.contains(origin + dir * t)) {
                reference = t;
                break;
            }
        }
        // Only a reference hit is binding. A ray can clip a corner over less than one step, so the
        // march may see nothing where the exact test rightly hits.
        if (reference >= 0.0f) {
            ASSERT_TRUE(hit.has_value()) << "ray " << n << " enters the box at about " << reference;
            // The first inside sample lies at most one step past the true entry.
            EXPECT_LE(hit->distance, reference + 1e-4f) << "ray " << n;
            EXPECT_GE(hit->distance, reference - kStep - 1e-4f) << "ray " << n;
        }
        if (hit) {
            ++hits;
            // Whatever the reference says, a hit must lie on the surface, with the normal of
            // the face it lies on, facing the ray.
            const glm::vec3 local = box.toLocal(hit->point);
            EXPECT_TRUE(box.contains(hit->point, 1e-3f)) << "ray " << n;
            // The axes are perpendicular unit vectors, so the transpose undoes the rotation and
            // gives the normal in the box's own frame.
            const glm::vec3 normalLocal = glm::transpose(box.axes) * hit->normal;
            // Finds the axis of the face that was hit. A face normal has one component of 1 or -1
            // and the others near zero.
            int axis = 0;
            for (int i = 1; i < 3; ++i) {
                if (std::abs(normalLocal[i]) > std::abs(normalLocal[axis])) {
                    axis = i;
                }
            }
            EXPECT_NEAR(std::abs(normalLocal[axis]), 1.0f, 1e-4f) << "ray " << n;
            // The sign of the normal picks the side: on the low face both local[axis] and the
            // normal component are negative, and their product is again the half extent.
            EXPECT_NEAR(local[axis] * normalLocal[axis], box.halfExtents[axis], 2e-3f) << "ray " << n;
            EXPECT_LE(glm::dot(hit->normal, dir), 1e-5f) << "ray " << n;
        }
    }
    EXPECT_GT(hits, 600); // the sample exercised the hit path
}

// --- sphere against box ---------------------------------------------------------------------

TEST(PhysicsGeometry, SphereAgainstRotatedBoxesMatchesSampledClosestDistance) {
    RandomShapes random(99);
    // Gives 22 * 22 * 22 = 10648 samples for each box.
    constexpr int kGrid = 22;
    int overlaps = 0;
    int misses = 0;
    for (int n = 0; n < 400; ++n) {
        const Obb box = random.box(glm::vec3(0.0f), 0.2f, 1.5f);
        const glm::vec3 center = random.vec(-3.5f, 3.5f);
        const float exact = glm::length(box.closestPoint(center) - center);
        float sampled = std::numeric_limits<float>::infinity();
        forEachSample(box, kGrid,
                      [&](const glm::vec3& p) { sampled = std::min(sampled, glm::length(p - center)); });
        const float error = sampleSpacing(box, kGrid);
        // Samples are points of the box, so none can be nearer than the closest point. The next
        // check bounds the other side by the grid spacing.
        EXPECT_LE(exact, sampled + 1e-4f) << "sphere " << n;
        EXPECT_LE(sampled, exact + error + 1e-4f) << "sphere " << n;

        const float radius = random.uniform(0.0f, 2.5f);
        const bool overlapping = sphereOverlapsObb(center, radius, box);
        // The grid decides only clear cases. With radius 1 and an error of 0.09, a sampled
        // distance of 1.05 could mean either answer, so neither is demanded.
        if (sampled <= radius) {
            EXPECT_TRUE(overlapping) << "sphere " << n;
        }
        if (sampled > radius + error + 1e-4f) {
            EXPECT_FALSE(overlapping) << "sphere " << n;
        }
        (overlapping ? overlaps : misses) += 1;
    }
    EXPECT_GT(overlaps, 50);
    EXPECT_GT(misses, 50);
}

TEST(PhysicsGeometry, SphereTouchingCountsAndNegativeRadiusNeverOverlaps) {
    const Obb unit = axisAligned({0, 0, 0}, {1, 1, 1});
    // The face is at x = 0.5, so the gap is exactly 1.0: a radius of 1.0 touches and counts, 0.999
    // doesn't.
    EXPECT_TRUE(sphereOverlapsObb({1.5f, 0, 0}, 1.0f, unit));
    EXPECT_FALSE(sphereOverlapsObb({1.5f, 0, 0}, 0.999f, unit));
    EXPECT_TRUE(sphereOverlapsObb({0, 0, 0}, 0.0f, unit));
    // The centre lies inside the box, so only the sign can rule this out. Comparing squares alone
    // would treat -1 like 1.
    EXPECT_FALSE(sphereOverlapsObb({0, 0, 0}, -1.0f, unit));
}

// --- box against box --------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    Obb b;
    float tolerance;
    bool overlapping;
    // Overlap along the reported axis; negative for boxes that are apart, where it is the gap.
    float depth;
    // The direction that moves a out of b. With b to the right of a it is -x.
    glm::vec3 normal;
};

TEST(PhysicsGeometry, BoxAgainstBoxKnownCases) {
    const Obb a = axisAligned({0, 0, 0}, {1, 1, 1});
    Obb diamond = axisAligned({1.2f, 0, 0}, {1, 1, 1});
    diamond.axes = glm::mat3_cast(glm::angleAxis(kPi / 4.0f, glm::vec3(0, 0, 1)));
    // Distance from the diamond's centre to its corner, about 0.707. The corner reaches x = 1.2 -
    // 0.707 = 0.493, just inside a's face at 0.5, for a depth of about 0.007.
    const float tip = std::sqrt(0.5f);
    // For the unrotated unit boxes the depth on an axis is 1 minus the distance of the centres.
    // Offsets of 0.5 and 0.8 give 0.5 on x and 0.2 on y, and the smaller wins. At 1.1 on both axes
    // the two tie at -0.1 and x is reported. A tolerance turns a gap of 0.05 into an overlap but
    // leaves the depth at -0.05.
    const BoxCase cases[] = {
        {"overlap along x", axisAligned({0.9f, 0, 0}, {1, 1, 1}), 0, true, 0.1f, {-1, 0, 0}},
        {"overlap from the left", axisAligned({-0.7f, 0, 0}, {1, 1, 1}), 0, true, 0.3f, {1, 0, 0}},
        {"shallowest axis wins", axisAligned({0.5f, 0.8f, 0}, {1, 1, 1}), 0, true, 0.2f, {0, -1, 0}},
        {"touching", axisAligned({1.0f, 0, 0}, {1, 1, 1}), 0, true, 0.0f, {-1, 0, 0}},
        {"gap", axisAligned({1.05f, 0, 0}, {1, 1, 1}), 0, false, -0.05f, {-1, 0, 0}},
        {"gap within tolerance", axisAligned({1.05f, 0, 0}, {1, 1, 1}), 0.1f, true, -0.05f, {-1, 0, 0}},
        {"apart diagonally", axisAligned({1.1f, 1.1f, 0}, {1, 1, 1}), 0, false, -0.1f, {-1, 0, 0}},
        {"corner of a diamond", diamond, 0, true, 0.5f + tip - 1.2f, {-1, 0, 0}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ObbContact contact = testObbObb(a, c.b, c.tolerance);
        ASSERT_EQ(contact.overlapping, c.overlapping);
        EXPECT_NEAR(contact.depth, c.depth, 1e-5f);
        EXPECT_NEAR(glm::length(contact.normal - c.normal), 0.0f, 1e-5f);
    }
}

TEST(PhysicsGeometry, BoxAgainstRotatedBoxMatchesPointSamplingReference) {
    RandomShapes random(4242);
    constexpr int kGrid = 14;
    int overlapping = 0;
    int separated = 0;
    for (int n = 0; n < 400; ++n) {
        const Obb a = random.box(glm::vec3(0.0f), 0.2f, 1.5f);
        const Obb b = random.box(random.vec(-2.8f, 2.8f), 0.2f, 1.5f);
        const ObbContact contact = testObbObb(a, b);
        // Either box may own the corner that comes closest, so both are sampled and the smaller
        // distance is kept.
        const float distance = std::min(sampledDistance(a, kGrid, b), sampledDistance(b, kGrid, a));
        const float spacing = std::max(sampleSpacing(a, kGrid), sampleSpacing(b, kGrid));

        // One point inside both boxes proves an overlap. Finding none proves nothing, because the
        // common part may fall between the grid points.
        if (anySampleStrictlyInside(a, kGrid, b) || anySampleStrictlyInside(b, kGrid, a)) {
            EXPECT_TRUE(contact.overlapping) << "pair " << n;
        }
        if (contact.overlapping) {
            ++overlapping;
            // Overlapping boxes have a true distance of zero, so what remains is at most the
            // sampling error.
            EXPECT_LE(distance, spacing + 1e-4f) << "pair " << n;
        } else {
            // The depth is negative here, so its negation is the gap.
            ++separated;
            // The gap on a separating axis never exceeds the true distance.
            EXPECT_GE(distance, -contact.depth - 1e-4f) << "pair " << n;
        }
    }
    EXPECT_GT(overlapping, 80);
    EXPECT_GT(separated, 80);
}

// --- boxes on world axes ----------------------------------------------------------------------

Obb withAxes(const glm::vec3& x, const glm::vec3& y, const glm::vec3& z, const glm::vec3& half) {
    Obb b;
    // The arguments become columns, and each column is one axis of the box. Nothing checks that
    // they are perpendicular, so the cases below can pass broken sets too.
    b.axes = glm::mat3(x, y, z);
    b.halfExtents = half;
    return b;
}

TEST(PhysicsGeometry, WorldAxesTellWhichBoxesLieOnTheWorldAxes) {
    const glm::vec3 half(1, 2, 3);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Obb box;
        bool aligned;
        // Indexed by box axis and giving the world axis it lies on, whatever its sign. In the
        // swapped case the box's x, y and z axes run along world z, x and y, hence {2, 0, 1}.
        std::array<int, 3> axis;
        // Indexed by world axis instead. In the swapped case the half extents 1, 2, 3 belong to
        // world z, x and y, so in world order they read {2, 3, 1}.
        std::array<float, 3> extent;
    };
    // Alignment has no slack: a turn of 0.001 radians is enough to lose it. Two box axes on one
    // world axis, or a half extent that is negative, minus zero or infinite, rule it out as well.
    // Half turns and flipped axes are fine.
    const Case cases[] = {
        {"unrotated", withAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, half), true, {0, 1, 2}, {1, 2, 3}},
        {"half turn about y",
         Obb::fromPose({5, 0, 0}, glm::quat(0, 0, 1, 0), glm::vec3(1), glm::vec3(0), half * 2.0f),
         true,
         {0, 1, 2},
         {1, 2, 3}},
        {"axes swapped and flipped",
         withAxes({0, 0, -1}, {1, 0, 0}, {0, -1, 0}, half),
         true,
         {2, 0, 1},
         {2, 3, 1}},
        {"a hair off",
         Obb::fromPose({0, 0, 0}, glm::angleAxis(1e-3f, glm::vec3(0, 1, 0)), glm::vec3(1), glm::vec3(0),
                       half),
         false,
         {},
         {}},
        {"two axes on one world axis", withAxes({1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, half), false, {}, {}},
        {"a negative half extent", withAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -2, 3}), false, {}, {}},
        {"a half extent of minus zero",
         withAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -0.0f, 3}),
         false,
         {},
         {}},
        {"an endless half extent", withAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, inf, 3}), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorldAxes axes = WorldAxes::of(c.box);
        ASSERT_EQ(axes.aligned, c.aligned);
        if (c.aligned) {
            EXPECT_EQ(axes.axis, c.axis);
            EXPECT_EQ(axes.extent, c.extent);
        }
    }
}

// Boxes on world axes (quarter turns and mirrorings of any order) placed on a coarse grid,
// so that exact touching and zero sizes come up often.
class GridBoxes {
public:
    explicit GridBoxes(unsigned seed) : rng_(seed) {}

    // The distribution includes both ends, so the result runs from 0 to n - 1 and can index an
    // array of n.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Coordinates run from -3 to 3 in steps of 0.25. Quarters are exact in binary floats, so faces
    // meant to meet do so without rounding.
    glm::vec3 gridPoint() { return glm::vec3(pick(25), pick(25), pick(25)) * 0.25f - 3.0f; }
    Obb box() {
        static constexpr float kHalves[] = {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f};
        std::array<int, 3> order{0, 1, 2};
        // Decides which world axis each box axis takes. The signs are drawn separately, so
        // mirrored boxes come up next to rotated ones.
        std::shuffle(order.begin(), order.end(), rng_);
        Obb b;
        for (int i = 0; i < 3; ++i) {
            glm::vec3 axis(0.0f);
            axis[order[static_cast<size_t>(i)]] = pick(2) == 0 ? 1.0f : -1.0f;
            b.axes[i] = axis;
            b.halfExtents[i] = kHalves[pick(6)];
        }
        b.center = gridPoint();
        return b;
    }

private:
    std::mt19937 rng_;
};

// The shortcut for boxes on world axes must give the full test's answer to the last bit.
TEST(PhysicsGeometry, BoxesOnWorldAxesGetExactlyTheFullTestsAnswer) {
    GridBoxes grid(515);
    // Compares the stored bits because == treats 0.0 and -0.0 as equal and would let such a
    // difference pass.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    int overlapping = 0;
    int touching = 0;
    int separated = 0;
    for (int n = 0; n < 4000; ++n) {
        const Obb a = grid.box();
        const Obb b = grid.box();
        // If a box were not aligned, there would be no shortcut to compare with the full test.
        ASSERT_TRUE(WorldAxes::of(a).aligned && WorldAxes::of(b).aligned);
        for (const float tolerance : {0.0f, 0.01f, 0.25f}) {
            SCOPED_TRACE(::testing::Message() << "pair " << n << ", tolerance " << tolerance);
            const ObbContact shortcut = testObbObb(a, b, tolerance);
            const ObbContact full = testObbObbEveryAxis(a, b, tolerance);
            ASSERT_EQ(shortcut.overlapping, full.overlapping);
            ASSERT_EQ(bits(shortcut.depth), bits(full.depth)) << shortcut.depth << " vs " << full.depth;
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(bits(shortcut.normal[i]), bits(full.normal[i])) << "normal " << i;
            }
            // Counts each pair once, at zero tolerance, since a larger tolerance reports some gaps
            // as overlaps. Comparing the depth with zero is exact on this grid.
            if (tolerance == 0.0f) {
                (full.overlapping ? (full.depth == 0.0f ? touching : overlapping) : separated) += 1;
            }
        }
    }
    // Enough of each kind that the comparison covers them all.
    EXPECT_GT(overlapping, 150) << touching << " touching, " << separated << " apart";
    EXPECT_GT(touching, 40) << overlapping << " overlapping";
    EXPECT_GT(separated, 400);
}

// The same for a sphere against a box on world axes, with spheres touching the box exactly,
// off the grid, of no or negative radius, or at no finite place; and a box off the world axes
// (whose WorldAxes say so) takes the full test.
TEST(PhysicsGeometry, SpheresAgainstBoxesOnWorldAxesGetExactlyTheFullTestsAnswer) {
    GridBoxes grid(733);
    RandomShapes random(734);
    // The first seven are multiples of 0.25 like the grid, so exact contact can occur; the last is
    // negative and must not overlap anything.
    const float radii[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.75f, 2.5f, -0.5f};
    int overlapping = 0;
    int apart = 0;
    int touching = 0;
    for (int n = 0; n < 6000; ++n) {
        const Obb box = grid.box();
        const WorldAxes axes = WorldAxes::of(box);
        ASSERT_TRUE(axes.aligned);
        // Near the box, on the grid, so that some spheres touch a face, an edge or a corner.
        glm::vec3 center = box.center + glm::vec3(grid.pick(17), grid.pick(17), grid.pick(17)) * 0.25f - 2.0f;
        // One sphere in four is nudged off the grid, and another one in four gets an arbitrary
        // radius below. The rest stay on the grid, where touching is likely.
        if (n % 4 == 1) {
            center += random.vec(-0.2f, 0.2f);
        }
        float radius = radii[grid.pick(8)];
        if (n % 4 == 2) {
            radius = random.uniform(0.0f, 2.5f);
        }
        SCOPED_TRACE(::testing::Message() << "sphere " << n << " at " << center.x << ", " << center.y << ", "
                                          << center.z << " radius " << radius);
        const bool full = sphereOverlapsObb(center, radius, box);
        // The overload with WorldAxes may take the shortcut; the one without gives the full
        // answer.
        ASSERT_EQ(sphereOverlapsObb(center, radius, box, axes), full);
        (full ? overlapping : apart) += 1;
        // Counts spheres that just touch: they overlap, but the next smaller float as radius no
        // longer does.
        touching += full && radius > 0.0f && !sphereOverlapsObb(center, std::nextafter(radius, 0.0f), box);
    }
    EXPECT_GT(overlapping, 1000);
    EXPECT_GT(apart, 1000);
    EXPECT_GT(touching, 50);

    const Obb box = grid.box();
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite radius with an infinite or NaN centre has no obvious answer, so the test asks
    // only that both overloads agree.
    for (const glm::vec3& far :
         {glm::vec3(inf, 0, 0), glm::vec3(0, -inf, 0), glm::vec3(0, 0, std::nanf(""))}) {
        EXPECT_EQ(sphereOverlapsObb(far, inf, box, WorldAxes::of(box)), sphereOverlapsObb(far, inf, box));
    }
    const Obb turned = random.box(glm::vec3(0.0f), 0.5f, 1.0f);
    // Makes sure the loop below really covers a box for which the shortcut doesn't apply.
    ASSERT_FALSE(WorldAxes::of(turned).aligned);
    for (int n = 0; n < 200; ++n) {
        const glm::vec3 center = random.vec(-2.0f, 2.0f);
        EXPECT_EQ(sphereOverlapsObb(center, 0.75f, turned, WorldAxes::of(turned)),
                  sphereOverlapsObb(center, 0.75f, turned));
    }
}

TEST(PhysicsGeometry, PenetrationNormalAndDepthAreTheSmallestSeparatingMove) {
    RandomShapes random(777);
    constexpr int kGrid = 12;
    int tested = 0;
    // Stops after 150 usable pairs; the limit of 600 keeps the loop finite if few boxes overlap
    // deeply enough.
    for (int n = 0; n < 600 && tested < 150; ++n) {
        const Obb a = random.box(glm::vec3(0.0f), 0.3f, 1.5f);
        const Obb b = random.box(random.vec(-1.5f, 1.5f), 0.3f, 1.5f);
        const ObbContact contact = testObbObb(a, b);
        // Skipping shallow contacts keeps the 3 percent margin used below at 0.02 * 0.03 = 0.0006
        // or more.
        if (!contact.overlapping || contact.depth < 0.02f) {
            continue;
        }
        ++tested;
        // Moving a by the normal times the depth (and a hair) separates the boxes...
        Obb moved = a;
        // The extra 0.002 is needed because touching still counts as overlapping: a move by the
        // depth alone would end in contact.
        moved.center += contact.normal * (contact.depth + 2e-3f);
        EXPECT_FALSE(testObbObb(moved, b).overlapping) << "pair " << n;
        EXPECT_FALSE(anySampleStrictlyInside(moved, kGrid, b)) << "pair " << n;
        EXPECT_FALSE(anySampleStrictlyInside(b, kGrid, moved)) << "pair " << n;
        // ...and no shorter move in any direction does.
        for (int k = 0; k < 20; ++k) {
            Obb shorter = a;
            // 97 percent of the depth in a random direction. If such a move separated the boxes,
            // the reported depth would not be the smallest.
            shorter.center += random.unit() * contact.depth * 0.97f;
            EXPECT_TRUE(testObbObb(shorter, b).overlapping) << "pair " << n << " direction " << k;
        }
    }
    EXPECT_GE(tested, 100);
}

TEST(PhysicsGeometry, ContactPointIsInTheOverlap) {
    const Obb a = axisAligned({0, 0, 0}, {1, 1, 1});
    // Spans x from 0.35 to 0.85, while a ends at 0.5.
    const Obb b = axisAligned({0.6f, 0, 0}, {0.5f, 0.5f, 0.5f});
    const ObbContact contact = testObbObb(a, b);
    ASSERT_TRUE(contact.overlapping);
    const glm::vec3 p = contactPoint(a, b, contact);
    // The overlap is the slab 0.35 <= x <= 0.5 of b; its clipped edges are symmetric about
    // the x axis.
    EXPECT_GE(p.x, 0.35f - 1e-5f);
    EXPECT_LE(p.x, 0.5f + 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);

    RandomShapes random(5);
    for (int n = 0; n < 200; ++n) {
        const Obb x = random.box(glm::vec3(0.0f), 0.3f, 1.2f);
        const Obb y = random.box(random.vec(-1.5f, 1.5f), 0.3f, 1.2f);
        const ObbContact c = testObbObb(x, y);
        if (c.overlapping) {
            // Takes the boxes in the order that produced the contact, because the normal depends
            // on which one comes first.
            const glm::vec3 q = contactPoint(x, y, c);
            // The point may lie on a face of either box, so a small tolerance absorbs rounding.
            EXPECT_TRUE(x.contains(q, 1e-4f)) << "pair " << n;
            EXPECT_TRUE(y.contains(q, 1e-4f)) << "pair " << n;
        }
    }
}

} // namespace
} // namespace engine
