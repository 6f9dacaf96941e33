/*
 * Owns the tweens and plays them: a creation call claims a slot, a frame pass moves its clock, and
 * the clock is turned into a value written through a setter or onto a transform. A slot is named
 * by index plus generation, and a release raises the generation, so a stale handle finds nothing.
 * The start value is captured when the tween first runs, is rewound or is completed, which is why
 * evaluation must come after startup. Setters and callbacks may kill, restart or create tweens, so
 * the code compares generations after running them and puts off resetting slots until the
 * outermost busy section ends. Finishing writes the end value first, then fires the completion
 * callback, then frees the slot if the tween kills itself.
 */
#include "Engine/Tween/TweenSystem.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/IFadeable.h"
#include "Engine/Tween/ShakePath.h"
#include "Engine/Tween/TweenData.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// One full turn in radians, so a punch's vibrato counts whole oscillations.
constexpr double kTwoPi = 6.283185307179586;

std::string secondsText(float s) {
    std::string text = std::to_string(s);
    return text + " s";
}

// Runs a stored callback without letting it destroy itself: it is moved out for the call and put
// back unless the tween was killed or the callback installed a new one.
bool invoke(TweenData& t, std::function<void()> TweenData::*member) {
    // True means the tween is still there, so having no callback counts as success and the caller
    // goes on.
    if (!(t.*member)) {
        return true;
    }
    // release() raises the generation at once but leaves the slot's contents alone while a Busy
    // section is open, so comparing generations after the call reveals a kill made inside the
    // callback.
    const uint32_t generation = t.generation;
    std::function<void()> callback = std::move(t.*member);
    t.*member = nullptr;
    callback();
    if (t.generation != generation) {
        return false;
    }
    // A filled member here was installed by the callback itself and must win over the old one.
    if (!(t.*member)) {
        t.*member = std::move(callback);
    }
    return true;
}

} // namespace

void TweenData::reset() {
    // The generation must outlive the reset: if it went back to 0, handles from an earlier use of
    // the slot could match a later tween.
    const uint32_t keptGeneration = generation;
    std::vector<glm::vec3> keptWaypoints = std::move(waypoints);
    // clear() drops the waypoints but keeps their memory, so a later shake in this slot can build
    // its path without allocating.
    keptWaypoints.clear();
    *this = TweenData{};
    generation = keptGeneration;
    waypoints = std::move(keptWaypoints);
}

// Marks callback-running sections: tweens killed inside are freed only when the outermost
// section ends, so no callback ever runs from a slot that was reset under it.
class TweenSystem::Busy {
public:
    // Sections nest, for example when a callback in the frame pass kills another tween. The
    // counter leaves the flush to the outermost one.
    explicit Busy(TweenSystem& system) : system_(system) { ++system_.busy_; }
    ~Busy() {
        if (--system_.busy_ == 0) {
            system_.flushReleased();
        }
    }
    // A copy would lower the counter a second time and flush while callbacks are still running.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenSystem& system_;
};

TweenSystem::TweenSystem() {
    // Room for 64 tweens up front. Growing past it moves only the pointers, so a TweenData
    // reference held across a callback that creates tweens stays valid.
    slots_.reserve(64);
    free_.reserve(64);
    released_.reserve(64);
}

TweenSystem::~TweenSystem() = default;

// ---------------------------------------------------------------- slots

TweenData* TweenSystem::find(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) {
        return nullptr;
    }
    TweenData* t = slots_[index].get();
    // Both tests matter: a free slot already carries the generation its next tween will have, so
    // the generation alone does not show that a tween exists.
    return t->inUse && t->generation == generation ? t : nullptr;
}

// Like find(), but a tween whose subject or target has died is released on the spot, without
// callbacks, and reported as absent. Control calls thus notice a dead object before the next frame
// pass does.
TweenData* TweenSystem::live(uint32_t index, uint32_t generation) {
    TweenData* t = find(index, generation);
    if (t && !t->targetsAlive()) {
        release(index);
        return nullptr;
    }
    return t;
}

TweenHandle TweenSystem::handleOf(uint32_t index) const {
    // The handle copies the slot's current generation, so it has to be made after acquire() and
    // before anything can release the tween.
    return TweenHandle(const_cast<TweenSystem*>(this), index, slots_[index]->generation);
}

