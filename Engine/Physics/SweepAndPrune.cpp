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

void SweepAndPrune::reserve(size_t ids) {
    capacity_ = std::max(capacity_, ids);
    slotOf_.reserve(capacity_);
    groupOf_.reserve(capacity_);
    for (std::uint64_t gs = occupied_; gs != 0; gs &= gs - 1) {
        groups_[static_cast<size_t>(std::countr_zero(gs))].reserve(capacity_);
    }
}

void SweepAndPrune::set(std::uint32_t id, const Aabb& box, std::uint8_t group) {
    if (id >= slotOf_.size()) {
        slotOf_.resize(static_cast<size_t>(id) + 1, -1);
        groupOf_.resize(static_cast<size_t>(id) + 1, 0);
    }
    if (slotOf_[id] >= 0) {
        if (groupOf_[id] == group) {
            groups_[group][static_cast<size_t>(slotOf_[id])].setBox(box);
            return;
        }
        eraseFrom(id);
    }
    std::vector<Proxy>& boxes = groups_[group];
    if (boxes.capacity() < capacity_) {
        boxes.reserve(capacity_); // a group taken into use gets the room all groups have
    }
    slotOf_[id] = static_cast<std::int32_t>(boxes.size());
    groupOf_[id] = group;
    Proxy& p = boxes.emplace_back();
    p.setBox(box);
    p.id = id;
    occupied_ |= std::uint64_t{1} << group;
    ++size_;
}

void SweepAndPrune::erase(std::uint32_t id) {
    if (contains(id)) {
        eraseFrom(id);
    }
}

void SweepAndPrune::eraseFrom(std::uint32_t id) {
    // Erasing keeps the remaining boxes in order, so the next sort stays cheap.
    const std::uint8_t group = groupOf_[id];
    std::vector<Proxy>& boxes = groups_[group];
    const auto index = static_cast<size_t>(slotOf_[id]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(index));
    slotOf_[id] = -1;
    for (size_t i = index; i < boxes.size(); ++i) {
        slotOf_[boxes[i].id] = static_cast<std::int32_t>(i);
    }
    if (boxes.empty()) {
        occupied_ &= ~(std::uint64_t{1} << group);
    }
    --size_;
}

void SweepAndPrune::clear() {
    for (std::vector<Proxy>& boxes : groups_) {
        boxes.clear();
    }
    occupied_ = 0;
    size_ = 0;
    slotOf_.assign(slotOf_.size(), -1);
}

void SweepAndPrune::setAxis(int axis) {
    axis_ = axis;
    a0_ = static_cast<size_t>(axis);
    a1_ = (a0_ + 1) % 3;
    a2_ = (a0_ + 2) % 3;
}

void SweepAndPrune::sort() {
    if (size_ == 0) {
        return;
    }
    const size_t axis = a0_;
    // The spread of the boxes changes slowly: look at it again now and then, and whenever
    // boxes came or went.
    if (size_ != sizeAtAxisCheck_ || ++passesSinceAxisCheck_ >= kPassesBetweenAxisChecks) {
        sizeAtAxisCheck_ = size_;
        passesSinceAxisCheck_ = 0;
        if (chooseAxis()) {
            const size_t now = a0_;
            for (std::uint64_t gs = occupied_; gs != 0; gs &= gs - 1) {
                std::vector<Proxy>& boxes = groups_[static_cast<size_t>(std::countr_zero(gs))];
                std::sort(boxes.begin(), boxes.end(),
                          [now](const Proxy& a, const Proxy& b) { return a.min[now] < b.min[now]; });
                for (size_t i = 0; i < boxes.size(); ++i) {
                    slotOf_[boxes[i].id] = static_cast<std::int32_t>(i);
                }
            }
            return;
        }
    }
    // Insertion sort: near-linear on the almost sorted order left by the previous pass. Only
    // the boxes it moves change their slots.
    for (std::uint64_t gs = occupied_; gs != 0; gs &= gs - 1) {
        std::vector<Proxy>& boxes = groups_[static_cast<size_t>(std::countr_zero(gs))];
        for (size_t i = 1; i < boxes.size(); ++i) {
            const float key = boxes[i].min[axis];
            if (!(boxes[i - 1].min[axis] > key)) {
                continue;
            }
            const Proxy moving = boxes[i];
            size_t j = i;
            while (j > 0 && boxes[j - 1].min[axis] > key) {
                boxes[j] = boxes[j - 1];
                slotOf_[boxes[j].id] = static_cast<std::int32_t>(j);
                --j;
            }
            boxes[j] = moving;
            slotOf_[moving.id] = static_cast<std::int32_t>(j);
        }
    }
}

bool SweepAndPrune::chooseAxis() {
    glm::vec3 lo(std::numeric_limits<float>::infinity());
    glm::vec3 hi(-std::numeric_limits<float>::infinity());
    for (std::uint64_t gs = occupied_; gs != 0; gs &= gs - 1) {
        for (const Proxy& p : groups_[static_cast<size_t>(std::countr_zero(gs))]) {
            const glm::vec3 min(p.min[0], p.min[1], p.min[2]);
            lo = glm::min(lo, min);
            hi = glm::max(hi, min);
        }
    }
    const glm::vec3 spread = hi - lo;
    const int widest = spread.x >= spread.z ? (spread.x >= spread.y ? 0 : 1) : (spread.z >= spread.y ? 2 : 1);
    if (widest == axis_ || !(spread[widest] > kAxisSwitchRatio * spread[axis_])) {
        return false;
    }
    setAxis(widest);
    return true;
}

} // namespace engine
