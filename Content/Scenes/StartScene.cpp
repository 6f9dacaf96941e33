#include "Content/Scenes/Scenes.h"

#include "Engine/Core/Runtime.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/Utilities/DoNotDestroy.h"

namespace velkora {

// The first scene: the data master that loads (or, on a first launch, resets) the player's
// data before anything else runs.
void buildStartScene(engine::Runtime& runtime) {
    engine::SceneObject* data = runtime.createObject("DataMaster");
    data->addComponent<DataMaster>();
}

void registerScenes(engine::Runtime& runtime) { runtime.registerScene("start", buildStartScene); }

} // namespace velkora
