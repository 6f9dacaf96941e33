#pragma once

#include <limits>

namespace engine::math {

float clamp(float v, float lo, float hi);
float clamp01(float v);
float lerp(float a, float b, float t);          // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);   // clamped to [0, 1]
// Maps v linearly from [inMin, inMax] onto [outMin, outMax] (no clamping).
float mapRange(float v, float inMin, float inMax, float outMin, float outMax);
float moveTowards(float current, float target, float maxDelta);
// Repeats t in [0, length).
float repeat(float t, float length);
// Triangle wave: t moves 0 -> length -> 0 with period 2 * length.
float pingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int roundToInt(double v);
double roundHalfEven(double v);
// Rounds to `decimals` places, halves to even.
double roundTo(double v, int decimals);

// Critically damped smoothing spring (Game Programming Gems 4, 1.10): moves `current`
// towards `target`, keeping its velocity in `velocity`; never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

} // namespace engine::math
