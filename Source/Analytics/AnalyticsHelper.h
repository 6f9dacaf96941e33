#pragma once

#include "Engine/Core/Component.h"

#include <set>
#include <string>

namespace velkora {

// The game's facade over the analytics service. The static operations serve any caller; the
// Track...() members are hooks for buttons of the scenes.
class AnalyticsHelper : public engine::Component {
public:
    // One-time events already sent in this process.
    static inline std::set<std::string> eventused;

    static void SendDesignEvent(const std::string& str);
    static void SendDesignEvent(const std::string& str, float val);
    // Sends `str` the first time it is asked for in this process; later calls only log.
    static void OneTimeEventTrack(const std::string& str);

    void TrackAccidentContinueQuitByUser();
    void TrackRestartClick();
    void TrackMenuPlay();
    void TrackGaragePlay();

    static void TrackGameLoad();
    static void TrackGametypeSelect();
    static void TrackLocationSelect();
};

} // namespace velkora
