#include "Source/Game/Scenes/StartGame.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/TweenSystem.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/Game/Scenes/LoadingManager.h"
#include "Source/Game/Scenes/ScenesMaster.h"

#include <string>

namespace velkora {

void StartGame::start() {
    engine::Runtime& r = runtime();
    AnalyticsHelper::SendDesignEvent(std::string(DesignEvents::TRACK_RESOLUTION_PREFIX) +
                                     std::to_string(r.screenWidth()) + "x" +
                                     std::to_string(r.screenHeight()));
    AnalyticsHelper::TrackGameLoad();
    if (LoadingManager* manager = loadingManager.get()) {
        manager->DoLoad(ScenesMaster::GARAGE_SCENE);
    } else {
        engine::Log::error("Loading manager is null");
    }
}

void PreInit::start() {
    // The engine's tween slots are always recycled once a tween is killed; creating the system
    // here makes sure it exists before the first tween.
    runtime().system<engine::TweenSystem>();
}

} // namespace velkora
