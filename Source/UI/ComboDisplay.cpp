/*
 * Proc() shows a combo step and update() takes it down again. Proc() turns on the objects, writes
 * the number and the praise word and restarts their animations. Each frame update() reads the
 * overtakes tracker's combo timer and hides everything once it is not above zero.
 */
#include "Source/UI/ComboDisplay.h"

#include "Engine/Localization/Localization.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Text.h"
#include "Source/Game/Race/RaceMaster.h"

namespace velkora {

namespace {
void restartAnimation(engine::SceneObject* o) {
    if (auto* anim = o ? o->getComponent<engine::TweenAnimation>() : nullptr) {
        anim->restart();
    }
}
} // namespace

const char* ComboDisplay::praiseTerm(int num) {
    // 20 and up gives the top word, 12 to 19 the next, then 7 to 11 and 4 to 6; 3 or less gives
    // none.
    if (num >= 20) {
        return "GAME/AMAZING";
    }
    if (num > 11) {
        return "GAME/AWESOME";
    }
    if (num > 6) {
        return "GAME/GREAT";
    }
    if (num > 3) {
        return "GAME/GOOD";
    }
    return "";
}

void ComboDisplay::Proc(int num) {
    if (!cnum) {
        return;
    }
    if (!cnum->activeSelf()) {
        cnum->setActive(true);
        if (ctext) {
            ctext->setActive(true);
        }
        if (flavor) {
            flavor->setActive(true);
        }
    }
    if (auto* t = cnum->getComponent<engine::Text>()) {
        t->setText(std::to_string(num));
    }
    restartAnimation(cnum);
    const char* term = praiseTerm(num);
    const std::string& word = *term ? engine::Localization::get(term) : std::string();
    // The word animates only when it changes, unlike the number, which animates on every step.
    if (auto* f = flavor ? flavor->getComponent<engine::Text>() : nullptr; f && f->text() != word) {
        f->setText(word);
        restartAnimation(flavor);
    }
}

void ComboDisplay::update() {
    RaceMaster* race = RaceMaster::instance.get();
    const OvertakesTracker* tracker = race ? race->_overtakesTracker.get() : nullptr;
    if (tracker && tracker->getComboTimer() > 0.0f) {
        return;
    }
    for (engine::SceneObject* o : {ctext, cnum, flavor}) {
        if (o && o->activeSelf()) {
            o->setActive(false);
        }
    }
    // Emptied so that the next combo's first word counts as a change and animates again.
    if (auto* f = flavor ? flavor->getComponent<engine::Text>() : nullptr; f && !f->text().empty()) {
        f->setText("");
    }
}

} // namespace velkora
