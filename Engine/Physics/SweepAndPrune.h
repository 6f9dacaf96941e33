#pragma once

#include "Engine/Physics/Geometry.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

// Broad phase: boxes kept sorted by their lower bound along the sweep axis, the axis on which
// the boxes spread widest (along a road that is its length, not the few lanes across it). The
// order survives between passes, so the insertion sort of a pass only moves the few boxes that
// overtook one another. After the first passes have sized its arrays it allocates nothing.
//
// Each box belongs to a group (its owner's choice, such as a layer and whether the box moves),
// each group sorted on its own, and a pass sweeps only the groups the owner lets meet: each
// such group with itself, and each such pair of groups together. Boxes of groups kept apart
// are never even compared, so a crowd of boxes that meet nothing of their own kind (cars that
// pass through each other, sensors that look for the cars alone) costs the sweep what the
// boxes they do meet cost, not what their whole crowd would.
class SweepAndPrune {
public:
    static constexpr size_t kGroups = 64;

    // Inserts the box of `id` into `group` (below kGroups) or updates it, moving it to `group`.
    void set(std::uint32_t id, const Aabb& box, std::uint8_t group = 0);
    void erase(std::uint32_t id);
    bool contains(std::uint32_t id) const { return id < slotOf_.size() && slotOf_[id] >= 0; }
    size_t size() const { return size_; }
    void clear();
    // Room for ids below `ids`, in any groups, without allocating.
    void reserve(size_t ids);
    // 0, 1 or 2 for x, y or z; findPairs looks at the spread again whenever boxes came or
    // went since, and every few passes while the same boxes move.
    int sweepAxis() const { return axis_; }

    // Calls onPair(idA, idB) once for every pair of boxes whose bounds overlap (touching
    // counts) and whose groups meet (meets(g, h) with g <= h; a group may or may not meet
    // itself), with the box of idA starting no higher along the sweep axis.
    template <class Meets, class F> void findPairs(Meets&& meets, F&& onPair) {
        sort();
        for (std::uint64_t gs = occupied_; gs != 0; gs &= gs - 1) {
            const auto g = static_cast<std::uint8_t>(std::countr_zero(gs));
            if (meets(g, g)) {
                sweepOne(groups_[g], onPair);
            }
            for (std::uint64_t hs = occupied_ & ~((std::uint64_t{2} << g) - 1); hs != 0; hs &= hs - 1) {
                const auto h = static_cast<std::uint8_t>(std::countr_zero(hs));
                if (meets(g, h)) {
                    sweepTwo(groups_[g], groups_[h], onPair);
                }
            }
        }
    }
    // Every group meets every group.
    template <class F> void findPairs(F&& onPair) {
        findPairs([](std::uint8_t, std::uint8_t) { return true; }, onPair);
    }

private:
    // The bounds as arrays, indexed by axis in the sweep's inner loop.
    struct Proxy {
        std::array<float, 3> min{};
        std::array<float, 3> max{};
        std::uint32_t id = 0;

        void setBox(const Aabb& box) {
            min = {box.min.x, box.min.y, box.min.z};
            max = {box.max.x, box.max.y, box.max.z};
        }
    };

    bool otherAxesOverlap(const Proxy& a, const Proxy& b) const {
        return a.min[a1_] <= b.max[a1_] && b.min[a1_] <= a.max[a1_] && a.min[a2_] <= b.max[a2_] &&
               b.min[a2_] <= a.max[a2_];
    }
    template <class F> void sweepOne(const std::vector<Proxy>& boxes, F& onPair) const {
        const size_t n = boxes.size();
        for (size_t i = 0; i < n; ++i) {
            const Proxy& a = boxes[i];
            const float end = a.max[a0_];
            for (size_t j = i + 1; j < n && boxes[j].min[a0_] <= end; ++j) {
                if (otherAxesOverlap(a, boxes[j])) {
                    onPair(a.id, boxes[j].id);
                }
            }
        }
    }
    // Two sorted lists walked together: the box starting lower looks ahead in the other list
    // for the boxes starting within its extent, so each overlapping pair is met once.
    template <class F>
    void sweepTwo(const std::vector<Proxy>& as, const std::vector<Proxy>& bs, F& onPair) const {
        size_t i = 0;
        size_t j = 0;
        while (i < as.size() && j < bs.size()) {
            if (as[i].min[a0_] <= bs[j].min[a0_]) {
                const Proxy& a = as[i++];
                for (size_t k = j; k < bs.size() && bs[k].min[a0_] <= a.max[a0_]; ++k) {
                    if (otherAxesOverlap(a, bs[k])) {
                        onPair(a.id, bs[k].id);
                    }
                }
            } else {
                const Proxy& b = bs[j++];
                for (size_t k = i; k < as.size() && as[k].min[a0_] <= b.max[a0_]; ++k) {
                    if (otherAxesOverlap(b, as[k])) {
                        onPair(b.id, as[k].id);
                    }
                }
            }
        }
    }

    // Brings every group into order along the sweep axis, picking it anew now and then.
    void sort();
    // Moves the sweep to a clearly wider axis; true when it did.
    bool chooseAxis();
    void setAxis(int axis);
    void eraseFrom(std::uint32_t id);

    std::array<std::vector<Proxy>, kGroups> groups_;
    std::uint64_t occupied_ = 0;        // bit g: groups_[g] holds boxes
    std::vector<std::int32_t> slotOf_;  // id -> index in its group, -1 when absent
    std::vector<std::uint8_t> groupOf_; // id -> its group, while present
    size_t size_ = 0;
    size_t capacity_ = 0; // ids every group in use has room for
    int axis_ = 0;
    size_t a0_ = 0; // the sweep axis and the two others, as indices
    size_t a1_ = 1;
    size_t a2_ = 2;
    size_t sizeAtAxisCheck_ = 0;
    int passesSinceAxisCheck_ = 0;
};

} // namespace engine
