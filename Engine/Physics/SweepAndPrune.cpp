#include "Engine/Physics/SweepAndPrune.h"

namespace engine {

void SweepAndPrune::set(std::uint32_t id, const Aabb& box) {
    if (id >= slotOf_.size()) {
        slotOf_.resize(static_cast<size_t>(id) + 1, -1);
    }
    if (slotOf_[id] >= 0) {
        proxies_[static_cast<size_t>(slotOf_[id])].box = box;
        return;
    }
    slotOf_[id] = static_cast<std::int32_t>(proxies_.size());
    proxies_.push_back({box, id});
}

void SweepAndPrune::erase(std::uint32_t id) {
    if (!contains(id)) {
        return;
    }
    // Erasing keeps the remaining boxes in order, so the next sort stays cheap.
    const auto index = static_cast<size_t>(slotOf_[id]);
    proxies_.erase(proxies_.begin() + static_cast<std::ptrdiff_t>(index));
    slotOf_[id] = -1;
    for (size_t i = index; i < proxies_.size(); ++i) {
        slotOf_[proxies_[i].id] = static_cast<std::int32_t>(i);
    }
}

void SweepAndPrune::clear() {
    proxies_.clear();
    slotOf_.assign(slotOf_.size(), -1);
}

void SweepAndPrune::sort() {
    // Insertion sort: near-linear on the almost sorted order left by the previous pass.
    for (size_t i = 1; i < proxies_.size(); ++i) {
        const Proxy moving = proxies_[i];
        size_t j = i;
        while (j > 0 && proxies_[j - 1].box.min.x > moving.box.min.x) {
            proxies_[j] = proxies_[j - 1];
            --j;
        }
        proxies_[j] = moving;
    }
    for (size_t i = 0; i < proxies_.size(); ++i) {
        slotOf_[proxies_[i].id] = static_cast<std::int32_t>(i);
    }
}

} // namespace engine
