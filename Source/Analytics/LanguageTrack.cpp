/*
 * Reports the chosen language shortly after a click on the button of the same object. awake hooks
 * the click, the listener starts a delayed routine, and onDestroy unhooks it.
 */
#include "Source/Analytics/LanguageTrack.h"

#include "Engine/Core/Routine.h"
#include "Engine/Localization/Localization.h"
#include "Engine/UI/Button.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"

#include <string>

namespace velkora {

namespace {
engine::Routine sendLanguageLater() {
    co_await engine::waitSeconds(LanguageTrack::kDelaySeconds);
    // The language is read after the wait; reading it before would risk reporting the one being
    // left.
    AnalyticsHelper::SendDesignEvent(std::string(DesignEvents::LANGUAGE_TRACK_PREFIX) +
                                     engine::Localization::currentLanguage());
}
} // namespace

void LanguageTrack::awake() {
    if (auto* button = getComponent<engine::Button>()) {
        button_ = button;
        // A weak reference keeps a late click from reaching a destroyed component.
        engine::WeakRef<LanguageTrack> self(this);
        listener_ = button->onClick.addListener([self] {
            if (LanguageTrack* track = self.get()) {
                track->trackLanguageAfterClick();
            }
        });
    }
}

void LanguageTrack::onDestroy() {
    // The button may be destroyed first; then there is nothing to unhook.
    if (engine::Button* button = button_.get()) {
        button->onClick.removeListener(listener_);
    }
}

void LanguageTrack::trackLanguageAfterClick() {
    startRoutine(sendLanguageLater());
}

} // namespace velkora
