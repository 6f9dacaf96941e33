#include "Content/Scenes/Scenes.h"

#include "Content/Data/DataAssets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/Utilities/DoNotDestroy.h"

namespace velkora {

namespace {
// Moves on from the start scene once its data master has loaded everything: to the garage,
// or straight to a race while the game has no garage scene.
class LeaveStartScene : public engine::Component {
protected:
    void start() override { runtime().loadScene(runtime().hasScene("garage") ? "garage" : "race"); }
};
} // namespace

// The first scene: the data master that loads (or, on a first launch, resets) the player's
// data before anything else runs.
void buildStartScene(engine::Runtime& runtime) {
    engine::SceneObject* data = runtime.createObject("DataMaster");
    // The seven containers, in the order of every pass: cars, profile, settings, game data,
    // audio, UI, traffic (DataAssets::containers).
    data->addComponent<DataMaster>()->dataContainers = DataAssets::shared().containers();
    runtime.createObject("SceneFlow")->addComponent<LeaveStartScene>();
}

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene("start", buildStartScene);
    runtime.registerScene("race", buildRaceScene);
}

} // namespace velkora
