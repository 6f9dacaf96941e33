/*
 * Checks a sweep-based overlap finder against a brute-force test of all pairs. Both sides give
 * their pairs as sets with the smaller id first, so one equality check catches missed pairs as
 * well as false ones. The tests change boxes through set and erase, keep their own record of the
 * bounds, and compare again after each round of changes. Further cases cover the choice of sweep
 * axis, boxes that only touch, and ids that are absent.
 */
#include "Engine/Physics/SweepAndPrune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// The finder may report a pair in either order, so each is stored as (min, max) to match
// bruteForce. A set would hide a duplicate, hence the check on the insert: 3-7 followed by 7-3
// fails here.
PairSet sweep(SweepAndPrune& sap) {
    PairSet pairs;
    sap.findPairs([&](std::uint32_t a, std::uint32_t b) {
        const bool fresh = pairs.insert({std::min(a, b), std::max(a, b)}).second;
        EXPECT_TRUE(fresh) << "pair " << a << "-" << b << " reported twice";
    });
    return pairs;
}

// The index serves as the id, so present must be as long as boxes. Starting j at i + 1 keeps a box
// from pairing with itself and puts the smaller id first.
PairSet bruteForce(const std::vector<Aabb>& boxes, const std::vector<bool>& present) {
    PairSet pairs;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            if (present[i] && present[j] && boxes[i].overlaps(boxes[j])) {
                pairs.insert({i, j});
            }
        }
    }
    return pairs;
}

TEST(PhysicsSweepAndPrune, FindsExactlyTheOverlappingBoundsWhileBoxesMoveAppearAndVanish) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f);
    std::uniform_real_distribution<float> half(0.2f, 3.0f);
    std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
    // Both ends are inclusive, so 79 is the last of the 80 boxes.
    std::uniform_int_distribution<int> pick(0, 79);

    std::vector<Aabb> boxes(80);
    std::vector<bool> present(80, false);
    SweepAndPrune sap;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const glm::vec3 c(pos(rng), pos(rng) * 0.2f, pos(rng));
        const glm::vec3 h(half(rng), half(rng), half(rng));
        boxes[i] = {c - h, c + h};
        // Ids 3, 7, 11 and so on start absent, which leaves 60 of the 80 boxes inside.
        if (i % 4 != 3) {
            sap.set(i, boxes[i]);
            present[i] = true;
        }
    }
    for (int pass = 0; pass < 60; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(sweep(sap), bruteForce(boxes, present));
        // Move every box a little (so the x order changes), flip a few in or out.
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            const glm::vec3 d(jitter(rng), jitter(rng) * 0.2f, jitter(rng));
            boxes[i].min += d;
            boxes[i].max += d;
            // Absent boxes drift as well, but the finder learns their bounds only when they are
            // put back in.
            if (present[i]) {
                sap.set(i, boxes[i]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<std::uint32_t>(pick(rng));
            if (present[i]) {
                sap.erase(i);
            } else {
                sap.set(i, boxes[i]);
            }
            // The same id can be drawn twice in one pass, so the record has to flip straight after
            // each change.
            present[i] = !present[i];
            EXPECT_EQ(sap.contains(i), present[i]);
        }
    }
    EXPECT_EQ(sap.size(), static_cast<size_t>(std::count(present.begin(), present.end(), true)));
}

// Boxes along a road in z, then the same road turned to run along x: the sweep follows the
// long side and finds the right pairs all the while.
TEST(PhysicsSweepAndPrune, TheSweepFollowsTheAxisTheBoxesSpreadAlong) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> along(0.0f, 300.0f);
    std::uniform_real_distribution<float> across(-7.0f, 7.0f);
    std::uniform_real_distribution<float> half(0.5f, 3.0f);
    std::vector<Aabb> road(120);
    for (Aabb& box : road) {
        const glm::vec3 c(across(rng), 0.0f, along(rng));
        const glm::vec3 h(half(rng), 1.0f, half(rng) * 2.0f);
        box = {c - h, c + h};
    }
    const std::vector<bool> present(road.size(), true);
    SweepAndPrune sap;
    for (std::uint32_t i = 0; i < road.size(); ++i) {
        sap.set(i, road[i]);
    }
    EXPECT_EQ(sweep(sap), bruteForce(road, present));
    // The centres spread over 300 units in z but only 14 in x, so z (axis 2) is the long side.
    EXPECT_EQ(sap.sweepAxis(), 2);

    // Swapping x and z in both corners keeps min below max and leaves the set of overlapping pairs
    // unchanged.
    auto turned = [](const Aabb& b) {
        return Aabb{{b.min.z, b.min.y, b.min.x}, {b.max.z, b.max.y, b.max.x}};
    };
    std::vector<Aabb> turnedRoad;
    for (std::uint32_t i = 0; i < road.size(); ++i) {
        turnedRoad.push_back(turned(road[i]));
        sap.set(i, turnedRoad.back());
    }
    // The same boxes moving: the sweep looks at their spread again within a few dozen passes.
    for (int pass = 0; pass < 40; ++pass) {
        // The pairs must be right on each pass, whichever axis is in use at the time.
        ASSERT_EQ(sweep(sap), bruteForce(turnedRoad, present)) << "pass " << pass;
    }
    EXPECT_EQ(sap.sweepAxis(), 0);
    // Without any overlaps the comparisons above would pass on two empty sets and prove little.
    EXPECT_FALSE(bruteForce(turnedRoad, present).empty());
}

TEST(PhysicsSweepAndPrune, TouchingBoundsArePairsAndEraseOfAnAbsentIdIsHarmless) {
    SweepAndPrune sap;
    // Boxes 7 and 3 share only the corner (1, 1, 1), so equal bounds have to count as overlapping.
    sap.set(7, {{0, 0, 0}, {1, 1, 1}});
    sap.set(3, {{1, 1, 1}, {2, 2, 2}});
    sap.set(5, {{2.01f, 0, 0}, {3, 1, 1}});
    sap.erase(42);
    sap.erase(5);
    // This id was present once, whereas 42 never was; both kinds of absence must be accepted.
    sap.erase(5);
    EXPECT_EQ(sweep(sap), (PairSet{{3, 7}}));
    sap.clear();
    EXPECT_EQ(sap.size(), 0u);
    EXPECT_TRUE(sweep(sap).empty());
}

} // namespace
} // namespace engine
