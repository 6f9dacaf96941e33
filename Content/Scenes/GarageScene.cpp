#include "Content/Scenes/Scenes.h"

#include "Content/Data/DataAssets.h"
#include "Content/Layouts/Garage/GarageScreen.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Content/Layouts/Rewards/RewardsLayout.h"
#include "Engine/Core/Runtime.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DailyRun/DailyRunMaster.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/Rewards/AskForRatingModule.h"
#include "Source/UI/Menu/MainMenu.h"

namespace velkora {

// The garage with the menu screens on top: data master, scene switcher and loading overlay,
// the menus (splash, game type, location, cash, pop-ups, settings, quit), the garage screen,
// the reward screens and the menu music.
void buildGarageScene(engine::Runtime& r) {
    DailyRunMaster::leaveDailyRun();
    r.createObject("DataMaster")->addComponent<DataMaster>()->dataContainers =
        DataAssets::shared().containers();
    createSceneFlow(r);
    r.createObject("MainMenu")->addComponent<MainMenu>();
    engine::SceneObject* menus = r.instantiate(kMenuScreensTemplate);
    if (auto* layout = menus ? menus->getComponent<MenuScreensLayout>() : nullptr) {
        buildGarageScreen(r, *layout);
        buildRewardScreens(r, *layout);
    }
    // An unlocked item may open the rating prompt.
    if (auto* garage = r.findComponent<GarageMaster>()) {
        garage->openRatingPanelIfPossible = [] { AskForRatingModule::OpenRatingPanelIfPossible(); };
    }
    if (!AudioObject::instance) {
        r.instantiate(kInterfaceSoundsTemplate); // a scene opened without the persistent objects
    }
    r.instantiate(kMenuMusicTemplate);
}

} // namespace velkora
