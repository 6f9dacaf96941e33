/*
 * Builds one tween per used part of a panel's entrance and exit in awake, then replays those same
 * tweens for each show and hide. A finished tween sets its flag and calls DoCompleteIn or
 * DoCompleteOut, which wait for the direction's last part before running the wired calls and, on
 * the way out, deactivating the object. The touch block is static state shared by the panels: a
 * starting animation sets it, and it ends when no tween with the common id runs or when
 * releaseStaleBlock finds it too old.
 */
#include "Source/UI/Behaviours/PanelTweenAnimation.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/UI/Behaviours/CanvasTracker.h"

namespace velkora {

using engine::Tweens;

void PanelTweenAnimation::resetRunState() {
    lastTweenActivationTime = 0.0f;
    raycastDisabled = false;
}

engine::TweenHandle PanelTweenAnimation::finish(engine::TweenHandle tween, float delay, engine::Ease ease,
                                                bool& flag, bool in) {
    // The completion callback writes through this pointer long after the call returns, so flag has
    // to be a member of the component.
    bool* done = &flag;
    // Without auto-kill a completed tween stays usable, so DoIn and DoGameObjectDisable can
    // restart or rewind it each time.
    tween.setEase(ease)
        .setDelay(delay)
        .setAutoKill(false)
        .setId(PTA_TWEEN_ID)
        .setRealTime(ignoreTimescale)
        .setTarget(this)
        .onComplete([this, done, in] {
            *done = true;
            if (in) {
                DoCompleteIn();
            } else {
                DoCompleteOut();
            }
        });
    tween.rewind();
    return tween;
}

void PanelTweenAnimation::awake() {
    group_ = getComponent<engine::CanvasGroup>();
    if (!group_) {
        group_ = sceneObject().addComponent<engine::CanvasGroup>();
    }
    engine::Transform& t = transform();
    homeScale_ = t.localScale();
    homeAlpha_ = group_->alpha();
    homePosition_ = t.localPosition();

    // Out is prepared before In because both write the same transform and group: the last write
    // wins, so a part with an entrance is left at its from value, ready for the first show.
    if (Out) {
        if (useScaleOut) {
            t.setLocalScale(homeScale_);
            scaleOut_ = finish(Tweens::scale(t, scaleOutToValue, scaleOutDuration).setFrom(homeScale_),
                               scaleOutDelay, scaleOutEasing, scaleOutDone_, false);
        }
        if (useFadeOut) {
            group_->setAlpha(homeAlpha_);
            fadeOut_ = finish(Tweens::fade(*group_, fadeOutToValue, fadeOutDuration).setFrom(homeAlpha_),
                              fadeOutDelay, fadeOutEasing, fadeOutDone_, false);
        }
        if (useMoveOut) {
            t.setLocalPosition(homePosition_);
            moveOut_ = finish(Tweens::moveLocal(t, moveOutToValue, moveOutDuration).setFrom(homePosition_),
                              moveOutDelay, moveOutEasing, moveOutDone_, false);
        }
    }
    if (In) {
        if (useScaleIn) {
            t.setLocalScale(scaleInFromValue);
            scaleIn_ = finish(Tweens::scale(t, scaleInToValue, scaleInDuration).setFrom(scaleInFromValue),
                              scaleInDelay, scaleInEasing, scaleInDone_, true);
        }
        if (useFadeIn) {
            group_->setAlpha(fadeInFromValue);
            fadeIn_ = finish(Tweens::fade(*group_, fadeInToValue, fadeInDuration).setFrom(fadeInFromValue),
                             fadeInDelay, fadeInEasing, fadeInDone_, true);
        }
        if (useMoveIn) {
            t.setLocalPosition(moveInFromValue);
            moveIn_ = finish(Tweens::moveLocal(t, homePosition_, moveInDuration).setFrom(moveInFromValue),
                             moveInDelay, moveInEasing, moveInDone_, true);
        }
    }
}

void PanelTweenAnimation::onEnable() {
    OnEnableDo.invoke();
    DoIn();
}

void PanelTweenAnimation::update() {
    releaseStaleBlock();
}

void PanelTweenAnimation::Enable() {
    // Activating an already active object would not run onEnable, so the entrance is started here;
    // OnEnableDo is not invoked on this path.
    if (sceneObject().activeSelf()) {
        DoIn();
    }
    sceneObject().setActive(true);
}

void PanelTweenAnimation::clearFlags() {
    fadeInDone_ = scaleInDone_ = moveInDone_ = false;
    moveOutDone_ = fadeOutDone_ = scaleOutDone_ = false;
}

void PanelTweenAnimation::DoIn() {
    clearFlags();
    if (In && anyIn()) {
        DisableRaycast();
        moveOut_.pause();
        // A part that also has an entrance is only paused, since the entrance tween takes over its
        // value. One without is rewound to its home value: after a scale-out to 0 on a panel that
        // only fades in, the scale returns to homeScale_.
        auto settle = [](const engine::TweenHandle& out, bool inUsed) {
            if (inUsed) {
                out.pause();
            } else {
                out.rewind();
            }
        };
        if (useScaleOut) {
            settle(scaleOut_, useScaleIn);
        }
        if (useFadeOut) {
            settle(fadeOut_, useFadeIn);
        }
        if (useMoveOut) {
            settle(moveOut_, useMoveIn);
        }
        for (const engine::TweenHandle* in : {&scaleIn_, &fadeIn_, &moveIn_}) {
            in->restart(); // an unused part has no tween: its handle does nothing
        }
    } else {
        for (const engine::TweenHandle* out : {&scaleOut_, &fadeOut_, &moveOut_}) {
            out->rewind();
        }
    }
    // No tween will report completion in this case, so the calls run at once.
    if (In && !anyIn()) {
        OnCompleteIn.invoke();
    }
}

void PanelTweenAnimation::DoGameObjectDisable() {
    clearFlags();
    if (!Out) {
        sceneObject().setActive(false);
        return;
    }
    if (!anyOut()) {
        OnCompleteOut.invoke();
        sceneObject().setActive(false);
        return;
    }
    DisableRaycast();
    // Stopped so that a half-finished entrance does not write the same values as the exit.
    for (const engine::TweenHandle* in : {&scaleIn_, &fadeIn_, &moveIn_}) {
        in->pause();
    }
    for (const engine::TweenHandle* out : {&scaleOut_, &fadeOut_, &moveOut_}) {
        out->restart();
    }
}

bool PanelTweenAnimation::allInComplete() const {
    // Unused parts count as done. With a 0.5 s scale and a 0.5 s fade delayed by 0.2 s, the check
    // fails at 0.5 s and passes at 0.7 s.
    return (!useScaleIn || scaleInDone_) && (!useFadeIn || fadeInDone_) && (!useMoveIn || moveInDone_);
}

bool PanelTweenAnimation::allOutComplete() const {
    return (!useScaleOut || scaleOutDone_) && (!useFadeOut || fadeOutDone_) && (!useMoveOut || moveOutDone_);
}

void PanelTweenAnimation::DoCompleteIn() {
    // The id is common to all panels, so another panel's running tween keeps this call from
    // lifting the block.
    if (!Tweens::isTweening(PTA_TWEEN_ID)) {
        EnableRaycast();
    }
    if (In && allInComplete()) {
        OnCompleteIn.invoke();
    }
}

void PanelTweenAnimation::DoCompleteOut() {
    if (!Tweens::isTweening(PTA_TWEEN_ID)) {
        EnableRaycast();
    }
    if (Out && allOutComplete()) {
        OnCompleteOut.invoke();
        sceneObject().setActive(false);
    }
}

namespace {
void setReceivers(bool on) {
    if (CanvasTracker* tracker = CanvasTracker::Instance()) {
        for (const auto& receiver : tracker->graphicRaycasters) {
            if (engine::TouchReceiver* r = receiver.get()) {
                r->setEnabled(on);
            }
        }
    }
}
} // namespace

void PanelTweenAnimation::DisableRaycast() {
    // A running block keeps its first start time: panels starting at 10.0 s and 10.1 s share a
    // block that counts as stale after 10.2 s.
    if (raycastDisabled) {
        return;
    }
    raycastDisabled = true;
    lastTweenActivationTime = engine::Time::realtimeSinceStartup();
    setReceivers(false);
}

void PanelTweenAnimation::EnableRaycast() {
    if (!raycastDisabled) {
        return;
    }
    raycastDisabled = false;
    setReceivers(true);
}

void PanelTweenAnimation::releaseStaleBlock() {
    if (raycastDisabled &&
        engine::Time::realtimeSinceStartup() - lastTweenActivationTime > MAX_RAYCAST_DISABLE_TIME) {
        EnableRaycast();
    }
}

} // namespace velkora