// Takes a free slot if there is one, otherwise appends a new one. Slots are reset before they
// enter the free list, so the fields not set here hold their defaults and callers fill in only
// what differs.
uint32_t TweenSystem::acquire(TweenKind kind, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenData>());
    }
    // Written as a negated comparison so that NaN is caught as well as negative values. A duration
    // of exactly 0 is accepted without a warning.
    if (!(duration >= 0.0f)) {
        Log::warning("A tween duration of " + secondsText(duration) +
                     " is not valid; the tween completes at once");
        duration = 0.0f;
    }
    TweenData& t = *slots_[index];
    t.inUse = true;
    t.kind = kind;
    t.duration = duration;
    t.ease = defaultEase_;
    // A tween made by a callback during the frame pass carries that pass's number and is skipped
    // until the next one. Otherwise it would run at once or a frame later depending on whether its
    // slot lies ahead of the loop.
    t.bornPass = updating_ ? pass_ : 0;
    return index;
}

// Ends a tween in two steps: it becomes unreachable immediately, while its setters and callbacks
// are destroyed in flushReleased(), because one of them may be running right now. A second release
// of the same slot does nothing, which keeps its index from being queued twice.
void TweenSystem::release(uint32_t index) {
    TweenData& t = *slots_[index];
    if (!t.inUse) {
        return;
    }
    t.inUse = false;
    ++t.generation;
    released_.push_back(index);
    if (busy_ == 0) {
        flushReleased();
    }
}

void TweenSystem::flushReleased() {
    while (!released_.empty()) {
        const uint32_t index = released_.back();
        // The index leaves the list before the reset, since destroying a callback's captures can
        // run code that releases more tweens and flushes again. The slot becomes available for
        // reuse only once it is clean.
        released_.pop_back();
        slots_[index]->reset();
        free_.push_back(index);
    }
}

// ---------------------------------------------------------------- creation

namespace {

// What a slot keeps of a value tween's getter and setter, by the value's type. A "...FromTo"
// tween has no getter (an empty one is kept empty).
void keepAccessors(TweenData& t, std::function<float()> getter, std::function<void(float)> setter) {
    // dims stays at its default of 1 here and for integers; changeEndValue() compares it with the
    // size of the new value.
    t.floatGetter = std::move(getter);
    t.floatSetter = std::move(setter);
}
void keepAccessors(TweenData& t, std::function<int()> getter, std::function<void(int)> setter) {
    t.intGetter = std::move(getter);
    t.intSetter = std::move(setter);
}
void keepAccessors(TweenData& t, std::function<glm::vec2()> getter,
                   std::function<void(const glm::vec2&)> setter) {
    t.dims = 2;
    // An empty getter must stay empty: wrapped in a lambda it would look callable to startup() and
    // throw when called.
    if (getter) {
        t.vecGetter = [g = std::move(getter)] { return glm::vec3(g(), 0.0f); };
    }
    // Needs no such test, because valueTween() has already refused an empty setter. The z
    // component is dropped on the way out.
    t.vecSetter = [s = std::move(setter)](const glm::vec3& v) { s(glm::vec2(v)); };
}
void keepAccessors(TweenData& t, std::function<glm::vec3()> getter,
                   std::function<void(const glm::vec3&)> setter) {
    t.dims = 3;
    t.vecGetter = std::move(getter);
    t.vecSetter = std::move(setter);
}

// A value as the slot's three components (the unused ones 0).
glm::dvec3 components(float v) {
    return {v, 0.0, 0.0};
}
glm::dvec3 components(int v) {
    // Doubles hold every 32-bit integer exactly, while a float would already turn 16777217 into
    // 16777216.
    return {v, 0.0, 0.0};
}
glm::dvec3 components(const glm::vec2& v) {
    return glm::dvec3(v, 0.0);
}
glm::dvec3 components(const glm::vec3& v) {
    return glm::dvec3(v);
}

} // namespace

