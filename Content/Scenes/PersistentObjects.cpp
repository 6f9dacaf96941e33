#include "Content/Layouts/CrossPromotion/CrossPromotion.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Content/Scenes/Scenes.h"
#include "Engine/Core/Runtime.h"
#include "Source/Ads/AdManager.h"
#include "Source/Audio/AudioObject.h"
#include "Source/Rewards/AskForRatingModule.h"
#include "Source/DailyRun/DailyRunMaster.h"
#include "Source/Utilities/DoNotDestroy.h"

namespace velkora {

namespace {
// Play time (all launches together) before the rating prompt may open after an unlock.
constexpr int kRatingMinimumPlaySeconds = 300;
} // namespace

void createPersistentObjects(engine::Runtime& runtime) {
    engine::Runtime::BuildScope scope(runtime);
    if (!AdManager::Instance()) {
        // It marks itself to survive loads when it wakes up.
        runtime.createObject("AdManager")->addComponent<AdManager>();
    }
    if (!AskForRatingModule::Instance()) {
        // Counts play time from the start; it marks itself to survive loads.
        runtime.createObject("AskForRating")->addComponent<AskForRatingModule>()->MINIMUM_PLAYTIME_SEC =
            kRatingMinimumPlaySeconds;
    }
    if (!DailyRunMaster::instance) {
        runtime.createObject("DailyRun")->addComponent<DailyRunMaster>();
    }
    if (!AudioObject::instance && !runtime.findComponent<AudioObject>()) {
        if (engine::SceneObject* sounds = runtime.instantiate(kInterfaceSoundsTemplate)) {
            sounds->addComponent<DoNotDestroy>();
        }
    }
    createCrossPromotion(runtime); // none when the run has it switched off
}

} // namespace velkora
