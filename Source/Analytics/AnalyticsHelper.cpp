/*
 * Passes design events to the engine's analytics service, either on every call or once per
 * process. The Track methods pick a name from DesignEvents and a route: quitting the continue
 * offer and restarting go straight to SendDesignEvent, the others through OneTimeEventTrack, which
 * remembers sent names in the static set eventused. That set is shared by all instances and the
 * static callers.
 */
#include "Source/Analytics/AnalyticsHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Source/Analytics/DesignEvents.h"

namespace velkora {

void AnalyticsHelper::SendDesignEvent(const std::string& str) {
    engine::Analytics::designEvent(str);
}

void AnalyticsHelper::SendDesignEvent(const std::string& str, float val) {
    engine::Analytics::designEvent(str, val);
}

void AnalyticsHelper::OneTimeEventTrack(const std::string& str) {
    // The full text is the key, so a second TrackMenuPlay sends nothing, while TrackGaragePlay
    // still sends its own event.
    if (eventused.contains(str)) {
        engine::Log::info("Event <" + str + "> already used.");
        return;
    }
    SendDesignEvent(str);
    eventused.insert(str);
    engine::Log::info("Onetime event <" + str + "> logged.");
}

void AnalyticsHelper::TrackAccidentContinueQuitByUser() {
    SendDesignEvent(DesignEvents::CONTINUE_QUIT);
}

void AnalyticsHelper::TrackRestartClick() {
    SendDesignEvent(DesignEvents::GAME_RESTART);
}

void AnalyticsHelper::TrackMenuPlay() {
    OneTimeEventTrack(DesignEvents::MENU_PLAY_CLICKED);
}

void AnalyticsHelper::TrackGaragePlay() {
    OneTimeEventTrack(DesignEvents::GARAGE_PLAY_CLICKED);
}

void AnalyticsHelper::TrackGameLoad() {
    OneTimeEventTrack(DesignEvents::MENU_INIT_LOADED);
}

void AnalyticsHelper::TrackGametypeSelect() {
    OneTimeEventTrack(DesignEvents::GAME_TYPE_CHOSEN);
}

void AnalyticsHelper::TrackLocationSelect() {
    OneTimeEventTrack(DesignEvents::LOCATION_CHOSEN);
}

} // namespace velkora