// Shared path of the value tweens. With `from` set the start is fixed now; without it startup()
// calls the getter later, so a delayed tween starts from the value found when its delay ends.
template <class Value, class Getter, class Setter>
TweenHandle TweenSystem::valueTween(const char* tween, TweenKind kind, Getter getter, Setter setter,
                                    const std::optional<Value>& from, const Value& to, float duration) {
    // Checked before a slot is taken, so a refused tween leaves nothing to give back. The caller
    // gets an absent handle, on which chained options do nothing.
    if (!setter || (!from && !getter)) {
        Log::error(std::string(tween) + (from ? " needs a setter" : " needs a getter and a setter") +
                   "; none was created");
        return {};
    }
    const uint32_t i = acquire(kind, duration);
    TweenData& t = *slots_[i];
    keepAccessors(t, std::move(getter), std::move(setter));
    t.to = components(to);
    if (from) {
        t.from = components(*from);
        // Keeps startup() from replacing the given start value with one read from a getter, which
        // these tweens do not have.
        t.fromCurrent = false;
    }
    return handleOf(i);
}

TweenHandle TweenSystem::floatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                                 float duration) {
    return valueTween<float>("A float tween", TweenKind::Float, std::move(getter), std::move(setter), {}, to,
                             duration);
}

TweenHandle TweenSystem::floatFromTo(std::function<void(float)> setter, float from, float to,
                                     float duration) {
    return valueTween<float>("A float tween", TweenKind::Float, std::function<float()>(), std::move(setter),
                             from, to, duration);
}

TweenHandle TweenSystem::intTo(std::function<int()> getter, std::function<void(int)> setter, int to,
                               float duration) {
    return valueTween<int>("An integer tween", TweenKind::Int, std::move(getter), std::move(setter), {}, to,
                           duration);
}

TweenHandle TweenSystem::intFromTo(std::function<void(int)> setter, int from, int to, float duration) {
    return valueTween<int>("An integer tween", TweenKind::Int, std::function<int()>(), std::move(setter),
                           from, to, duration);
}

TweenHandle TweenSystem::vec2To(std::function<glm::vec2()> getter,
                                std::function<void(const glm::vec2&)> setter, const glm::vec2& to,
                                float duration) {
    return valueTween<glm::vec2>("A vector tween", TweenKind::Vector, std::move(getter), std::move(setter),
                                 {}, to, duration);
}

TweenHandle TweenSystem::vec2FromTo(std::function<void(const glm::vec2&)> setter, const glm::vec2& from,
                                    const glm::vec2& to, float duration) {
    return valueTween<glm::vec2>("A vector tween", TweenKind::Vector, std::function<glm::vec2()>(),
                                 std::move(setter), from, to, duration);
}

TweenHandle TweenSystem::vec3To(std::function<glm::vec3()> getter,
                                std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                                float duration) {
    return valueTween<glm::vec3>("A vector tween", TweenKind::Vector, std::move(getter), std::move(setter),
                                 {}, to, duration);
}

TweenHandle TweenSystem::vec3FromTo(std::function<void(const glm::vec3&)> setter, const glm::vec3& from,
                                    const glm::vec3& to, float duration) {
    return valueTween<glm::vec3>("A vector tween", TweenKind::Vector, std::function<glm::vec3()>(),
                                 std::move(setter), from, to, duration);
}

// An alpha is a float tween whose written value is clamped (TweenKind::Alpha).
TweenHandle TweenSystem::alpha(std::function<float()> getter, std::function<void(float)> setter, float to,
                               float duration) {
    return valueTween<float>("An alpha tween", TweenKind::Alpha, std::move(getter), std::move(setter), {}, to,
                             duration);
}

TweenHandle TweenSystem::fade(Component& fadeable, float to, float duration) {
    // A cross-cast: the interface sits beside Component in the object's class, so only a runtime
    // check can tell whether it is there.
    auto* target = dynamic_cast<IFadeable*>(&fadeable);
    if (!target || fadeable.isDestroyed()) {
        Log::error(std::string("Cannot fade a ") +
                   (target ? "destroyed component" : "component without an alpha") + " on '" +
                   fadeable.sceneObject().name() + "'");
        return {};
    }
    TweenHandle h =
        alpha([target] { return target->alpha(); }, [target](float a) { target->setAlpha(a); }, to, duration);
    // The lambdas hold a bare pointer to the component. This link is what ends the tween when the
    // component goes, before the next frame pass would call them.
    return h.setTarget(&fadeable);
}

