#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace velkora {

// Single Euler angles of a rotation, for code that reads one of them every frame. Each is the
// matching component of engine::Transform::toEuler (degrees in [0, 360)), worked out alone with
// the same arithmetic, so bit for bit the same, without the other angles' asin and atan2.

namespace rotation_angles_detail {

inline glm::mat3 matrixOf(const glm::quat& q) {
    return glm::mat3_cast(glm::normalize(q));
}

// The pitch's sine, as toEuler clamps it; the other angles depend on it near +-90 degrees.
inline float pitchSine(const glm::mat3& m) {
    return std::clamp(-m[2][1], -1.0f, 1.0f);
}

inline bool awayFromGimbalLock(float pitchSine) {
    return std::abs(pitchSine) < 0.99999f;
}

inline float wrappedDegrees(float radians) {
    float deg = std::fmod(glm::degrees(radians), 360.0f);
    if (deg < 0.0f) {
        deg += 360.0f;
    }
    return deg >= 359.9999f ? 0.0f : deg;
}

} // namespace rotation_angles_detail

// toEuler(q).y: the turn about the world's up axis.
inline float eulerYaw(const glm::quat& q) {
    using namespace rotation_angles_detail;
    const glm::mat3 m = matrixOf(q);
    const float y =
        awayFromGimbalLock(pitchSine(m)) ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    return wrappedDegrees(y);
}

// toEuler(q).z: the roll about the forward axis.
inline float eulerRoll(const glm::quat& q) {
    using namespace rotation_angles_detail;
    const glm::mat3 m = matrixOf(q);
    const float z = awayFromGimbalLock(pitchSine(m)) ? std::atan2(m[0][1], m[1][1]) : 0.0f;
    return wrappedDegrees(z);
}

} // namespace velkora
