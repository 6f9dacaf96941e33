#include "Source/Vehicles/TrafficCars/TrafficSenseIndex.h"

#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

namespace velkora {

size_t TrafficSenseIndex::bandOf(float x) {
    size_t band = 0;
    while (band < kBandSplits.size() && x >= kBandSplits[band]) {
        ++band;
    }
    return band;
}

void TrafficSenseIndex::refresh(const engine::PhysicsWorld& world, std::uint32_t layerMask) {
    if (built_ && revision_ == world.queryRevision(engine::QueryTriggers::Ignore) && mask_ == layerMask) {
        return;
    }
    built_ = true;
    revision_ = world.queryRevision(engine::QueryTriggers::Ignore);
    mask_ = layerMask;
    ++builds_;
    constexpr float kFar = std::numeric_limits<float>::max();
    const engine::Aabb everywhere{glm::vec3(-kFar), glm::vec3(kFar)};
    // Room for every collider the world has room for, in the gathering and in each band (a box
    // may lie in all of them): the index allocates only when the world itself grew.
    const size_t room = std::max<size_t>(world.colliderCapacity(), 64);
    if (gathered_.size() < room) {
        gathered_.resize(room);
        for (std::vector<Entry>& band : bands_) {
            band.reserve(room);
        }
    }
    size_t found = world.overlapBounds(everywhere, layerMask, gathered_);
    if (found > gathered_.size()) {
        gathered_.resize(found);
        found = world.overlapBounds(everywhere, layerMask, gathered_);
    }
    for (std::vector<Entry>& band : bands_) {
        band.clear();
    }
    longest_.fill(0.0f);
    boxes_ = 0;
    for (size_t i = 0; i < found && i < gathered_.size(); ++i) {
        const engine::Obb* box = world.colliderBox(gathered_[i]);
        if (!box) {
            continue;
        }
        ++boxes_;
        const glm::vec3 extent = glm::abs(box->axes[0]) * box->halfExtents.x +
                                 glm::abs(box->axes[1]) * box->halfExtents.y +
                                 glm::abs(box->axes[2]) * box->halfExtents.z + glm::vec3(kMargin);
        const Entry entry{{box->center - extent, box->center + extent}, box};
        const size_t last = bandOf(entry.bounds.max.x);
        for (size_t b = bandOf(entry.bounds.min.x); b <= last; ++b) {
            bands_[b].push_back(entry);
            longest_[b] = std::max(longest_[b], entry.bounds.max.z - entry.bounds.min.z);
        }
    }
    // The world hands the boxes over nearly in order along the road (its own lists are sorted
    // by their centres along the axis they spread on), so an insertion sort has little to do.
    for (std::vector<Entry>& band : bands_) {
        for (size_t i = 1; i < band.size(); ++i) {
            const Entry moving = band[i];
            size_t j = i;
            while (j > 0 && moving.bounds.min.z < band[j - 1].bounds.min.z) {
                band[j] = band[j - 1];
                --j;
            }
            band[j] = moving;
        }
    }
}

bool TrafficSenseIndex::stops(const glm::vec3& origin, const glm::vec3& unit, float length) const {
    const glm::vec3 end = origin + unit * length;
    const engine::Aabb ray{glm::min(origin, end) - glm::vec3(kMargin),
                           glm::max(origin, end) + glm::vec3(kMargin)};
    const size_t last = bandOf(ray.max.x);
    for (size_t b = bandOf(ray.min.x); b <= last; ++b) {
        const std::vector<Entry>& band = bands_[b];
        // No box starting before this reaches the ray along z.
        const float from = ray.min.z - longest_[b];
        auto it = std::lower_bound(band.begin(), band.end(), from,
                                   [](const Entry& e, float z) { return e.bounds.min.z < z; });
        for (; it != band.end() && it->bounds.min.z <= ray.max.z; ++it) {
            if (it->bounds.overlaps(ray) && engine::intersectRayObb(origin, unit, length, *it->box)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace velkora