TweenHandle TweenSystem::makeTransformTween(TweenKind kind, Transform& transform, const glm::vec3& to,
                                            float duration) {
    SceneObject& object = transform.sceneObject();
    if (object.isDestroyed()) {
        Log::error("Cannot tween '" + object.name() + "': the object is destroyed");
        return {};
    }
    const uint32_t i = acquire(kind, duration);
    TweenData& t = *slots_[i];
    t.dims = 3;
    // The subject is the object whose transform is read and written; the target below is the link
    // used for lifetime and killAllOf(). They start out equal but are separate fields, and
    // targetsAlive() needs both to be alive.
    t.subject = &object;
    t.subjectToken = object.lifeToken();
    t.targetKey = &object;
    t.targetToken = object.lifeToken();
    t.hasTarget = true;
    t.to = glm::dvec3(to);
    return handleOf(i);
}

TweenHandle TweenSystem::move(Transform& transform, const glm::vec3& to, float duration) {
    return makeTransformTween(TweenKind::Position, transform, to, duration);
}

TweenHandle TweenSystem::moveLocal(Transform& transform, const glm::vec3& to, float duration) {
    return makeTransformTween(TweenKind::LocalPosition, transform, to, duration);
}

TweenHandle TweenSystem::scale(Transform& transform, const glm::vec3& to, float duration) {
    return makeTransformTween(TweenKind::LocalScale, transform, to, duration);
}

// The angles are interpolated axis by axis, not along the shortest turn: with a linear ease, 350
// to 10 degrees passes 180 halfway.
TweenHandle TweenSystem::rotateLocal(Transform& transform, const glm::vec3& toDegrees, float duration) {
    return makeTransformTween(TweenKind::LocalEuler, transform, toDegrees, duration);
}

// The punch is stored as a relative end. With a home scale of 1 and a punch of 0.2, startup()
// makes the end 1.2, and the oscillation swings around 1 by at most 0.2.
TweenHandle TweenSystem::punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                                    float elasticity) {
    TweenHandle h = makeTransformTween(TweenKind::LocalScale, transform, punch, duration);
    if (TweenData* t = find(h.index_, h.generation_)) {
        t->shape = TweenShape::Punch;
        t->relative = true;
        t->vibrato = std::max(1, vibrato);
        t->elasticity = math::clamp01(elasticity);
    }
    return h;
}

// A relative end with a there-and-back shape: scale 1 with amount 0.2 reaches 1.2 halfway through
// the loop and is back at 1 when it ends.
TweenHandle TweenSystem::pulseScale(Transform& transform, const glm::vec3& amount, float duration) {
    TweenHandle h = makeTransformTween(TweenKind::LocalScale, transform, amount, duration);
    if (TweenData* t = find(h.index_, h.generation_)) {
        t->shape = TweenShape::PingPong;
        t->relative = true;
    }
    return h;
}

TweenHandle TweenSystem::shakePosition(Transform& transform, float duration, const glm::vec3& strength,
                                       int vibrato, float randomness, bool fadeOut) {
    if (randomness < 0.0f || randomness > 180.0f) {
        Log::warning("Shake randomness " + std::to_string(randomness) + " is outside 0..180; it is clamped");
    }
    if (vibrato < 1) {
        Log::warning("Shake vibrato " + std::to_string(vibrato) + " is below 1; 1 is used");
    }
    // A shake takes its motion from waypoints built at startup, so the end value is just a zero
    // placeholder.
    TweenHandle h = makeTransformTween(TweenKind::Shake, transform, glm::vec3(0.0f), duration);
    if (TweenData* t = find(h.index_, h.generation_)) {
        // Replaces the default ease that acquire() set, because another curve would stretch some
        // of the path's equal time steps and squeeze others.
        t->ease = Ease::Linear;
        t->strength = strength;
        t->vibrato = std::max(1, vibrato);
        t->randomness = math::clamp(randomness, 0.0f, 180.0f);
        t->fadeOut = fadeOut;
    }
    return h;
}

