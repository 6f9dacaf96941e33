#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/IMessaging.h"
#include "Source/Utilities/ISingleton.h"

#include <functional>
#include <string>

namespace velkora {

class LoadingManager;

// The scene switcher of a scene: the buttons of its screens and the start-game event call it.
// One per scene; every load goes through the scene's loading manager.
class ScenesMaster : public engine::Component, public ISingleton, public IMessaging {
public:
    static inline engine::WeakRef<ScenesMaster> instance;

    static constexpr const char* MENU_SCENE = "menu";
    static constexpr const char* GARAGE_SCENE = "garage";
    static constexpr const char* RACE_SCENE = "race";
    // Real seconds between the interstitial request and the quit.
    static constexpr float kQuitDelay = 0.3f;

    bool isquitting = false;
    engine::WeakRef<LoadingManager> loadingManager;
    std::string storedScene;
    // The step to run once the advert before a load has reported its result.
    std::function<void()> next;

    void loadRaceScene();
    void loadGarageScene();
    void loadMenuScene();
    void loadRaceSceneAfterAds();
    void loadGarageSceneAfterAds();
    void loadMenuSceneAfterAds();
    void saveStoredScene(const std::string& scene);
    void loadStoredScene();
    void quitGame();

    void singleton() override;
    void subscribe() override;
    void unsubscribe() override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void load(const std::string& scene);
    void loadAfterAds(const std::string& scene);
    engine::Routine quitAfterInterstitial();
};

} // namespace velkora
