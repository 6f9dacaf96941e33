#include "Engine/Physics/SweepAndPrune.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The sweep moves to another axis only when the boxes spread this much wider on it, so boxes
// spread about evenly do not make it switch back and forth (each switch sorts from scratch).
constexpr float kAxisSwitchRatio = 2.0f;
// Passes between two looks at the spread while the same boxes move about.
constexpr int kPassesBetweenAxisChecks = 32;

} // namespace

void SweepAndPrune::set(std::uint32_t id, const Aabb& box) {
    if (id >= slotOf_.size()) {
        slotOf_.resize(static_cast<size_t>(id) + 1, -1);
    }
    if (slotOf_[id] >= 0) {
        proxies_[static_cast<size_t>(slotOf_[id])].setBox(box);
        return;
    }
    slotOf_[id] = static_cast<std::int32_t>(proxies_.size());
    Proxy& p = proxies_.emplace_back();
    p.setBox(box);
    p.id = id;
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
    if (proxies_.empty()) {
        return;
    }
    // The spread of the boxes changes slowly: look at it again now and then, and whenever
    // boxes came or went.
    if (proxies_.size() != sizeAtAxisCheck_ || ++passesSinceAxisCheck_ >= kPassesBetweenAxisChecks) {
        sizeAtAxisCheck_ = proxies_.size();
        passesSinceAxisCheck_ = 0;
        if (chooseAxis()) {
            const auto axis = static_cast<size_t>(axis_);
            std::sort(proxies_.begin(), proxies_.end(),
                      [axis](const Proxy& a, const Proxy& b) { return a.min[axis] < b.min[axis]; });
            for (size_t i = 0; i < proxies_.size(); ++i) {
                slotOf_[proxies_[i].id] = static_cast<std::int32_t>(i);
            }
            return;
        }
    }
    // Insertion sort: near-linear on the almost sorted order left by the previous pass. Only
    // the boxes it moves change their slots.
    const auto axis = static_cast<size_t>(axis_);
    for (size_t i = 1; i < proxies_.size(); ++i) {
        const float key = proxies_[i].min[axis];
        if (!(proxies_[i - 1].min[axis] > key)) {
            continue;
        }
        const Proxy moving = proxies_[i];
        size_t j = i;
        while (j > 0 && proxies_[j - 1].min[axis] > key) {
            proxies_[j] = proxies_[j - 1];
            slotOf_[proxies_[j].id] = static_cast<std::int32_t>(j);
            --j;
        }
        proxies_[j] = moving;
        slotOf_[moving.id] = static_cast<std::int32_t>(j);
    }
}

bool SweepAndPrune::chooseAxis() {
    glm::vec3 lo(std::numeric_limits<float>::infinity());
    glm::vec3 hi(-std::numeric_limits<float>::infinity());
    for (const Proxy& p : proxies_) {
        const glm::vec3 min(p.min[0], p.min[1], p.min[2]);
        lo = glm::min(lo, min);
        hi = glm::max(hi, min);
    }
    const glm::vec3 spread = hi - lo;
    const int widest = spread.x >= spread.z ? (spread.x >= spread.y ? 0 : 1) : (spread.z >= spread.y ? 2 : 1);
    if (widest == axis_ || !(spread[widest] > kAxisSwitchRatio * spread[axis_])) {
        return false;
    }
    axis_ = widest;
    return true;
}

} // namespace engine
