/*
 * Stateless scalar helpers for interpolation, wrapping, rounding and damping; the caller of
 * smoothDamp keeps the velocity between calls. The angle functions build on repeat and the
 * rounding functions on roundHalfEven.
 */
#include "Engine/Core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    return clamp01((v - a) / (b - a));
}

float mapRange(float v, float inMin, float inMax, float outMin, float outMax) {
    if (inMax == inMin) {
        return outMin;
    }
    return outMin + (v - inMin) * (outMax - outMin) / (inMax - inMin);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float repeat(float t, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    // floor makes negative input wrap upwards: t = -30 with length 360 gives 330. The clamp
    // catches float rounding that lands just outside the range.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

double roundHalfEven(double v) {
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5) {
        return f + 1.0;
    }
    if (diff < 0.5) {
        return f;
    }
    // Exactly halfway: for -2.5 the floor is -3, which is odd, so the result is -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int roundToInt(double v) { return static_cast<int>(roundHalfEven(v)); }

double roundTo(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return roundHalfEven(v * scale) / scale;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the spring then pulls towards a point at most
    // maxChange away.
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; the result then snaps to
    // it and the velocity becomes 0.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = deltaTime > 0.0f ? (result - originalTarget) / deltaTime : 0.0f;
    }
    return result;
}

} // namespace engine::math
