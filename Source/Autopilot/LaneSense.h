#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <optional>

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
    bool tracked = false;        // that car was seen last look too, so closingSpeed is measured
    bool occupiedBeside = false; // a traffic car level with the player's car
    const void* ahead = nullptr; // identity of the first car ahead (compared only)
    float aheadX = 0.0f;         // its x
    float aheadHalfWidth = 0.0f; // half its width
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
    // Close passes: a lane change past a car ahead waits until the car is just far enough away
    // for the change to clear it sideways with swerveGap of room to spare, so the car grazes the
    // zone right behind the other one (a close overtake) without touching it. Clear means the
    // two boxes side by side with swerveClearance between them; the nose turning away from
    // the other car while steering leaves a little more.
    float swerveGap = 0.75f;      // room ahead (units) left when the car is clear sideways
    float swerveClearance = 0.0f; // sideways room between the two cars counted as clear
    float lateralSpeed = 3.0f;    // sideways speed at full steer until a faster one has been seen
    // Crashing: a car ahead is worth steering into once it closes this much faster (shown
    // units) than the speed difference from which a contact costs hit points.
    float strikeMargin = 10.0f;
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
// is kept while it stays safe, so the driver does not waver mid-change. During a close pass
// (`closePass`: the change is under way and the car ahead is near) it is kept for as long as
// nobody is beside the car there and it has more room than brakeGap: turning back now would
// steer into the car being passed.
int chooseDriveLane(const LaneViews& lanes, int current, int committed, const SenseSettings& settings,
                    bool closePass = false);

// Seconds a lane change takes to move `distance` sideways from straight ahead, for steering
// that ramps up to full over 1/steerRate seconds and then moves at topSpeed.
float swerveSeconds(float distance, float topSpeed, float steerRate);

// Whether a planned lane change should wait for a close pass: there is a car ahead in the own
// lane that the car is catching up with, slower than `ownSpeed` (the player's raw speed; a car
// closing faster is oncoming and wrecks the car at a touch, so that change goes at once), and
// it is still farther than the swerve point, where a change started now clears it sideways with
// swerveGap of room left. `swerveTime` is how long clearing it takes from here. A car seen for
// the first time waits one look, until its closing speed is known.
bool holdLaneForClosePass(const LaneView& own, float ownSpeed, float swerveTime,
                          const SenseSettings& settings);

// Whether the driver should brake: its own lane is too tight and it is not leaving it.
bool shouldBrake(const LaneViews& lanes, int current, int target, const SenseSettings& settings);

// The crash choice: the x of the nearest traffic car ahead, in any lane, that closes fast
// enough for a contact to cost hit points (see strikeMargin), or nothing when no car does (the
// car then needs a run-up in a free lane first).
std::optional<float> chooseCrashTarget(const LaneViews& lanes, const SenseSettings& settings);

// A three-way steering decision (-1 left, 0 none, +1 right) for ramped steering at
// `steerRate` per second: it lets go early enough for the ramp-down to stop the car near
// the target.
int steerCommand(float carX, float targetX, float lateralVelocity, float steerRate);

// A tilt in g that steers the car towards the target (proportional, within -1..1).
float tiltCommand(float carX, float targetX, float lateralVelocity);

} // namespace velkora
