#pragma once

#include "Engine/Physics/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

// Broad phase: boxes kept sorted by their lower x bound. The order survives between passes,
// so the insertion sort of a pass only moves the few boxes that overtook one another. After
// the first passes have sized its arrays it allocates nothing.
class SweepAndPrune {
public:
    // Inserts the box of `id` or updates it.
    void set(std::uint32_t id, const Aabb& box);
    void erase(std::uint32_t id);
    bool contains(std::uint32_t id) const { return id < slotOf_.size() && slotOf_[id] >= 0; }
    size_t size() const { return proxies_.size(); }
    void clear();

    // Calls onPair(idA, idB) once for every pair of boxes whose bounds overlap (touching
    // counts), with the box of idA starting at the lower x.
    template <class F> void findPairs(F&& onPair) {
        sort();
        const size_t n = proxies_.size();
        for (size_t i = 0; i < n; ++i) {
            const Proxy& a = proxies_[i];
            for (size_t j = i + 1; j < n && proxies_[j].box.min.x <= a.box.max.x; ++j) {
                const Proxy& b = proxies_[j];
                if (a.box.min.y <= b.box.max.y && b.box.min.y <= a.box.max.y && a.box.min.z <= b.box.max.z &&
                    b.box.min.z <= a.box.max.z) {
                    onPair(a.id, b.id);
                }
            }
        }
    }

private:
    struct Proxy {
        Aabb box;
        std::uint32_t id = 0;
    };

    void sort();

    std::vector<Proxy> proxies_;
    std::vector<std::int32_t> slotOf_; // id -> index in proxies_, -1 when absent
};

} // namespace engine
