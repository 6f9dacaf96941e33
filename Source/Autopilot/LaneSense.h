#pragma once

#include <glm/vec3.hpp>

#include <array>

namespace engine {
class BoxCollider;
class PhysicsSystem;
} // namespace engine

namespace velkora {

// What the built-in driver knows about the road around the player's car.
inline constexpr std::array<float, 4> kLaneX{-5.0f, -1.75f, 1.75f, 5.0f};

// One lane as seen from the player's car this frame.
struct LaneView {
    float freeDistance = 0.0f;   // to the first traffic car ahead (lookahead when none)
    float closingSpeed = 0.0f;   // how fast that gap shrinks (units/s; 0 when unknown)
    bool occupiedBeside = false; // a traffic car level with the player's car
    const void* ahead = nullptr; // identity of the first car ahead (compared only)
    float aheadX = 0.0f;         // its x
};

using LaneViews = std::array<LaneView, 4>;

struct SenseSettings {
    float lookahead = 60.0f;     // units ahead along each lane
    float noseOffset = 2.4f;     // rays start this far in front of the car's centre
    float besideRadius = 2.6f;   // overlap sphere at the car's depth in each lane
    float senseHeight = 0.6f;    // above the car's origin
    float reactionTime = 1.2f;   // seconds of closing counted against a lane's gap
    float minSafeGap = 12.0f;    // a lane with less room ahead is not moved into
    float laneHysteresis = 8.0f; // room another lane must offer over the current one
    float brakeGap = 9.0f;       // brake when the own lane is this tight with nowhere to go
};

// Casts one ray ahead per lane and one overlap test beside the car per lane against the
// traffic layer. `previous` (last frame's views) and `dt` give the closing speeds of cars seen
// in both frames.
LaneViews senseLanes(engine::PhysicsSystem& physics, const glm::vec3& carPosition,
                     const SenseSettings& settings, const LaneViews& previous, float dt);

// The lane nearest to x.
int nearestLane(float x);

// A lane's room once the closing speed had `reactionTime` seconds to eat into it.
float effectiveGap(const LaneView& lane, const SenseSettings& settings);

// The weaving choice: stay in `current` or move one lane over to the freest neighbour that
// has nobody beside the car and room ahead. `committed` (the lane a change is heading for)
// is kept while it stays safe, so the driver does not waver mid-change.
int chooseDriveLane(const LaneViews& lanes, int current, int committed, const SenseSettings& settings);

// Whether the driver should brake: its own lane is too tight and it is not leaving it.
bool shouldBrake(const LaneViews& lanes, int current, int target, const SenseSettings& settings);

// The crash choice: the x of the nearest traffic car ahead in any lane, or `fallbackX` when
// the road ahead is empty.
float chooseCrashTarget(const LaneViews& lanes, float fallbackX);

// A three-way steering decision (-1 left, 0 none, +1 right) for ramped steering at
// `steerRate` per second: it lets go early enough for the ramp-down to stop the car near
// the target.
int steerCommand(float carX, float targetX, float lateralVelocity, float steerRate);

// A tilt in g that steers the car towards the target (proportional, within -1..1).
float tiltCommand(float carX, float targetX, float lateralVelocity);

} // namespace velkora
