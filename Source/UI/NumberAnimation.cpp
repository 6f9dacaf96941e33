/*
 * Counts a text up with a one-second integer tween. onEnable() starts it at once or leaves the
 * start to update(), which polls the tween it waits for. The running tween changes animatedValue,
 * and its update callback writes that into the text.
 */
#include "Source/UI/NumberAnimation.h"

#include "Engine/Core/Log.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Text.h"

namespace velkora {

void NumberAnimation::awake() {
    txt = getComponent<engine::Text>();
    if (!txt) {
        engine::Log::error("NumberAnimation on '" + sceneObject().path() + "': text is null");
        return;
    }
    oldValue = txt->text();
}

void NumberAnimation::onEnable() {
    isInitialised = false;
    if (!waitForTween) {
        animate();
    }
}

void NumberAnimation::update() {
    if (isInitialised) {
        return;
    }
    engine::TweenAnimation* wait = waitForTween.get();
    // Requires an existing tween that is not playing; until then the count stays pending.
    if (wait && wait->tween() && !wait->isPlaying()) {
        isInitialised = true;
        animate();
    }
}

void NumberAnimation::animate() {
    // Stops the earlier count, which would otherwise keep changing the same animatedValue.
    tween.kill();
    animatedValue = fromValue;
    tween = engine::Tweens::intTo([this] { return animatedValue; }, [this](int v) { animatedValue = v; },
                                  toValue_, 1.0f)
                .setDelay(delay)
                .setEase(ease)
                .setTarget(this)
                .onUpdate([this] {
                    if (txt) {
                        txt->setText(std::to_string(animatedValue));
                    }
                });
}

void NumberAnimation::setToValue(int value) {
    toValue_ = value;
    // Without a tween the stored value waits for the next animate().
    if (tween) {
        tween.changeEndValue(static_cast<double>(value));
    }
}

} // namespace velkora
