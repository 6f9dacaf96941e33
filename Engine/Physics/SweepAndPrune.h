#pragma once

#include "Engine/Physics/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Broad phase: boxes kept sorted by their lower bound along the sweep axis, the axis on which
// the boxes spread widest (along a road that is its length, not the few lanes across it). The
// order survives between passes, so the insertion sort of a pass only moves the few boxes that
// overtook one another. After the first passes have sized its arrays it allocates nothing.
class SweepAndPrune {
public:
    // Inserts the box of `id` or updates it.
    void set(std::uint32_t id, const Aabb& box);
    void erase(std::uint32_t id);
    bool contains(std::uint32_t id) const { return id < slotOf_.size() && slotOf_[id] >= 0; }
    size_t size() const { return proxies_.size(); }
    void clear();
    // Room for ids below `ids`, all in at once, without allocating.
    void reserve(size_t ids) {
        proxies_.reserve(ids);
        slotOf_.reserve(ids);
    }
    // 0, 1 or 2 for x, y or z; findPairs looks at the spread again whenever boxes came or
    // went since, and every few passes while the same boxes move.
    int sweepAxis() const { return axis_; }

    // Calls onPair(idA, idB) once for every pair of boxes whose bounds overlap (touching
    // counts), with the box of idA starting lower along the sweep axis.
    template <class F> void findPairs(F&& onPair) {
        sort();
        const size_t a0 = static_cast<size_t>(axis_);
        const size_t a1 = (a0 + 1) % 3;
        const size_t a2 = (a0 + 2) % 3;
        const size_t n = proxies_.size();
        for (size_t i = 0; i < n; ++i) {
            const Proxy& a = proxies_[i];
            const float end = a.max[a0];
            for (size_t j = i + 1; j < n && proxies_[j].min[a0] <= end; ++j) {
                const Proxy& b = proxies_[j];
                if (a.min[a1] <= b.max[a1] && b.min[a1] <= a.max[a1] && a.min[a2] <= b.max[a2] &&
                    b.min[a2] <= a.max[a2]) {
                    onPair(a.id, b.id);
                }
            }
        }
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

    // Brings the boxes into order along the sweep axis, picking it anew now and then.
    void sort();
    // Moves the sweep to a clearly wider axis; true when it did.
    bool chooseAxis();

    std::vector<Proxy> proxies_;
    std::vector<std::int32_t> slotOf_; // id -> index in proxies_, -1 when absent
    int axis_ = 0;
    size_t sizeAtAxisCheck_ = 0;
    int passesSinceAxisCheck_ = 0;
};

} // namespace engine