TweenHandle TweenSystem::shakePosition(Transform& transform, float duration, float strength, int vibrato,
                                       float randomness, bool fadeOut) {
    return shakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// ---------------------------------------------------------------- evaluation

void TweenSystem::startup(TweenData& t) {
    // Captures the start value once in a tween's life; rewinding does not clear `started`, so each
    // restart returns to the same start. A getter may kill the tween, so callers compare
    // generations afterwards.
    if (t.fromCurrent) {
        switch (t.kind) {
        case TweenKind::Float:
        case TweenKind::Alpha:
            t.from.x = t.floatGetter ? t.floatGetter() : 0.0f;
            break;
        case TweenKind::Int:
            t.from.x = t.intGetter ? t.intGetter() : 0;
            break;
        case TweenKind::Vector:
            if (t.vecGetter) {
                t.from = glm::dvec3(t.vecGetter());
            }
            break;
        case TweenKind::Position:
            t.from = glm::dvec3(t.subject->transform().position());
            break;
        case TweenKind::LocalPosition:
            t.from = glm::dvec3(t.subject->transform().localPosition());
            break;
        case TweenKind::LocalScale:
            t.from = glm::dvec3(t.subject->transform().localScale());
            break;
        case TweenKind::LocalEuler:
            t.from = glm::dvec3(t.subject->transform().localEulerAngles());
            break;
        case TweenKind::Shake:
            break;
        }
    }
    // Turns the offset into an absolute end, for example from 1 and offset 0.2 to 1.2. Clearing
    // the flag marks `to` as absolute from here on.
    if (t.relative) {
        t.to += t.from;
        t.relative = false;
    }
    if (t.kind == TweenKind::Shake) {
        // With base and lastWritten equal, the first write sees no outside movement unless
        // something moves the object in between.
        t.base = t.subject->transform().localPosition();
        t.lastWritten = t.base;
        ShakePath::build(t.waypoints, t.duration, t.strength, t.vibrato, t.randomness, t.fadeOut);
    }
    t.started = true;
}

glm::dvec3 TweenSystem::valueAt(const TweenData& t) const {
    double local = 0.0;
    int loop = 0;
    // A finished tween is evaluated at the exact end of its last loop, free of clock rounding.
    // With two yoyo loops that is loop 1, which runs backwards, so the tween ends on its start
    // value.
    if (t.complete) {
        local = 1.0;
        loop = t.loops > 0 ? t.loops - 1 : 0;
    } else if (t.duration <= 0.0f) {
        // With no duration there is nothing to divide by: the value is the start until time has
        // passed, then the end.
        local = t.position > 0.0f ? 1.0 : 0.0;
    } else {
        const double q = static_cast<double>(t.position) / t.duration;
        // For example, 0.75 s into loops of 0.5 s gives q = 1.5, which is loop 1, halfway through.
        loop = static_cast<int>(std::floor(q));
        local = q - loop;
        // A clock at or past the last loop stays at that loop's end instead of opening another
        // one.
        if (t.loops > 0 && loop >= t.loops) {
            loop = t.loops - 1;
            local = 1.0;
        }
        loop += t.wrappedLoops;
    }
    // Odd loops run backwards. Wrapped loops are removed in pairs, so they do not change which
    // loops are odd.
    if (t.loopType == LoopType::Yoyo && loop % 2 == 1) {
        local = 1.0 - local;
    }
    const float u = static_cast<float>(local);
    if (t.kind == TweenKind::Shake) {
        // This is an offset, not a position; writeCurrent() adds it to the base.
        return glm::dvec3(ShakePath::sample(t.waypoints, evaluateEase(t.ease, u)));
    }
    double f = 0.0;
    switch (t.shape) {
    case TweenShape::Line:
        f = evaluateEase(t.ease, u);
        break;
    case TweenShape::PingPong:
        // The second half mirrors the first: u = 0.25 and u = 0.75 both evaluate the ease at 0.5.
        f = evaluateEase(t.ease, u < 0.5f ? 2.0f * u : 2.0f - 2.0f * u);
        break;
    case TweenShape::Punch: {
        const double e = evaluateEase(t.ease, u);
        // The sine swings `vibrato` times while the second factor shrinks to 0, so the punch
        // settles on its start value. With vibrato 4 and a linear ease, u = 1/16 gives 1 * 15/16 =
        // 0.9375, and a punch from 1 towards 1.2 writes 1.1875.
        f = std::sin(kTwoPi * t.vibrato * e) * (1.0 - e);
        // Elasticity scales only the swings to the far side of the start; at 0 the value does not
        // cross it.
        if (f < 0.0) {
            f *= t.elasticity;
        }
        break;
    }
    }
    // f is not clamped, so the Back and Elastic curves pass beyond the end value. Alpha is limited
    // when it is written.
    return t.from + (t.to - t.from) * f;
}

// Writes the value for the current clock, then runs onUpdate. False means the tween was killed on
// the way and the caller must not touch it further. It has to run inside a Busy section, because
// the setter is called while still stored in the slot.
bool TweenSystem::writeCurrent(uint32_t index) {
    TweenData& t = *slots_[index];
    const uint32_t generation = t.generation;
    const glm::dvec3 v = valueAt(t);
    switch (t.kind) {
    case TweenKind::Float:
        t.floatSetter(static_cast<float>(v.x));
        break;
    case TweenKind::Alpha:
        t.floatSetter(math::clamp01(static_cast<float>(v.x)));
        break;
    case TweenKind::Int:
        // Rounding happens only in what is written; the slot keeps its fractional path, so errors
        // do not add up over frames.
        t.intSetter(math::roundToInt(v.x));
        break;
    case TweenKind::Vector:
        t.vecSetter(glm::vec3(v));
        break;
    case TweenKind::Position:
        t.subject->transform().setPosition(glm::vec3(v));
        break;
    // A transform already there is left alone: a write of the same value would still move its
    // revision, and every cache watching it (the UI's layout) would redo its work for nothing.
    // A rewound effect is rewound again every frame by code that keeps it ready.
    case TweenKind::LocalPosition:
        if (Transform& tr = t.subject->transform(); tr.localPosition() != glm::vec3(v)) {
            tr.setLocalPosition(glm::vec3(v));
        }
        break;
    case TweenKind::LocalScale:
        if (Transform& tr = t.subject->transform(); tr.localScale() != glm::vec3(v)) {
            tr.setLocalScale(glm::vec3(v));
        }
        break;
    case TweenKind::LocalEuler:
        t.subject->transform().setLocalEulerAngles(glm::vec3(v));
        break;
    case TweenKind::Shake: {
        // Whatever else moved the object since the last write belongs to its own position.
        Transform& tr = t.subject->transform();
        // For example, with base 5 and a last write of 5.3, finding the object at 6.3 means
        // something else moved it by 1, so the base becomes 6 and the shake travels along.
        t.base += tr.localPosition() - t.lastWritten;
        const glm::vec3 p = t.base + glm::vec3(v);
        tr.setLocalPosition(p);
        t.lastWritten = p;
        break;
    }
    }
    // The setter or the transform write may have run code that killed this tween, in which case
    // onUpdate must not follow.
    if (t.generation != generation) {
        return false;
    }
    return invoke(t, &TweenData::onUpdate);
}

void TweenSystem::advance(uint32_t index, float dt) {
    TweenData& t = *slots_[index];
    const uint32_t generation = t.generation;
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay) {
            return;
        }
        // The part of the frame beyond the delay is played: with a delay of 0.2 s, 0.18 s waited
        // and a 0.05 s frame, the tween starts 0.03 s in. Delays therefore do not lose time at low
        // frame rates.
        dt = t.delayElapsed - t.delay;
        t.delayElapsed = t.delay;
        t.delayDone = true;
    }
    // Comes after the delay, so the start value is the one in place when the motion begins.
    if (!t.started) {
        startup(t);
        if (t.generation != generation) {
            return;
        }
    }
    t.position += dt;
    // A forever-looping tween has a negative total, so the loop count is tested first. A duration
    // of 0 meets this on its first update.
    if (t.loops >= 0 && t.position >= t.total()) {
        finish(index);
        return;
    }
    // Needs a positive duration for the division below. With 0.5 s loops, a clock at 2.3 s drops
    // two pairs, goes on at 0.3 s and records 4 wrapped loops.
    if (t.loops < 0 && t.duration > 0.0f && t.position >= 2.0f * t.duration) {
        // Keep the clock small (and the yoyo direction) for tweens that loop forever.
        const int pairs = static_cast<int>(t.position / (2.0f * t.duration));
        t.position -= static_cast<float>(pairs) * 2.0f * t.duration;
        t.wrappedLoops += 2 * pairs;
    }
    writeCurrent(index);
}

