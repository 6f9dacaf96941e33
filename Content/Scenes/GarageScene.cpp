#include "Content/Scenes/Scenes.h"

#include "Content/Data/DataAssets.h"
#include "Content/Layouts/Garage/GarageScreen.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Engine/Core/Runtime.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/UI/Menu/MainMenu.h"

namespace velkora {

// The garage with the menu screens on top: data master, scene switcher and loading overlay,
// the menus (splash, game type, location, cash, pop-ups, settings, quit), the garage screen
// and the menu music.
void buildGarageScene(engine::Runtime& r) {
    r.createObject("DataMaster")->addComponent<DataMaster>()->dataContainers =
        DataAssets::shared().containers();
    createSceneFlow(r);
    r.createObject("MainMenu")->addComponent<MainMenu>();
    engine::SceneObject* menus = r.instantiate(kMenuScreensTemplate);
    if (auto* layout = menus ? menus->getComponent<MenuScreensLayout>() : nullptr) {
        buildGarageScreen(r, *layout);
    }
    if (!AudioObject::instance) {
        r.instantiate(kInterfaceSoundsTemplate); // a scene opened without the persistent objects
    }
    r.instantiate(kMenuMusicTemplate);
}

} // namespace velkora
