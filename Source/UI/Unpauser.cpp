/*
 * Counts down in unscaled time after the pause menu closes, restarting at each enable, then calls
 * the HUD master's setPause to resume and deactivates its own object.
 */
#include "Source/UI/Unpauser.h"

#include "Engine/Core/Time.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Text.h"
#include "Source/Audio/AudioObject.h"
#include "Source/UI/UiRaceMaster.h"

#include <string>

namespace velkora {

void Unpauser::show(engine::SceneObject* o, bool on) {
    engine::setShown(o, on);
}

void Unpauser::onEnable() {
    cdtimer = countdown;
    show(txt, true);
    show(txt2, true);
}

void Unpauser::update() {
    cdtimer -= engine::Time::unscaledDeltaTime();
    if (cdtimer <= 0.0f) {
        cdtimer = countdown;
        if (rm) {
            rm->setPause();
        }
        sceneObject().setActive(false);
        return;
    }
    if (cdtimer <= 0.5f) {
        show(txt, false);
        show(txt2, false);
        return;
    }
    engine::Text* digit = txt ? txt->getComponent<engine::Text>() : nullptr;
    if (!digit) {
        return;
    }
    // Adding 0.7 before truncating makes the default 3.3 seconds show 3 down to 2.3, 2 down to
    // 1.3, and 1 until the digit hides at 0.5. Sound and pulse follow only a changed digit.
    const std::string shown = std::to_string(static_cast<int>(cdtimer + 0.7f));
    if (digit->text() != shown) {
        if (AudioObject* sounds = AudioObject::instance.get()) {
            sounds->playClickSound();
        }
        digit->setText(shown);
        if (auto* anim = txt->getComponent<engine::TweenAnimation>()) {
            anim->restart();
        }
    }
}

} // namespace velkora