// Shared ending for tweens that run out and for complete(). The state changes before the write, so
// valueAt() takes the exact end and callbacks already see a completed tween.
void TweenSystem::finish(uint32_t index) {
    TweenData& t = *slots_[index];
    if (t.loops >= 0) {
        // Drops the part of the last frame that ran past the end. A forever-looping tween has no
        // total, so its clock stays where it was.
        t.position = t.total();
    }
    t.complete = true;
    t.playing = false;
    if (!writeCurrent(index)) {
        return;
    }
    if (!invoke(t, &TweenData::onComplete)) {
        return;
    }
    // onComplete may have rewound or restarted the tween, which clears `complete`; such a tween
    // must not be freed.
    if (t.complete && t.autoKill) {
        release(index);
    }
}

// ---------------------------------------------------------------- frame update

void TweenSystem::afterLateUpdate(Runtime& runtime) {
    // Held for the whole pass, so a slot killed during it is not handed out again before the loop
    // ends.
    Busy busy(*this);
    updating_ = true;
    ++pass_;
    const float scaled = runtime.time().deltaTime;
    const float real = runtime.time().unscaledDeltaTime;
    // Index loop: callbacks may add slots (those wait for the next pass).
    for (size_t i = 0; i < slots_.size(); ++i) {
        TweenData& t = *slots_[i];
        if (!t.inUse || t.bornPass == pass_) {
            continue;
        }
        // Checked ahead of the playing test so that paused and completed tweens are also freed
        // once their object is gone.
        if (!t.targetsAlive()) {
            release(static_cast<uint32_t>(i));
            continue;
        }
        if (!t.playing || t.complete) {
            continue;
        }
        advance(static_cast<uint32_t>(i), t.realTime ? real : scaled);
    }
    updating_ = false;
}

