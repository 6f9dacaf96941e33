/*
 * Offers static calls in three groups: tweens over a getter and setter pair, tweens on a Transform
 * or Component, and queries or kills by id or target. Functions that start a tween return a
 * TweenHandle, through which it can be configured further. Default arguments are declared here
 * only, so a change to one takes effect in callers once they are recompiled.
 */
#pragma once

#include "Engine/Tween/TweenHandle.h"
#include "Engine/Tween/TweenSystem.h"

#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// Static facade over the current runtime's TweenSystem (created on first use), for game code:
//   camtween = Tweens::shakePosition(camera.transform(), 0.15f, 0.3f, 10, 90.0f).setAutoKill(false);
// Every function forwards to the TweenSystem member of the same name.
class Tweens {
public:
    // Public so that callers can use TweenSystem members that have no counterpart here. Fetch it
    // again after a change of runtime instead of storing the reference.
    static TweenSystem& system();

    // Forms ending in To take a getter where the FromTo forms take an explicit start value.
    static TweenHandle floatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                               float duration);
    static TweenHandle floatFromTo(std::function<void(float)> setter, float from, float to, float duration);
    static TweenHandle intTo(std::function<int()> getter, std::function<void(int)> setter, int to,
                             float duration);
    static TweenHandle intFromTo(std::function<void(int)> setter, int from, int to, float duration);
    static TweenHandle vec2To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                              const glm::vec2& to, float duration);
    static TweenHandle vec2FromTo(std::function<void(const glm::vec2&)> setter, const glm::vec2& from,
                                  const glm::vec2& to, float duration);
    static TweenHandle vec3To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                              const glm::vec3& to, float duration);
    static TweenHandle vec3FromTo(std::function<void(const glm::vec3&)> setter, const glm::vec3& from,
                                  const glm::vec3& to, float duration);
    static TweenHandle alpha(std::function<float()> getter, std::function<void(float)> setter, float to,
                             float duration);
    static TweenHandle fade(Component& fadeable, float to, float duration);

    static TweenHandle move(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle moveLocal(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle scale(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle rotateLocal(Transform& transform, const glm::vec3& toDegrees, float duration);
    static TweenHandle punchScale(Transform& transform, const glm::vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle pulseScale(Transform& transform, const glm::vec3& amount, float duration);
    // Unlike the other Transform tweens, the duration comes before the vector. Swapping the two
    // does not compile.
    static TweenHandle shakePosition(Transform& transform, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle shakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);

    // Ids are either numbers or strings: an integer selects this overload, a string literal the
    // string_view one.
    static bool isTweening(long long id);
    static bool isTweening(std::string_view id);
    static int playingCount(long long id);
    static int playingCount(std::string_view id);
    // `complete` is false unless the caller asks for it.
    static int killAll(long long id, bool complete = false);
    static int killAll(std::string_view id, bool complete = false);
    // The pointer's type picks the overload. A bare nullptr fits both equally and does not
    // compile, so cast it or pass a typed pointer.
    static int killAllOf(const SceneObject* target, bool complete = false);
    static int killAllOf(const Component* target, bool complete = false);
};

} // namespace engine
