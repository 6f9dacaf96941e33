#include "Content/Layouts/CrossPromotion/CrossPromotion.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Content/Scenes/Scenes.h"
#include "Engine/Core/Runtime.h"
#include "Source/Ads/AdManager.h"
#include "Source/Audio/AudioObject.h"
#include "Source/Utilities/DoNotDestroy.h"

namespace velkora {

void createPersistentObjects(engine::Runtime& runtime) {
    engine::Runtime::BuildScope scope(runtime);
    if (!AdManager::Instance()) {
        // It marks itself to survive loads when it wakes up.
        runtime.createObject("AdManager")->addComponent<AdManager>();
    }
    if (!AudioObject::instance && !runtime.findComponent<AudioObject>()) {
        if (engine::SceneObject* sounds = runtime.instantiate(kInterfaceSoundsTemplate)) {
            sounds->addComponent<DoNotDestroy>();
        }
    }
    createCrossPromotion(runtime); // none when the run has it switched off
}

} // namespace velkora
