/*
 * Initializes the engine's analytics service as soon as the component awakes.
 */
#include "Source/Analytics/AnalyticsStarter.h"

#include "Engine/Services/Analytics/Analytics.h"

namespace velkora {

void AnalyticsStarter::awake() {
    engine::Analytics::initialize();
}

} // namespace velkora
