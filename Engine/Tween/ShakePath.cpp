/*
 * Builds the waypoint list of a random shake and reads offsets back from it. build() picks a first
 * unit direction, derives each later one from the reverse of the one before, and stores it scaled
 * by strength and fade. sample() only interpolates, so the random draws all happen in build() and
 * an unchanged list gives the same path on every read.
 */
#include "Engine/Tween/ShakePath.h"

#include "Engine/Core/Random.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A uniform z and a uniform angle spread the directions evenly over the sphere. The std::max keeps
// rounding from handing sqrt a negative number.
glm::vec3 randomUnit() {
    const float z = Random::range(-1.0f, 1.0f);
    const float phi = Random::range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Zeroes the axes that do not shake; false when nothing is left.
bool maskAndNormalize(glm::vec3& dir, const glm::vec3& mask) {
    dir *= mask;
    const float len = glm::length(dir);
    if (len < 1e-4f) {
        return false;
    }
    dir /= len;
    return true;
}

glm::vec3 firstDirection(const glm::vec3& mask) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        glm::vec3 d = randomUnit();
        if (maskAndNormalize(d, mask)) {
            return d;
        }
    }
    // Only possible with a tiny active subspace hit badly 16 times: take its first axis.
    return mask.x != 0.0f ? glm::vec3(1, 0, 0) : mask.y != 0.0f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
}

glm::vec3 nextDirection(const glm::vec3& previous, float randomness, const glm::vec3& mask) {
    const glm::vec3 back = -previous;
    if (randomness <= 0.0f) {
        return back;
    }
    // Turn the reversed direction about an axis perpendicular to it. With exactly one still axis
    // the turn stays in the plane of the other two.
    glm::vec3 axis;
    const int still = (mask.x == 0.0f) + (mask.y == 0.0f) + (mask.z == 0.0f);
    if (still == 1) {
        axis = glm::vec3(mask.x == 0.0f, mask.y == 0.0f, mask.z == 0.0f);
    } else {
        axis = glm::cross(back, randomUnit());
        // A random vector almost parallel to `back` gives no usable axis, so x is used, or y when
        // `back` itself lies close to x.
        if (glm::length(axis) < 1e-4f) {
            axis = glm::cross(back, std::abs(back.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
        }
        axis = glm::normalize(axis);
    }
    const float angle = glm::radians(Random::range(-randomness, randomness));
    glm::vec3 d = glm::angleAxis(angle, axis) * back;
    // With a single moving axis the result is +1 or -1 on it: a 60 degree turn still reverses, a
    // 120 degree turn stays on the previous side.
    if (!maskAndNormalize(d, mask)) {
        return back;
    }
    return d;
}

} // namespace

void ShakePath::build(std::vector<glm::vec3>& out, float duration, const glm::vec3& strength, int vibrato,
                      float randomness, bool fadeOut) {
    const int count =
        std::max(2, static_cast<int>(std::lround(std::max(0.0f, duration) * std::max(1, vibrato))));
    out.resize(static_cast<size_t>(count));
    const glm::vec3 mask(strength.x != 0.0f, strength.y != 0.0f, strength.z != 0.0f);
    const glm::vec3 magnitude = glm::abs(strength);
    if (mask == glm::vec3(0.0f)) {
        // resize() keeps the old elements of a reused vector, so the zeros must be written.
        std::fill(out.begin(), out.end(), glm::vec3(0.0f));
        return;
    }
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    glm::vec3 dir = firstDirection(mask);
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            dir = nextDirection(dir, randomness, mask);
        }
        // count is at least 2, so the divisor is never 0. Five waypoints fade as 1, 0.75, 0.5,
        // 0.25, then the final zero.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        out[static_cast<size_t>(i)] = dir * magnitude * fade;
    }
    out.back() = glm::vec3(0.0f);
}

glm::vec3 ShakePath::sample(const std::vector<glm::vec3>& waypoints, float t) {
    if (waypoints.empty()) {
        return glm::vec3(0.0f);
    }
    const float n = static_cast<float>(waypoints.size());
    const float s = std::clamp(t, 0.0f, 1.0f) * n;
    // With 5 waypoints, t = 0.5 gives s = 2.5, halfway from waypoint 1 to 2. At t = 1 the index is
    // held at 4 and frac is 1, which lands on the last waypoint.
    const size_t i = std::min(waypoints.size() - 1, static_cast<size_t>(s));
    const float frac = std::min(1.0f, s - static_cast<float>(i));
    const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : waypoints[i - 1];
    return from + (waypoints[i] - from) * frac;
}

} // namespace engine
