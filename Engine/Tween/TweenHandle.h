#pragma once

#include "Engine/Core/WeakRef.h"
#include "Engine/Tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Component;
class SceneObject;
class TweenSystem;
struct TweenData;

// How a tween with several loops plays its later loops: again from the start, or back and forth.
enum class LoopType { Restart, Yoyo };

// A weak, generational handle to one tween of a TweenSystem. It reports absent once the tween has
// been killed (its slot may then hold another tween: the generation tells them apart) or the
// system is gone; every call on an absent handle does nothing and queries answer false / 0.
// The option setters return the handle, so they chain:
//   Tweens::floatFromTo(set, 0, 1, 0.5f).setEase(Ease::OutBack).setDelay(0.2f).setAutoKill(false);
// A relative end is resolved when the tween starts and a delay is waited at the start and after
// each rewind or restart; every other option applies from the next frame.
class TweenHandle {
public:
    TweenHandle() = default;

    bool alive() const;
    explicit operator bool() const { return alive(); }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.system_ == b.system_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

    // ---- options ----
    TweenHandle setEase(Ease ease) const;
    TweenHandle setDelay(float seconds) const;
    TweenHandle setId(long long id) const;
    TweenHandle setId(std::string_view id) const;
    // True: the tween runs on real (unscaled) time, so a time scale of 0 does not stop it.
    TweenHandle setRealTime(bool realTime = true) const;
    // count 1 plays once, -1 loops forever; the delay is waited only before the first loop.
    TweenHandle setLoops(int count, LoopType type = LoopType::Restart) const;
    // True (the default): the tween is killed when it completes. False: it stays, complete, and
    // can be rewound or restarted.
    TweenHandle setAutoKill(bool autoKill) const;
    // Links the tween to an object: it is killed silently (no callbacks) once that object is
    // destroyed, and killAllOf finds it. Transform tweens are linked to their object already.
    TweenHandle setTarget(const SceneObject* target) const;
    TweenHandle setTarget(const Component* target) const;
    // Start value in place of the value read when the tween starts.
    TweenHandle setFrom(double value) const;
    TweenHandle setFrom(const glm::vec2& value) const;
    TweenHandle setFrom(const glm::vec3& value) const;
    // True: the end value is an offset added to the start value.
    TweenHandle setRelative(bool relative = true) const;
    // onUpdate runs after every value the tween writes; onComplete once per completion.
    TweenHandle onUpdate(std::function<void()> callback) const;
    TweenHandle onComplete(std::function<void()> callback) const;

    // ---- control ----
    void play() const; // resumes a paused tween (nothing for a complete one)
    void pause() const;
    void rewind() const;   // back to the start value, delay included, paused
    void restart() const;  // from the start value, delay included, playing
    void complete() const; // jumps to the end value and fires onComplete (once per completion)
    void kill(bool complete = false) const;
    // New end value, same duration; the tween goes on from where it is unless `restart`.
    void changeEndValue(double value, bool restart = false) const;
    void changeEndValue(const glm::vec2& value, bool restart = false) const;
    void changeEndValue(const glm::vec3& value, bool restart = false) const;

    // ---- state ----
    bool isPlaying() const; // playing or waiting for its delay; not paused, not complete
    bool isComplete() const;
    float elapsed() const;  // seconds played, loops included, delay excluded
    float progress() const; // 0..1 over all loops (over the current loop when looping forever)
    float duration() const; // of one loop
    float delay() const;
    int completedLoops() const;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation);
    TweenData* data() const;

    WeakRef<TweenSystem> system_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine
