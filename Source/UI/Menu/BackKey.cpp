// The two handlers of the back key.
#include "Engine/Input/Input.h"
#include "Source/UI/Behaviours/PanelTweenAnimation.h"
#include "Source/UI/Menu/BackButtonHandle.h"
#include "Source/UI/Menu/BackToQuit.h"

namespace velkora {

namespace {
// The back key acts when it is let go, so holding it down counts as one press.
bool backReleased() {
    return engine::Input::getKeyUp(engine::Key::Escape);
}
bool shown(const engine::SceneObject* o) {
    return o && o->activeSelf();
}
// Closed the way the screen closes itself: animated out where it has an animation.
void close(engine::SceneObject* o) {
    if (auto* animation = o->getComponent<PanelTweenAnimation>()) {
        animation->DoGameObjectDisable();
    } else {
        engine::setShown(o, false);
    }
}
} // namespace

void BackToQuit::update() {
    // The panel's own active flag is the only state: one release shows it, the next hides it.
    if (backReleased() && quitpanel) {
        quitpanel->setActive(!quitpanel->activeSelf());
    }
}

void BackButtonHandle::update() {
    if (backReleased()) {
        back();
    }
}

void BackButtonHandle::back() {
    // Tested first, so when both panels are active a single press hides both instead of stepping
    // back.
    if (shown(modePanel)) {
        engine::setShown(modePanel, false);
        engine::setShown(locationPanel, false);
    } else if (shown(locationPanel)) {
        engine::setShown(modePanel, true);
        engine::setShown(locationPanel, false);
    } else if (shown(quitPanel)) {
        close(quitPanel);
    } else if (!closeLastDialog()) {
        engine::setShown(quitPanel, true);
    }
}

bool BackButtonHandle::closeLastDialog() {
    // Walks from the end because later dialogs lie on top, and stops at the first hit, so one
    // press closes at most one dialog. Expired references are skipped.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        // A dialog that is switched on under a hidden parent is not visible; testing activeSelf
        // here would let it use up the press.
        if (engine::SceneObject* dialog = it->get(); dialog && dialog->activeInHierarchy()) {
            close(dialog);
            return true;
        }
    }
    return false;
}

} // namespace velkora
