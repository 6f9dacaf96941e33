/*
 * Gives callers access to a tween slot owned by a TweenSystem without holding a pointer to the
 * slot. Each call looks the slot up again by index and generation, so a handle kept past its
 * tween's death finds nothing instead of reaching a newer tween in the same slot. Option setters
 * and queries work on the slot data directly, while playback control and end value changes are
 * passed to the system.
 */
#include "Engine/Tween/TweenHandle.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/TweenData.h"
#include "Engine/Tween/TweenSystem.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Shared by the setFrom overloads, which pad their value to three components and pass the real
// count. A vec3 on a one-component tween is refused, leaving the old start. A null slot means an
// absent handle and is ignored without a warning.
void setFromValue(TweenData* t, const glm::dvec3& value, int dims) {
    if (!t) {
        return;
    }
    if (t->kind == TweenKind::Shake) {
        Log::warning("A shake starts where its object is; a start value is ignored");
        return;
    }
    if (dims != t->dims) {
        Log::warning("A " + std::to_string(dims) + "-component start value doesn't fit a tween of " +
                     std::to_string(t->dims) + " components; the start value is unchanged");
        return;
    }
    t->from = value;
    // From here on the stored value counts as the start, in place of one read from the object.
    t->fromCurrent = false;
}

} // namespace

TweenHandle::TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
    : system_(system), index_(index), generation_(generation) {}

// Option setters run no callbacks, so they write the slot directly.
TweenData* TweenHandle::data() const {
    TweenSystem* s = system_.get();
    return s ? s->find(index_, generation_) : nullptr;
}

bool TweenHandle::alive() const {
    const TweenData* t = data();
    // A slot can outlive its linked object for a while, so finding it is not enough: the tween
    // also counts as absent once its subject or target has expired.
    return t && t->targetsAlive();
}

TweenHandle TweenHandle::setEase(Ease ease) const {
    if (TweenData* t = data()) {
        t->ease = ease;
    }
    return *this;
}

TweenHandle TweenHandle::setDelay(float seconds) const {
    if (TweenData* t = data()) {
        // Written as a negated comparison so that NaN is caught along with negative values.
        if (!(seconds >= 0.0f)) {
            Log::warning("A tween delay of " + std::to_string(seconds) + " s is not valid; no delay is used");
            seconds = 0.0f;
        }
        t->delay = seconds;
        // Only a tween still waiting or not yet under way is re-judged; one already moving isn't
        // sent back to wait. After 0.3 s of waiting, a new delay of 0.2 s is over at once, while
        // one of 1 s leaves 0.7 s to go.
        if (!t->delayDone || (!t->started && t->position == 0.0f)) {
            t->delayDone = t->delayElapsed >= t->delay;
        }
    }
    return *this;
}

TweenHandle TweenHandle::setId(long long id) const {
    if (TweenData* t = data()) {
        // A tween has one id, either a number or a string, so setting one kind drops the other.
        t->idKind = TweenIdKind::Int;
        t->intId = id;
        t->stringId.clear();
    }
    return *this;
}

TweenHandle TweenHandle::setId(std::string_view id) const {
    if (TweenData* t = data()) {
        t->idKind = TweenIdKind::String;
        // The characters are copied, so the caller's string may go away afterwards.
        t->stringId.assign(id);
        t->intId = 0;
    }
    return *this;
}

TweenHandle TweenHandle::setRealTime(bool realTime) const {
    if (TweenData* t = data()) {
        t->realTime = realTime;
    }
    return *this;
}