// ---------------------------------------------------------------- control

void TweenSystem::play(uint32_t index, uint32_t generation) {
    Busy busy(*this);
    // A completed tween is left alone, since its clock is at the end; restarting goes through
    // rewind().
    if (TweenData* t = live(index, generation); t && !t->complete) {
        t->playing = true;
    }
}

void TweenSystem::pause(uint32_t index, uint32_t generation) {
    Busy busy(*this);
    if (TweenData* t = live(index, generation)) {
        t->playing = false;
    }
}

// Serves both rewind (play false) and restart (play true). The start value is written immediately,
// even when a delay is still to be waited.
void TweenSystem::rewind(uint32_t index, uint32_t generation, bool play) {
    Busy busy(*this);
    TweenData* t = live(index, generation);
    if (!t) {
        return;
    }
    // There must be a start value to write. If the tween was still waiting for its delay, the
    // start is captured now and not read again when the delay ends.
    if (!t->started) {
        startup(*t);
        if (t->generation != generation) {
            return;
        }
    } else if (play && t->kind == TweenKind::Shake) {
        // A restarted shake gets a fresh random path; a plain rewind keeps the old one, as only
        // its starting offset is shown.
        ShakePath::build(t->waypoints, t->duration, t->strength, t->vibrato, t->randomness, t->fadeOut);
    }
    t->position = 0.0f;
    t->wrappedLoops = 0;
    t->delayElapsed = 0.0f;
    t->delayDone = t->delay <= 0.0f;
    // Must be cleared before writeCurrent(), or valueAt() would return the end value.
    t->complete = false;
    t->playing = play;
    writeCurrent(index);
}

void TweenSystem::complete(uint32_t index, uint32_t generation) {
    Busy busy(*this);
    TweenData* t = live(index, generation);
    // Also stops a callback that calls complete() on its own finishing tween from recursing or
    // firing onComplete twice.
    if (!t || t->complete) {
        return;
    }
    // Completing a tween that is still in its delay needs its start value too, since a relative
    // end is resolved from it.
    if (!t->started) {
        startup(*t);
        if (t->generation != generation) {
            return;
        }
    }
    finish(index);
}

