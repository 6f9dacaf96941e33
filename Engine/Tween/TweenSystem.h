#pragma once

#include "Engine/Core/System.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Component;
class SceneObject;
class Transform;
struct TweenData;
enum class TweenKind : uint8_t;

// The tween engine: every tween of one runtime, advanced once per frame after lateUpdate.
// Reach it with `runtime.system<TweenSystem>()` (or the static facade `Tweens`).
//
// A new tween plays at once (after its delay) with the default ease OutQuad, one loop, scaled
// time and autoKill on. "...To" tweens read their start value when they start (after the delay),
// "...FromTo" tweens have it given. Slots are recycled: creating a tween reuses a killed one's
// storage, and a frame allocates nothing. Callbacks run inside the update on the main thread and
// may create, kill or restart tweens (a tween created there first moves in the next frame).
class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // ---- value tweens (link them to an object with setTarget when the setter reaches one) ----
    TweenHandle floatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration);
    TweenHandle floatFromTo(std::function<void(float)> setter, float from, float to, float duration);
    // Integer values are the eased value rounded to the nearest integer (halves to even).
    TweenHandle intTo(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
    TweenHandle intFromTo(std::function<void(int)> setter, int from, int to, float duration);
    TweenHandle vec2To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                       const glm::vec2& to, float duration);
    TweenHandle vec2FromTo(std::function<void(const glm::vec2&)> setter, const glm::vec2& from,
                           const glm::vec2& to, float duration);
    TweenHandle vec3To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                       const glm::vec3& to, float duration);
    TweenHandle vec3FromTo(std::function<void(const glm::vec3&)> setter, const glm::vec3& from,
                           const glm::vec3& to, float duration);
    // An opacity: like floatTo, but the written value is clamped to [0, 1] (Back and Elastic
    // eases overshoot).
    TweenHandle alpha(std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration);
    // The opacity of a component that implements IFadeable, linked to that component.
    TweenHandle fade(Component& fadeable, float to, float duration);

    // ---- transform tweens (linked to the transform's object) ----
    TweenHandle move(Transform& transform, const glm::vec3& to, float duration);      // world position
    TweenHandle moveLocal(Transform& transform, const glm::vec3& to, float duration); // local position
    TweenHandle scale(Transform& transform, const glm::vec3& to, float duration);     // local scale
    // Local Euler angles in degrees, interpolated per axis (so 0 -> 360 is a full turn).
    TweenHandle rotateLocal(Transform& transform, const glm::vec3& toDegrees, float duration);
    // Local scale swings around its start by up to `punch` (`vibrato` oscillations over the
    // tween, the swings beyond the start scaled by `elasticity`, 0..1) and ends where it began.
    TweenHandle punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);
    // Local scale grows by `amount` and comes back within one loop.
    TweenHandle pulseScale(Transform& transform, const glm::vec3& amount, float duration);

    // ---- shake ----
    // Random jitter of the local position: max(2, round(vibrato * duration)) moves, each turned
    // from the reverse of the previous one by up to `randomness` degrees (0..180), every axis
    // within its strength, fading out unless `fadeOut` is false. The jitter is an offset on top of
    // the object's own motion (what else moves the object during the shake is kept), and a
    // finished, completed or rewound shake leaves the object exactly where it would be without
    // it. Eases Linear by default; every restart draws a new path.
    TweenHandle shakePosition(Transform& transform, float duration, const glm::vec3& strength,
                              int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    TweenHandle shakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);

    // ---- queries and bulk control ----
    // A tween "plays" while it is not paused and not complete, its delay included.
    bool isTweening(long long id) const { return playingCount(id) > 0; }
    bool isTweening(std::string_view id) const { return playingCount(id) > 0; }
    int playingCount(long long id) const;
    int playingCount(std::string_view id) const;
    int playingCount() const;
    int activeCount() const; // every live tween, paused and complete ones included
    // Kill the matching tweens (completing them first with `complete`); returns how many.
    int killAll(long long id, bool complete = false);
    int killAll(std::string_view id, bool complete = false);
    // By target: tweens linked to the object, and tweens of its transform whatever their link.
    int killAllOf(const SceneObject* target, bool complete = false);
    int killAllOf(const Component* target, bool complete = false);
    int killAll();
    size_t capacity() const { return slots_.size(); }

    Ease defaultEase() const { return defaultEase_; }
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }

    void afterLateUpdate(Runtime& runtime) override;

    std::weak_ptr<const int> lifeToken() const { return token_; }

private:
    friend class TweenHandle;
    class Busy;

    TweenData* find(uint32_t index, uint32_t generation) const;
    // Like find, but a tween whose target has died is killed and reported absent.
    TweenData* live(uint32_t index, uint32_t generation);
    TweenHandle handleOf(uint32_t index) const;
    uint32_t acquire(TweenKind kind, float duration);
    // The part every value tween shares: refused (logged, naming the `tween`) without a setter,
    // or without a getter when no `from` is given; otherwise a slot of `kind` from `from` (or the
    // getter's value when the tween starts) to `to`.
    template <class Value, class Getter, class Setter>
    TweenHandle valueTween(const char* tween, TweenKind kind, Getter getter, Setter setter,
                           const std::optional<Value>& from, const Value& to, float duration);
    TweenHandle makeTransformTween(TweenKind kind, Transform& transform, const glm::vec3& to, float duration);
    void release(uint32_t index);
    void flushReleased();

    void startup(TweenData& t);
    glm::dvec3 valueAt(const TweenData& t) const;
    // Writes the current value and runs onUpdate; false when a callback killed the tween.
    bool writeCurrent(uint32_t index);
    void advance(uint32_t index, float dt);
    void finish(uint32_t index);

    // Control entry points of TweenHandle.
    void play(uint32_t index, uint32_t generation);
    void pause(uint32_t index, uint32_t generation);
    void rewind(uint32_t index, uint32_t generation, bool play);
    void complete(uint32_t index, uint32_t generation);
    void kill(uint32_t index, uint32_t generation, bool complete);
    void changeEndValue(uint32_t index, uint32_t generation, const glm::dvec3& value, int dims, bool restart);

    template <class Match> int killMatching(Match match, bool complete);

    std::vector<std::unique_ptr<TweenData>> slots_; // stable addresses: callbacks may add slots
    std::vector<uint32_t> free_;
    std::vector<uint32_t> released_; // killed while callbacks were running; freed afterwards
    int busy_ = 0;
    bool updating_ = false;
    uint64_t pass_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace engine
