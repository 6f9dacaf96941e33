#include "Source/Autopilot/LaneSense.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/GameData.h"

#include <algorithm>
#include <cmath>

namespace velkora {

namespace {

constexpr std::uint32_t kTrafficMask = static_cast<std::uint32_t>(Constants::LAYER_TRAFFIC_MASK);
constexpr int kLaneCount = static_cast<int>(kLaneX.size());

} // namespace

LaneViews senseLanes(engine::PhysicsSystem& physics, const glm::vec3& car, const SenseSettings& s,
                     const LaneViews& previous, float dt) {
    LaneViews views;
    std::array<engine::BoxCollider*, 4> beside{};
    for (int i = 0; i < kLaneCount; ++i) {
        LaneView& v = views[static_cast<size_t>(i)];
        const glm::vec3 origin{kLaneX[static_cast<size_t>(i)], car.y + s.senseHeight, car.z + s.noseOffset};
        v.freeDistance = s.lookahead;
        if (auto hit = physics.raycast(origin, {0.0f, 0.0f, 1.0f}, s.lookahead, kTrafficMask)) {
            v.freeDistance = hit->distance;
            v.ahead = hit->collider;
            v.aheadX = hit->collider->transform().position().x;
            v.aheadHalfWidth =
                0.5f * hit->collider->size().x * std::fabs(hit->collider->transform().lossyScale().x);
            const LaneView& before = previous[static_cast<size_t>(i)];
            if (dt > 0.0f && before.ahead == v.ahead) {
                v.closingSpeed = (before.freeDistance - v.freeDistance) / dt;
                v.tracked = true;
            }
        }
        const glm::vec3 level{origin.x, origin.y, car.z};
        v.occupiedBeside = physics.overlapSphere(level, s.besideRadius, kTrafficMask, beside) > 0;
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
