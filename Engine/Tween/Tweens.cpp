/*
 * Lets game code start, query and kill tweens without holding a TweenSystem. Each call fetches the
 * system through system(), passes its arguments on and returns the system's answer unchanged, be
 * it a handle, a flag or a count. No state is kept here and no argument is checked, so ranges,
 * null targets and ids are matters for the TweenSystem. The lookup is repeated on each call, so a
 * change of current runtime takes effect with the next one.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Core/Runtime.h"

namespace engine {

// Asks for the current runtime every time instead of caching the reference, which would go on
// naming the old runtime's system after a switch.
TweenSystem& Tweens::system() {
    return Runtime::current().system<TweenSystem>();
}

// The callbacks arrive by value and are moved on, so their captured state is not copied a second
// time here. Whatever they capture by reference must still exist whenever the tween calls them.
TweenHandle Tweens::floatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                            float duration) {
    return system().floatTo(std::move(getter), std::move(setter), to, duration);
}

// Takes no getter: the start is the given `from`, so the caller's current value is not read here.
TweenHandle Tweens::floatFromTo(std::function<void(float)> setter, float from, float to, float duration) {
    return system().floatFromTo(std::move(setter), from, to, duration);
}

TweenHandle Tweens::intTo(std::function<int()> getter, std::function<void(int)> setter, int to,
                          float duration) {
    return system().intTo(std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tweens::intFromTo(std::function<void(int)> setter, int from, int to, float duration) {
    return system().intFromTo(std::move(setter), from, to, duration);
}

TweenHandle Tweens::vec2To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                           const glm::vec2& to, float duration) {
    return system().vec2To(std::move(getter), std::move(setter), to, duration);
}

// Both ends are passed on by reference, so temporaries are fine as arguments for the length of
// this call.
TweenHandle Tweens::vec2FromTo(std::function<void(const glm::vec2&)> setter, const glm::vec2& from,
                               const glm::vec2& to, float duration) {
    return system().vec2FromTo(std::move(setter), from, to, duration);
}

TweenHandle Tweens::vec3To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                           const glm::vec3& to, float duration) {
    return system().vec3To(std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tweens::vec3FromTo(std::function<void(const glm::vec3&)> setter, const glm::vec3& from,
                               const glm::vec3& to, float duration) {
    return system().vec3FromTo(std::move(setter), from, to, duration);
}

// Has the same callback shape as floatTo but goes to the system's own alpha function, so the two
// may differ there.
TweenHandle Tweens::alpha(std::function<float()> getter, std::function<void(float)> setter, float to,
                          float duration) {
    return system().alpha(std::move(getter), std::move(setter), to, duration);
}

// Accepts a Component of any kind and does not test here whether it can fade. Graphic and
// CanvasGroup are two that implement IFadeable.
TweenHandle Tweens::fade(Component& fadeable, float to, float duration) {
    return system().fade(fadeable, to, duration);
}

TweenHandle Tweens::move(Transform& transform, const glm::vec3& to, float duration) {
    return system().move(transform, to, duration);
}

TweenHandle Tweens::moveLocal(Transform& transform, const glm::vec3& to, float duration) {
    return system().moveLocal(transform, to, duration);
}

TweenHandle Tweens::scale(Transform& transform, const glm::vec3& to, float duration) {
    return system().scale(transform, to, duration);
}

// The angles are in degrees and are passed on without conversion.
TweenHandle Tweens::rotateLocal(Transform& transform, const glm::vec3& toDegrees, float duration) {
    return system().rotateLocal(transform, toDegrees, duration);
}

TweenHandle Tweens::punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
    return system().punchScale(transform, punch, duration, vibrato, elasticity);
}

TweenHandle Tweens::pulseScale(Transform& transform, const glm::vec3& amount, float duration) {
    return system().pulseScale(transform, amount, duration);
}

TweenHandle Tweens::shakePosition(Transform& transform, float duration, const glm::vec3& strength,
                                  int vibrato, float randomness, bool fadeOut) {
    return system().shakePosition(transform, duration, strength, vibrato, randomness, fadeOut);
}

// Uniform strength. A plain float such as 0.3f selects this overload, because glm::vec3 has no
// implicit conversion from a single number.
TweenHandle Tweens::shakePosition(Transform& transform, float duration, float strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return system().shakePosition(transform, duration, strength, vibrato, randomness, fadeOut);
}

bool Tweens::isTweening(long long id) {
    return system().isTweening(id);
}
// The view is passed on without a copy, so its characters must stay valid during the call.
bool Tweens::isTweening(std::string_view id) {
    return system().isTweening(id);
}
int Tweens::playingCount(long long id) {
    return system().playingCount(id);
}
int Tweens::playingCount(std::string_view id) {
    return system().playingCount(id);
}
int Tweens::killAll(long long id, bool complete) {
    return system().killAll(id, complete);
}
int Tweens::killAll(std::string_view id, bool complete) {
    return system().killAll(id, complete);
}
// The pointer is passed on without being dereferenced or tested here.
int Tweens::killAllOf(const SceneObject* target, bool complete) {
    return system().killAllOf(target, complete);
}
int Tweens::killAllOf(const Component* target, bool complete) {
    return system().killAllOf(target, complete);
}

} // namespace engine
