#include "Content/Scenes/Scenes.h"

#include "Content/Data/DataAssets.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Engine/Core/Runtime.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/Game/Scenes/LoadingManager.h"
#include "Source/Game/Scenes/ScenesMaster.h"
#include "Source/Game/Scenes/StartGame.h"

namespace velkora {

LoadingManager* createSceneFlow(engine::Runtime& runtime) {
    auto* scenes = runtime.createObject("ScenesMaster")->addComponent<ScenesMaster>();
    engine::SceneObject* overlay = runtime.instantiate(kLoadingScreenTemplate);
    LoadingManager* manager = overlay ? overlay->getComponent<LoadingScreenLayout>()->manager : nullptr;
    scenes->loadingManager = manager;
    return manager;
}

// The first scene: the data master that loads (or, on a first launch, resets) the player's
// data before anything else runs, the objects that live for the whole run, and the hand-over
// to the garage behind the loading bar.
void buildStartScene(engine::Runtime& runtime) {
    engine::SceneObject* data = runtime.createObject("DataMaster");
    // The seven containers, in the order of every pass: cars, profile, settings, game data,
    // audio, UI, traffic (DataAssets::containers).
    data->addComponent<DataMaster>()->dataContainers = DataAssets::shared().containers();
    createPersistentObjects(runtime);
    runtime.createObject("PreInit")->addComponent<PreInit>();
    LoadingManager* loading = createSceneFlow(runtime);
    runtime.createObject("StartGame")->addComponent<StartGame>()->loadingManager = loading;
}

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene("start", buildStartScene);
    runtime.registerScene("garage", buildGarageScene);
    // The menu screens live on the garage scene; a load of "menu" opens it.
    runtime.registerScene("menu", buildGarageScene);
    runtime.registerScene("race", buildRaceScene);
}

} // namespace velkora