void TweenSystem::kill(uint32_t index, uint32_t generation, bool completeFirst) {
    Busy busy(*this);
    if (completeFirst) {
        complete(index, generation);
    }
    // Looked up again because completing may already have released the tween. What is left here
    // was set not to kill itself, was already complete, or was restarted by a callback.
    if (find(index, generation)) {
        release(index);
    }
}

void TweenSystem::changeEndValue(uint32_t index, uint32_t generation, const glm::dvec3& value, int dims,
                                 bool restart) {
    Busy busy(*this);
    TweenData* t = live(index, generation);
    if (!t) {
        return;
    }
    if (t->kind == TweenKind::Shake) {
        Log::warning("A shake has no end value to change");
        return;
    }
    // Position, scale and rotation tweens have 3 components, so a vec2 or a single number is
    // refused for them.
    if (dims != t->dims) {
        Log::warning("A " + std::to_string(dims) + "-component end value doesn't fit a tween of " +
                     std::to_string(t->dims) + " components; the end value is unchanged");
        return;
    }
    t->to = value;
    // The new end is absolute; a flag left from setRelative() would make startup() add the start
    // value to it.
    t->relative = false;
    if (restart) {
        rewind(index, generation, true);
    } else if (t->started) {
        writeCurrent(index);
    }
}

// ---------------------------------------------------------------- queries

int TweenSystem::playingCount(long long id) const {
    int n = 0;
    for (const auto& t : slots_) {
        // Integer and string ids are separate: a tween with id 5 is not found by "5". Adding the
        // bool counts 1 for a match, and tweens waiting for their delay count as playing.
        n += t->idKind == TweenIdKind::Int && t->intId == id && t->isPlaying();
    }
    return n;
}

int TweenSystem::playingCount(std::string_view id) const {
    int n = 0;
    for (const auto& t : slots_) {
        n += t->idKind == TweenIdKind::String && t->stringId == id && t->isPlaying();
    }
    return n;
}

int TweenSystem::playingCount() const {
    int n = 0;
    for (const auto& t : slots_) {
        n += t->isPlaying();
    }
    return n;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (const auto& t : slots_) {
        // Counts paused tweens and completed ones that were kept, unlike playingCount().
        n += t->inUse && t->targetsAlive();
    }
    return n;
}

template <class Match> int TweenSystem::killMatching(Match match, bool completeFirst) {
    // Keeps the slots in place while completion callbacks run. A match that such a callback kills
    // before the loop reaches it is no longer in use and is not counted.
    Busy busy(*this);
    int n = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        TweenData& t = *slots_[i];
        if (t.inUse && t.targetsAlive() && match(t)) {
            kill(static_cast<uint32_t>(i), t.generation, completeFirst);
            ++n;
        }
    }
    return n;
}

int TweenSystem::killAll(long long id, bool completeFirst) {
    return killMatching([id](const TweenData& t) { return t.idKind == TweenIdKind::Int && t.intId == id; },
                        completeFirst);
}

int TweenSystem::killAll(std::string_view id, bool completeFirst) {
    return killMatching(
        [id](const TweenData& t) { return t.idKind == TweenIdKind::String && t.stringId == id; },
        completeFirst);
}

int TweenSystem::killAllOf(const SceneObject* target, bool completeFirst) {
    // Without this test a null target would match the tweens that have no subject, which includes
    // the value tweens.
    if (!target) {
        return 0;
    }
    return killMatching(
        [target](const TweenData& t) {
            // The subject is compared as well, so a transform tween is found by the object it
            // moves whatever its link points to.
            return (t.hasTarget && t.targetKey == target) || t.subject == target;
        },
        completeFirst);
}

int TweenSystem::killAllOf(const Component* target, bool completeFirst) {
    if (!target) {
        return 0;
    }
    // No subject test here, since subjects are scene objects and not components.
    return killMatching([target](const TweenData& t) { return t.hasTarget && t.targetKey == target; },
                        completeFirst);
}

int TweenSystem::killAll() {
    // Nothing is completed first, so no end values are written and no onComplete fires; paused and
    // kept tweens go too.
    return killMatching([](const TweenData&) { return true; }, false);
}

} // namespace engine
