#include "Source/Autopilot/LaneSense.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Geometry.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/GameData.h"

#include <algorithm>
#include <cmath>

namespace velkora {

namespace {

constexpr std::uint32_t kTrafficMask = static_cast<std::uint32_t>(Constants::LAYER_TRAFFIC_MASK);
constexpr int kLaneCount = static_cast<int>(kLaneX.size());

// A traffic collider near the car, with its world box.
struct Nearby {
    engine::BoxCollider* collider;
    const engine::Obb* box;
    engine::Aabb bounds; // of the box, a little widened: what misses them misses the box
    std::uint32_t index; // in the world, which breaks ties between equally near hits
};

// Widens bounds against the rounding of their arithmetic, so a bounds test never turns away
// a box the exact test would meet.
constexpr float kBoundsMargin = 0.01f;

// Fills one lane's view from what the ray ahead and the sphere beside meet.
void look(LaneView& v, int lane, const LaneViews& previous, float dt, float hitDistance,
          engine::BoxCollider* hit) {
    if (hit) {
        v.freeDistance = hitDistance;
        v.ahead = hit;
        v.aheadX = hit->transform().position().x;
        v.aheadHalfWidth = 0.5f * hit->size().x * std::fabs(hit->transform().lossyScale().x);
        const LaneView& before = previous[static_cast<size_t>(lane)];
        if (dt > 0.0f && before.ahead == v.ahead) {
            v.closingSpeed = (before.freeDistance - v.freeDistance) / dt;
            v.tracked = true;
        }
    }
}

// One query per lane ahead and one beside: the way to look when many cars are near.
LaneViews senseLaneByLane(engine::PhysicsSystem& physics, const glm::vec3& car, const SenseSettings& s,
                          const LaneViews& previous, float dt) {
    LaneViews views;
    std::array<engine::BoxCollider*, 4> beside{};
    for (int i = 0; i < kLaneCount; ++i) {
        LaneView& v = views[static_cast<size_t>(i)];
        const glm::vec3 origin{kLaneX[static_cast<size_t>(i)], car.y + s.senseHeight, car.z + s.noseOffset};
        v.freeDistance = s.lookahead;
        const auto hit = physics.raycast(origin, {0.0f, 0.0f, 1.0f}, s.lookahead, kTrafficMask);
        look(v, i, previous, dt, hit ? hit->distance : 0.0f, hit ? hit->collider : nullptr);
        const glm::vec3 level{origin.x, origin.y, car.z};
        v.occupiedBeside = physics.overlapSphere(level, s.besideRadius, kTrafficMask, beside) > 0;
    }
    return views;
}

} // namespace

LaneViews senseLanes(engine::PhysicsSystem& physics, const glm::vec3& car, const SenseSettings& s,
                     const LaneViews& previous, float dt) {
    // Every box a lane's ray or beside sphere can meet touches the sphere around the whole
    // looked-at stretch, so one query finds them all, and each lane then tests just those
    // boxes, with the world's own ray and sphere tests: the same answers as a query per lane.
    const float y = car.y + s.senseHeight;
    const glm::vec3 lo{kLaneX.front() - s.besideRadius, y - s.besideRadius,
                       car.z + std::min(-s.besideRadius, s.noseOffset)};
    const glm::vec3 hi{kLaneX.back() + s.besideRadius, y + s.besideRadius,
                       car.z + std::max(s.besideRadius, s.noseOffset + s.lookahead)};
    const glm::vec3 middle = 0.5f * (lo + hi);
    const float reach = 0.5f * glm::length(hi - lo) + 0.01f; // a hair more for the rounding
    std::array<engine::BoxCollider*, 16> found{};
    const size_t count = physics.overlapSphere(middle, reach, kTrafficMask, found);
    if (count > found.size()) {
        return senseLaneByLane(physics, car, s, previous, dt);
    }
    std::array<Nearby, found.size()> nearby{};
    size_t n = 0;
    for (size_t k = 0; k < count; ++k) {
        const engine::ColliderId id = found[k]->colliderId();
        if (const engine::Obb* box = physics.world().colliderBox(id)) {
            nearby[n++] = {found[k], box, box->bounds().inflated(kBoundsMargin), id.index};
        }
    }

    LaneViews views;
    const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
    for (int i = 0; i < kLaneCount; ++i) {
        LaneView& v = views[static_cast<size_t>(i)];
        const glm::vec3 origin{kLaneX[static_cast<size_t>(i)], y, car.z + s.noseOffset};
        const glm::vec3 level{origin.x, origin.y, car.z};
        v.freeDistance = s.lookahead;
        const engine::Aabb ray{origin, origin + ahead * s.lookahead};
        const engine::Aabb sphere{level - glm::vec3(s.besideRadius), level + glm::vec3(s.besideRadius)};
        const Nearby* best = nullptr;
        float bestDistance = 0.0f;
        for (size_t k = 0; k < n; ++k) {
            const Nearby& c = nearby[k];
            if (c.bounds.overlaps(ray)) {
                const auto hit = engine::intersectRayObb(origin, ahead, s.lookahead, *c.box);
                if (hit && (!best || hit->distance < bestDistance ||
                            (hit->distance == bestDistance && c.index < best->index))) {
                    best = &c;
                    bestDistance = hit->distance;
                }
            }
            v.occupiedBeside = v.occupiedBeside || (c.bounds.overlaps(sphere) &&
                                                    engine::sphereOverlapsObb(level, s.besideRadius, *c.box));
        }
        look(v, i, previous, dt, bestDistance, best ? best->collider : nullptr);
    }
    return views;
}

int nearestLane(float x) {
    int best = 0;
    for (int i = 1; i < kLaneCount; ++i) {
        if (std::fabs(kLaneX[static_cast<size_t>(i)] - x) <
            std::fabs(kLaneX[static_cast<size_t>(best)] - x)) {
            best = i;
        }
    }
    return best;
}

float effectiveGap(const LaneView& lane, const SenseSettings& s) {
    return lane.freeDistance - std::max(0.0f, lane.closingSpeed) * s.reactionTime;
}

int chooseDriveLane(const LaneViews& lanes, int current, int committed, const SenseSettings& s,
                    bool closePass) {
    auto safe = [&](int i) {
        const LaneView& v = lanes[static_cast<size_t>(i)];
        return !v.occupiedBeside && effectiveGap(v, s) > s.minSafeGap;
    };
    auto open = [&](int i) {
        const LaneView& v = lanes[static_cast<size_t>(i)];
        return !v.occupiedBeside && v.freeDistance > s.brakeGap;
    };
    if (committed != current && committed >= 0 && committed < kLaneCount &&
        std::abs(committed - current) == 1 && (safe(committed) || (closePass && open(committed)))) {
        return committed;
    }
    int best = current;
    float bestGap = effectiveGap(lanes[static_cast<size_t>(current)], s) + s.laneHysteresis;
    for (int i : {current - 1, current + 1}) {
        if (i < 0 || i >= kLaneCount || !safe(i)) {
            continue;
        }
        if (const float gap = effectiveGap(lanes[static_cast<size_t>(i)], s); gap > bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

float swerveSeconds(float distance, float topSpeed, float steerRate) {
    if (distance <= 0.0f || topSpeed <= 0.0f) {
        return 0.0f;
    }
    const float ramp = steerRate > 0.0f ? 1.0f / steerRate : 0.0f;
    const float duringRamp = 0.5f * topSpeed * ramp; // covered while the steering ramps up
    if (distance <= duringRamp) {
        return std::sqrt(2.0f * distance * ramp / topSpeed);
    }
    return 0.5f * ramp + distance / topSpeed;
}

bool holdLaneForClosePass(const LaneView& own, float ownSpeed, float swerveTime, const SenseSettings& s) {
    if (!own.ahead) {
        return false;
    }
    if (!own.tracked) {
        return true;
    }
    const float closing = own.closingSpeed;
    return closing > 0.0f && closing <= ownSpeed && own.freeDistance > closing * swerveTime + s.swerveGap;
}

bool shouldBrake(const LaneViews& lanes, int current, int target, const SenseSettings& s) {
    return target == current && effectiveGap(lanes[static_cast<size_t>(current)], s) < s.brakeGap;
}

std::optional<float> chooseCrashTarget(const LaneViews& lanes, const SenseSettings& s) {
    // Closing speeds are raw; the damage threshold is in shown units.
    const float strikeClosing =
        (GameData::fatalCollisionSpeedDifference + s.strikeMargin) / GameData::rawToRealSpeedMultiplier;
    const LaneView* nearest = nullptr;
    for (const LaneView& v : lanes) {
        if (v.ahead && v.closingSpeed >= strikeClosing &&
            (!nearest || v.freeDistance < nearest->freeDistance)) {
            nearest = &v;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    // Not past the outer lanes: the car rubs the road edge there and would only slow down.
    return std::clamp(nearest->aheadX, kLaneX.front(), kLaneX.back());
}

int steerCommand(float carX, float targetX, float lateralVelocity, float steerRate) {
    constexpr float kDeadband = 0.2f;
    // Released now, the steering ramps down over 1/rate seconds at about half the present speed.
    const float rampDown = steerRate > 0.0f ? 1.0f / steerRate : 0.0f;
    const float error = targetX - (carX + lateralVelocity * rampDown * 0.5f);
    if (error > kDeadband) {
        return 1;
    }
    if (error < -kDeadband) {
        return -1;
    }
    return 0;
}

float tiltCommand(float carX, float targetX, float lateralVelocity) {
    constexpr float kGain = 0.5f;     // g per unit of distance
    constexpr float kDamping = 0.05f; // g per unit/s of sideways speed
    return std::clamp(kGain * (targetX - carX) - kDamping * lateralVelocity, -1.0f, 1.0f);
}

} // namespace velkora
