#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The last answer of a pure function of a rotation or of angles, for code that asks the same
// question every frame while the answer mostly stays the same (a car driving straight, a camera
// following it sideways). An argument equal bit for bit to the last one gets the last answer,
// which is what the function would give again.
template <typename Argument, typename Result, Result (*Function)(const Argument&)> class LastAnswer {
public:
    Result operator()(const Argument& argument) {
        if (!known_ || std::memcmp(&argument, &argument_, sizeof(Argument)) != 0) {
            argument_ = argument;
            result_ = Function(argument);
            known_ = true;
        }
        return result_;
    }

private:
    bool known_ = false;
    Argument argument_{};
    Result result_{};
};

// eulerYaw of the last rotation read again.
using LastEulerYaw = LastAnswer<glm::quat, float, eulerYaw>;
// engine::Transform::fromEuler of the last angles asked for again.
using LastEulerRotation = LastAnswer<glm::vec3, glm::quat, engine::Transform::fromEuler>;

} // namespace velkora
