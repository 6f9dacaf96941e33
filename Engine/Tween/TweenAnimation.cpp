/*
 * Turns the authored settings into one paused tween and drives it through a handle. tween() is the
 * gate: it builds when the handle is absent, and play, restart, rewind and complete go through it.
 * Start and end values come from the recorded home or the settings, so replays don't drift from
 * wherever the object was left.
 */
#include "Engine/Tween/TweenAnimation.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/IFadeable.h"
#include "Engine/Tween/TweenSystem.h"

namespace engine {

void TweenAnimation::awake() {
    recordHome();
}

void TweenAnimation::onEnable() {
    if (autoplay) {
        restart();
    }
}

void TweenAnimation::onDisable() {
    if (tween_.isPlaying()) {
        tween_.complete();
    }
}

void TweenAnimation::onDestroy() {
    tween_.kill();
}

void TweenAnimation::recordHome() {
    // The first call wins. build() also calls this, so a tween requested before awake() has its
    // home, and rebuild() later keeps the same one.
    if (homeRecorded_) {
        return;
    }
    homeRecorded_ = true;
    homeScale_ = transform().localScale();
    homePosition_ = transform().localPosition();
    homeEuler_ = transform().localEulerAngles();
}

TweenHandle TweenAnimation::build() {
    recordHome();
    TweenSystem& tweens = runtime().system<TweenSystem>();
    TweenHandle t;
    switch (kind) {
    case TweenAnimationKind::PunchScale:
        t = tweens.punchScale(transform(), amount, duration, vibrato, elasticity).setFrom(homeScale_);
        break;
    case TweenAnimationKind::PulseScale:
        t = tweens.pulseScale(transform(), amount, duration).setFrom(homeScale_);
        break;
    case TweenAnimationKind::PopScale:
        t = tweens.scale(transform(), homeScale_, duration).setFrom(popFrom);
        break;
    case TweenAnimationKind::MoveBy:
        t = tweens.moveLocal(transform(), homePosition_ + amount, duration).setFrom(homePosition_);
        break;
    case TweenAnimationKind::RotateBy:
        t = tweens.rotateLocal(transform(), homeEuler_ + amount, duration).setFrom(homeEuler_);
        break;
    case TweenAnimationKind::Fade: {
        auto* fadeable = sceneObject().getComponent<IFadeable>();
        if (!fadeable) {
            Log::error("The fade animation on '" + sceneObject().name() + "' has nothing to fade");
            // The handle stays absent, so the next tween() call tries again and logs again.
            return {};
        }
        t = tweens.fade(*dynamic_cast<Component*>(fadeable), fadeTo, duration).setFrom(fadeFrom);
        break;
    }
    }
    t.setEase(ease).setDelay(delay).setLoops(loops, loopType).setRealTime(realTime).setAutoKill(false);
    // A tween holds one target link and setTarget replaces it, so a fade keeps the link as fade()
    // left it.
    if (kind != TweenAnimationKind::Fade) {
        t.setTarget(this);
    }
    if (!id.empty()) {
        t.setId(id);
    }
    t.pause();
    return t;
}

TweenHandle TweenAnimation::tween() {
    // Without the isDestroyed() check, a call after onDestroy() would build a new tween for a dead
    // component.
    if (!tween_.alive() && !isDestroyed()) {
        tween_ = build();
    }
    return tween_;
}

void TweenAnimation::rebuild() {
    tween_.kill();
    tween_ = {};
}

void TweenAnimation::play() {
    TweenHandle t = tween();
    // elapsed() leaves out the delay, so an animation paused while still waiting restarts and
    // waits the whole delay again. One paused 0.1 s into its motion resumes there.
    if (t.isComplete() || (!t.isPlaying() && t.elapsed() == 0.0f)) {
        t.restart();
    } else {
        t.play();
    }
}

void TweenAnimation::pause() {
    // Uses the stored handle directly: with no tween yet there is nothing to pause, and none is
    // built.
    tween_.pause();
}

void TweenAnimation::restart() {
    tween().restart();
}

void TweenAnimation::rewind() {
    tween().rewind();
}

void TweenAnimation::complete() {
    tween().complete();
}

} // namespace engine
