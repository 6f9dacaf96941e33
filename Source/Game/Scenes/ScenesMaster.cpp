/*
 * Switches scenes and quits the game. The direct loaders go straight to load, which hands the
 * scene name to the scene's LoadingManager, while the after-ads variants first park that same step
 * in next and let the advert's result run it. While enabled, the component also answers the menu's
 * start-game event by loading the race.
 */
#include "Source/Game/Scenes/ScenesMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Source/Ads/AdManager.h"
#include "Source/Game/Scenes/LoadingManager.h"
#include "Source/UI/Menu/UiMaster.h"

namespace velkora {

using engine::Log;
using engine::Time;

void ScenesMaster::singleton() {
    registerInstance(instance, this);
}

void ScenesMaster::awake() {
    singleton();
}

void ScenesMaster::onEnable() {
    subscribe();
}

void ScenesMaster::onDisable() {
    unsubscribe();
}

void ScenesMaster::subscribe() {
    UiMaster::onStartGame.add(this, &ScenesMaster::loadRaceScene);
}

void ScenesMaster::unsubscribe() {
    UiMaster::onStartGame.remove(this, &ScenesMaster::loadRaceScene);
}

void ScenesMaster::load(const std::string& scene) {
    // A request from a paused screen arrives at time scale 0, and the loading routine begins with
    // scaled waits that would then never end.
    Time::setTimeScale(1.0f);
    if (LoadingManager* manager = loadingManager.get()) {
        manager->DoLoad(scene);
    } else {
        Log::error("Loading manager is null");
    }
}

void ScenesMaster::loadRaceScene() {
    load(RACE_SCENE);
}

void ScenesMaster::loadGarageScene() {
    load(GARAGE_SCENE);
}

void ScenesMaster::loadMenuScene() {
    load(MENU_SCENE);
}

void ScenesMaster::loadRaceSceneAfterAds() {
    loadAfterAds(RACE_SCENE);
}

void ScenesMaster::loadGarageSceneAfterAds() {
    loadAfterAds(GARAGE_SCENE);
}

void ScenesMaster::loadMenuSceneAfterAds() {
    loadAfterAds(MENU_SCENE);
}

void ScenesMaster::loadAfterAds(const std::string& scene) {
    // The advert may report after this scene is gone, so both callbacks hold a weak reference and
    // check it instead of capturing this.
    engine::WeakRef<ScenesMaster> self(this);
    auto onResult = [self](engine::ShowResult) {
        // The scene may have gone meanwhile (another load finished first); then nothing is owed.
        if (ScenesMaster* master = self.get(); master && master->next) {
            master->next();
        }
    };
    engine::AdvertService* network = engine::Adverts::service();
    if (network) {
        network->show(engine::AdvertService::kVideoPlacement, engine::ShowOptions{onResult});
    }
    Time::setTimeScale(1.0f);
    // A later request overwrites this step, so a result runs the load asked for last.
    next = [self, scene] {
        if (ScenesMaster* master = self.get()) {
            master->load(scene);
        }
    };
    if (!network) {
        // No advert network at all counts as a failed advert: the load still goes on.
        Log::info("No advert network; loading " + scene + " without the video");
        // Runs next at once, so it has to come after the assignment above.
        onResult(engine::ShowResult::Failed);
    }
}

void ScenesMaster::saveStoredScene(const std::string& scene) {
    storedScene = scene;
}

void ScenesMaster::loadStoredScene() {
    if (storedScene.empty()) {
        Log::info("No scene stored");
        return;
    }
    load(storedScene);
}

void ScenesMaster::quitGame() {
    // A second click during the delay would otherwise request another interstitial and another
    // quit.
    if (isquitting) {
        return;
    }
    isquitting = true;
    startRoutine(quitAfterInterstitial());
}

engine::Routine ScenesMaster::quitAfterInterstitial() {
    // A missing ad manager only costs the advert; the quit goes on.
    if (AdManager* ads = AdManager::Instance()) {
        ads->DisplayInterstitialAd();
    } else {
        Log::warning("Ad manager is null");
    }
    // Real time: a quit from a paused screen (time scale 0) must still end the game.
    co_await engine::waitRealSeconds(kQuitDelay);
    Log::info("Quitting the game");
    runtime().requestQuit();
}

} // namespace velkora
