/*
 * Counts play time in whole seconds and, once the minimum is reached, lets the rating panel open
 * unless the player has opted out. awake() restores the count and the opt-out from the
 * preferences, a routine advances the count, and onDestroy() stores it for the next run.
 */
#include "Source/Rewards/AskForRatingModule.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/GameLinks.h"
#include "Source/DataControl/PreferenceKeys.h"

namespace velkora {

using engine::Preferences;

AskForRatingModule* AskForRatingModule::Instance() {
    // The cached module is reused only while it isn't destroyed; otherwise the current runtime is
    // searched. The result can be null, so callers must check it.
    if (AskForRatingModule* m = instance_.get(); m && !m->isDestroyed()) {
        return m;
    }
    if (!engine::Runtime::hasCurrent()) {
        return nullptr;
    }
    AskForRatingModule* found = engine::Runtime::current().findComponent<AskForRatingModule>();
    instance_ = found;
    return found;
}

void AskForRatingModule::awake() {
    if (!instance_.get()) {
        instance_ = this;
    }
    if (dontDestroyOnLoad) {
        runtime().dontDestroyOnLoad(&sceneObject());
    }
    secondElapsed = Preferences::getInt(PreferenceKeys::ASK_FOR_RATING_SECONDS_ELAPSED,
                                        PreferenceKeys::ASK_FOR_RATING_SECONDS_ELAPSED_DEFAULT);
    // The key's presence is the opt-out, whatever its value. It is read before the routine starts,
    // so an opted-out player's count no longer advances.
    neverShowAgain = Preferences::hasKey(PreferenceKeys::ASK_FOR_RATING_NEVER_SHOW_AGAIN);
    if (neverShowAgain) {
        return;
    }
    if (secondElapsed < MINIMUM_PLAYTIME_SEC) {
        startRoutine(countPlayTime());
    } else {
        ratingIsAvailable = true;
    }
}

engine::Routine AskForRatingModule::countPlayTime() {
    while (true) {
        co_await engine::waitSeconds(1.0f);
        ++secondElapsed;
        if (secondElapsed >= MINIMUM_PLAYTIME_SEC) {
            ratingIsAvailable = true;
            co_return;
        }
    }
}

void AskForRatingModule::onDestroy() {
    // Without this the count would restart from the last stored value. A second still in progress
    // is not counted.
    Preferences::setInt(PreferenceKeys::ASK_FOR_RATING_SECONDS_ELAPSED, secondElapsed);
}

void AskForRatingModule::OpenRatingPanelIfPossible() {
    AskForRatingModule* module = Instance();
    // Both conditions are checked here only; OpenPanel() called directly shows the panel
    // regardless of them.
    if (module && module->ratingIsAvailable && !neverShowAgain) {
        OpenPanel();
    }
}

void AskForRatingModule::OpenPanel() {
    AskForRatingModule* module = Instance();
    if (!module) {
        return;
    }
    // The panel of an earlier scene is gone with it; the loaded scene's own is taken instead.
    if (!module->panel && engine::Runtime::hasCurrent()) {
        if (auto* refs = engine::Runtime::current().findComponent<AskForRatingReferences>();
            refs && refs->panel) {
            module->panel = refs->panel;
        }
    }
    if (engine::SceneObject* p = module->panel.get()) {
        p->setActive(true);
    }
}

void AskForRatingModule::NeverShowAgain() {
    Preferences::setInt(PreferenceKeys::ASK_FOR_RATING_NEVER_SHOW_AGAIN, 1);
    // The stored key is read only in awake(), so the flag is also set here to take effect at once.
    neverShowAgain = true;
}

void AskForRatingModule::OpenUrl() {
    engine::Browser::openURL(GameLinks::ratingStore());
}

} // namespace velkora
