/*
 * Reports the chosen location to analytics, then stores the matching world type in the game
 * container. The two steps are independent: without a container the events still go out.
 */
#include "Source/UI/Menu/LocationPanel.h"

#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/DataControl/GameDataContainer.h"

namespace velkora {

void LocationPanel::chooseLocationWorldA() {
    AnalyticsHelper::SendDesignEvent(DesignEvents::CHOOSE_LOCATION_GRASS);
    AnalyticsHelper::TrackLocationSelect();
    if (GameDataContainer* game = GameDataContainer::instance) {
        game->worldType = WORLD_TYPE::WORLD_A;
    }
}

// Same path as world A, differing only in the design event and the stored world type.
void LocationPanel::chooseLocationWorldB() {
    AnalyticsHelper::SendDesignEvent(DesignEvents::CHOOSE_LOCATION_DESERT);
    AnalyticsHelper::TrackLocationSelect();
    if (GameDataContainer* game = GameDataContainer::instance) {
        game->worldType = WORLD_TYPE::WORLD_B;
    }
}

} // namespace velkora
