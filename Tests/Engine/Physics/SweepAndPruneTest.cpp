/*
 * Checks the pairs a SweepAndPrune reports against a plain test of every two boxes. The random
 * tests keep their own copy of the state (bounds, who is present, which group) beside the sweep
 * and must change both together, since the expected set is worked out from the copy alone. Both
 * sides store a pair as smaller id, larger id, so that the sets compare directly. The generators
 * have fixed seeds, so a failing pass number can be reached again.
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

// Runs one pass and gathers its pairs. Nothing is assumed about which id of a pair comes first, so
// the two are put in order before they are stored.
PairSet sweep(SweepAndPrune& sap) {
    PairSet pairs;
    sap.findPairs([&](std::uint32_t a, std::uint32_t b) {
        // The set would swallow a repeated pair without a sign, so the result of the insert is
        // what shows that each pair came once.
        const bool fresh = pairs.insert({std::min(a, b), std::max(a, b)}).second;
        EXPECT_TRUE(fresh) << "pair " << a << "-" << b << " reported twice";
    });
    return pairs;
}

// An index into boxes is the id used in the sweep. Since j starts at i + 1, the pairs come out
// smaller id first, the form sweep() stores, and no box is paired with itself.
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
    std::uniform_int_distribution<int> pick(0, 79);

    std::vector<Aabb> boxes(80);
    std::vector<bool> present(80, false);
    SweepAndPrune sap;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        // Heights are squeezed to a fifth: centres lie within -4..4 in y but -20..20 in x and z.
        const glm::vec3 c(pos(rng), pos(rng) * 0.2f, pos(rng));
        const glm::vec3 h(half(rng), half(rng), half(rng));
        boxes[i] = {c - h, c + h};
        // Ids 3, 7, 11 and so on start absent, 20 of the 80, so that the flips below have boxes to
        // bring in from the first pass.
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
            // Both corners move by the same d, so a box keeps its size. Absent boxes drift too, in
            // the copy only; when one is flipped in later, set() gets the place it has reached by
            // then.
            boxes[i].min += d;
            boxes[i].max += d;
            if (present[i]) {
                sap.set(i, boxes[i]);
            }
        }
        // The same box may be drawn twice in a pass. It then flips back, which works because
        // present is updated after each draw.
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<std::uint32_t>(pick(rng));
            if (present[i]) {
                sap.erase(i);
            } else {
                sap.set(i, boxes[i]);
            }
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
        // Centres spread over 300 units in z, 14 in x and none in y, so z is the long side and
        // axis 2 is expected below.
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
    EXPECT_EQ(sap.sweepAxis(), 2);

    auto turned = [](const Aabb& b) {
        // Swapping x and z in both corners keeps min below max on each axis. Done to all the boxes
        // alike, it leaves the same pairs overlapping.
        return Aabb{{b.min.z, b.min.y, b.min.x}, {b.max.z, b.max.y, b.max.x}};
    };
    std::vector<Aabb> turnedRoad;
    for (std::uint32_t i = 0; i < road.size(); ++i) {
        turnedRoad.push_back(turned(road[i]));
        // The id is already in the sweep, so this replaces its bounds and does not add a box.
        sap.set(i, turnedRoad.back());
    }
    // The same boxes moving: the sweep looks at their spread again within a few dozen passes.
    for (int pass = 0; pass < 40; ++pass) {
        // The pairs must be right in each pass, including those that still sweep along the old
        // axis; the axis itself is checked only after the loop.
        ASSERT_EQ(sweep(sap), bruteForce(turnedRoad, present)) << "pass " << pass;
    }
    EXPECT_EQ(sap.sweepAxis(), 0);
    // Two empty sets would also compare equal, so this makes sure that there was something to
    // find.
    EXPECT_FALSE(bruteForce(turnedRoad, present).empty());
}

// Boxes in groups, some pairs of groups (and some groups with themselves) kept apart: a pass
// finds exactly the overlapping pairs of groups that meet, while boxes move, change groups,
// appear and vanish, including boxes that only touch across groups.
TEST(PhysicsSweepAndPrune, FindsThePairsOfTheGroupsThatMeetAndNoOthers) {
    constexpr std::uint8_t kGroupCount = 5;
    // meets[g][h]: 0 and 1 meet everything but 1 not itself; 2 meets only 0 and itself;
    // 3 meets only 1; 4 (the highest bit of the table's use) meets 0, 3 and itself.
    constexpr bool meets[kGroupCount][kGroupCount] = {
        {true, true, true, true, true},    {true, false, false, true, false},
        {true, false, true, false, false}, {true, true, false, false, false},
        {true, false, false, false, true},
    };
    // The sweep is expected to ask with the lower group first. expected() orders its groups the
    // same way before it reads the table.
    const auto meet = [&](std::uint8_t g, std::uint8_t h) {
        EXPECT_LE(g, h);
        return meets[g][h];
    };
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> along(0.0f, 60.0f);
    std::uniform_real_distribution<float> across(-6.0f, 6.0f);
    std::uniform_real_distribution<float> half(0.3f, 4.0f);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    std::uniform_int_distribution<int> pickGroup(0, kGroupCount - 1);
    constexpr std::uint32_t kBoxes = 90;
    std::uniform_int_distribution<std::uint32_t> pick(0, kBoxes - 1);

    std::vector<Aabb> boxes(kBoxes);
    std::vector<std::uint8_t> groups(kBoxes);
    std::vector<bool> present(kBoxes, true);
    for (std::uint32_t i = 0; i < kBoxes; ++i) {
        const glm::vec3 c(across(rng), 0.0f, along(rng));
        // All random boxes span -1..1 in y, so whether two of them overlap is settled by x and z.
        const glm::vec3 h(half(rng) * 0.5f, 1.0f, half(rng));
        boxes[i] = {c - h, c + h};
        groups[i] = static_cast<std::uint8_t>(pickGroup(rng));
    }
    // Exactly touching pairs across groups that meet (0-1 along z, 0-4 along x) and that do not (1-2).
    boxes[0] = {{0, 0, 100}, {1, 1, 102}};
    // Box 1 begins at z = 102, where box 0 ends, and box 3 at z = 104, where box 1 ends. Box 2
    // begins at x = 1, where box 0 ends. Random boxes start out at z = 64 or less, clear of these
    // four.
    boxes[1] = {{0, 0, 102}, {1, 1, 104}};
    boxes[2] = {{1, 0, 100}, {2, 1, 101}};
    boxes[3] = {{0, 0, 104}, {1, 1, 105}};
    groups[0] = 0;
    groups[1] = 1;
    groups[2] = 4;
    groups[3] = 2;
    // Captures by reference, so each call sees the boxes, groups and presence as they are at that
    // moment.
    auto expected = [&] {
        PairSet pairs;
        for (std::uint32_t i = 0; i < kBoxes; ++i) {
            for (std::uint32_t j = i + 1; j < kBoxes; ++j) {
                const auto g = std::min(groups[i], groups[j]);
                const auto h = std::max(groups[i], groups[j]);
                if (present[i] && present[j] && meets[g][h] && boxes[i].overlaps(boxes[j])) {
                    pairs.insert({i, j});
                }
            }
        }
        return pairs;
    };
    auto sweepMeeting = [&](SweepAndPrune& sap) {
        PairSet pairs;
        sap.findPairs(meet, [&](std::uint32_t a, std::uint32_t b) {
            EXPECT_TRUE(pairs.insert({std::min(a, b), std::max(a, b)}).second) << a << "-" << b;
        });
        return pairs;
    };

    SweepAndPrune sap;
    for (std::uint32_t i = 0; i < kBoxes; ++i) {
        sap.set(i, boxes[i], groups[i]);
    }
    const PairSet first = sweepMeeting(sap);
    EXPECT_EQ(first, expected());
    // Spells out the touching cases by id. Boxes 1 and 3 touch as well, but their groups 1 and 2
    // do not meet.
    EXPECT_TRUE(first.count({0, 1}) && first.count({0, 2}) && !first.count({1, 3}));
    for (int pass = 0; pass < 50; ++pass) {
        SCOPED_TRACE(pass);
        // Starts at 4 so that the four hand-placed boxes keep their exact shared faces. They can
        // still change group or vanish, as pick covers all ids.
        for (std::uint32_t i = 4; i < kBoxes; ++i) {
            const glm::vec3 d(jitter(rng) * 0.3f, 0.0f, jitter(rng));
            boxes[i].min += d;
            boxes[i].max += d;
            if (present[i]) {
                sap.set(i, boxes[i], groups[i]);
            }
        }
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t i = pick(rng);
            // At most one group change per pass, and only for a box that is present; otherwise the
            // draw flips the box in or out.
            if (k == 0 && present[i]) {
                groups[i] = static_cast<std::uint8_t>(pickGroup(rng)); // a layer or body change
                sap.set(i, boxes[i], groups[i]);
            } else if (present[i]) {
                sap.erase(i);
                present[i] = false;
            } else {
                sap.set(i, boxes[i], groups[i]);
                present[i] = true;
            }
        }
        ASSERT_EQ(sweepMeeting(sap), expected());
        // Every group meeting every group is the plain sweep.
        ASSERT_EQ(sweep(sap), bruteForce(boxes, present));
    }
    EXPECT_EQ(sap.size(), static_cast<size_t>(std::count(present.begin(), present.end(), true)));
}

TEST(PhysicsSweepAndPrune, TouchingBoundsArePairsAndEraseOfAnAbsentIdIsHarmless) {
    SweepAndPrune sap;
    sap.set(7, {{0, 0, 0}, {1, 1, 1}});
    // Shares just the corner (1, 1, 1) with box 7, the least contact there is. The higher id goes
    // in first, yet the pair is expected as {3, 7}.
    sap.set(3, {{1, 1, 1}, {2, 2, 2}});
    sap.set(5, {{2.01f, 0, 0}, {3, 1, 1}});
    sap.erase(42);
    sap.erase(5);
    // The second erase of 5 meets an id that was there and is gone, while 42 was never set.
    // Neither may disturb the other boxes.
    sap.erase(5);
    EXPECT_EQ(sweep(sap), (PairSet{{3, 7}}));
    sap.clear();
    EXPECT_EQ(sap.size(), 0u);
    EXPECT_TRUE(sweep(sap).empty());
}

} // namespace
} // namespace engine