TweenHandle TweenHandle::setLoops(int count, LoopType type) const {
    if (TweenData* t = data()) {
        if (count < -1) {
            Log::warning("A loop count of " + std::to_string(count) + " is not valid; the tween plays once");
            count = 1;
        }
        // A count of 0 becomes 1 without a warning; -1 passes through and makes total() negative,
        // the mark of endless looping.
        t->loops = count == 0 ? 1 : count;
        t->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::setAutoKill(bool autoKill) const {
    if (TweenData* t = data()) {
        t->autoKill = autoKill;
    }
    return *this;
}

TweenHandle TweenHandle::setTarget(const SceneObject* target) const {
    if (TweenData* t = data()) {
        // An empty weak_ptr also reads as expired, so hasTarget is what tells "no link" from
        // "target destroyed". Passing null therefore unlinks the tween instead of making it look
        // dead.
        t->hasTarget = target != nullptr;
        t->targetKey = target;
        t->targetToken = target ? target->lifeToken() : std::weak_ptr<const int>();
    }
    return *this;
}

TweenHandle TweenHandle::setTarget(const Component* target) const {
    if (TweenData* t = data()) {
        // Writes the same fields as the SceneObject overload, so the latest call of either one
        // decides the link.
        t->hasTarget = target != nullptr;
        t->targetKey = target;
        t->targetToken = target ? target->lifeToken() : std::weak_ptr<const int>();
    }
    return *this;
}

TweenHandle TweenHandle::setFrom(double value) const {
    setFromValue(data(), glm::dvec3(value, 0.0, 0.0), 1);
    return *this;
}

TweenHandle TweenHandle::setFrom(const glm::vec2& value) const {
    setFromValue(data(), glm::dvec3(value, 0.0), 2);
    return *this;
}

TweenHandle TweenHandle::setFrom(const glm::vec3& value) const {
    setFromValue(data(), glm::dvec3(value), 3);
    return *this;
}

TweenHandle TweenHandle::setRelative(bool relative) const {
    if (TweenData* t = data()) {
        // The end value has been resolved by the time a tween starts, so changing the flag later
        // could not reinterpret it. A shake has no end value to offset and ignores the call
        // silently.
        if (t->started) {
            Log::warning("A tween that has started keeps its end value; setRelative is ignored");
        } else if (t->kind != TweenKind::Shake) {
            t->relative = relative;
        }
    }
    return *this;
}

TweenHandle TweenHandle::onUpdate(std::function<void()> callback) const {
    if (TweenData* t = data()) {
        // There is one callback per event: a second call replaces the first, and an empty function
        // removes it.
        t->onUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::onComplete(std::function<void()> callback) const {
    if (TweenData* t = data()) {
        t->onComplete = std::move(callback);
    }
    return *this;
}

void TweenHandle::play() const {
    if (TweenSystem* s = system_.get()) {
        s->play(index_, generation_);
    }
}

void TweenHandle::pause() const {
    if (TweenSystem* s = system_.get()) {
        s->pause(index_, generation_);
    }
}

void TweenHandle::rewind() const {
    if (TweenSystem* s = system_.get()) {
        // rewind() and restart() are the same system call; the last argument decides whether the
        // tween then plays.
        s->rewind(index_, generation_, false);
    }
}

void TweenHandle::restart() const {
    if (TweenSystem* s = system_.get()) {
        s->rewind(index_, generation_, true);
    }
}

void TweenHandle::complete() const {
    if (TweenSystem* s = system_.get()) {
        s->complete(index_, generation_);
    }
}

void TweenHandle::kill(bool complete) const {
    if (TweenSystem* s = system_.get()) {
        s->kill(index_, generation_, complete);
    }
}

void TweenHandle::changeEndValue(double value, bool restart) const {
    if (TweenSystem* s = system_.get()) {
        // As with setFrom, the value is padded to three components and the real count goes along
        // with it.
        s->changeEndValue(index_, generation_, glm::dvec3(value, 0.0, 0.0), 1, restart);
    }
}

void TweenHandle::changeEndValue(const glm::vec2& value, bool restart) const {
    if (TweenSystem* s = system_.get()) {
        s->changeEndValue(index_, generation_, glm::dvec3(value, 0.0), 2, restart);
    }
}

void TweenHandle::changeEndValue(const glm::vec3& value, bool restart) const {
    if (TweenSystem* s = system_.get()) {
        s->changeEndValue(index_, generation_, glm::dvec3(value), 3, restart);
    }
}

bool TweenHandle::isPlaying() const {
    const TweenData* t = data();
    return t && t->isPlaying();
}

bool TweenHandle::isComplete() const {
    const TweenData* t = data();
    // Needs the slot to exist still, so a tween that was killed on completion answers false here.
    // Polling for the end works only with setAutoKill(false).
    return t && t->targetsAlive() && t->complete;
}

float TweenHandle::elapsed() const {
    const TweenData* t = data();
    // An endless tween moves finished loops out of `position`, so they are added back: 4 wrapped
    // loops of 0.5 s and a position of 0.2 s give 2.2 s.
    return t ? static_cast<float>(t->wrappedLoops) * t->duration + t->position : 0.0f;
}

float TweenHandle::progress() const {
    const TweenData* t = data();
    if (!t) {
        return 0.0f;
    }
    // Tested first so that a completed tween of zero duration reports 1, not the 0 of the guards
    // below.
    if (t->complete) {
        return 1.0f;
    }
    if (t->loops < 0) {
        // `position` may still hold whole loops, hence the fmod: 0.7 s into loops of 0.5 s is 0.2
        // s into the current one, or 0.4.
        return t->duration > 0.0f ? std::fmod(t->position, t->duration) / t->duration : 0.0f;
    }
    const float total = t->total();
    return total > 0.0f ? std::min(1.0f, t->position / total) : 0.0f;
}

float TweenHandle::duration() const {
    const TweenData* t = data();
    return t ? t->duration : 0.0f;
}

float TweenHandle::delay() const {
    const TweenData* t = data();
    return t ? t->delay : 0.0f;
}

int TweenHandle::completedLoops() const {
    const TweenData* t = data();
    if (!t) {
        return 0;
    }
    // Takes the count from the setting, so a completed tween reports all its loops even if its
    // position doesn't add up to them, as with a zero duration.
    if (t->complete && t->loops > 0) {
        return t->loops;
    }
    const int inClock = t->duration > 0.0f ? static_cast<int>(t->position / t->duration) : 0;
    // With loops of 0.5 s, a position of 1.2 s holds 2 whole loops; with 4 already wrapped the
    // answer is 6. A finite tween is capped at its loop count.
    const int done = t->wrappedLoops + inClock;
    return t->loops > 0 ? std::min(done, t->loops) : done;
}

} // namespace engine
