/*
 * Passes one runtime through the registration function of each content group in a fixed sequence
 * that ends with the scenes.
 */
#include "Content/ContentRegistry.h"

#include "Content/Art/ArtAssets.h"
#include "Content/Data/DataAssets.h"
#include "Content/Layouts/Controls/ControlsLayouts.h"
#include "Content/Layouts/Garage/GarageScreen.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Content/Layouts/Rewards/RewardsLayout.h"
#include "Content/Scenes/Scenes.h"
#include "Content/Templates/Cars/CarTemplates.h"
#include "Content/Templates/RaceEffects/RaceEffectTemplates.h"
#include "Content/Templates/Tiles/TileTemplates.h"
#include "Content/Templates/Traffic/TrafficTemplates.h"

namespace velkora {

void registerContent(engine::Runtime& runtime) {
    registerTileTemplates(runtime);
    registerCarTemplates(runtime);
    // The first use of DataAssets::shared() in this function, so the data files are read at this
    // point unless something used them earlier. This step works on the car catalogue alone and
    // takes no runtime.
    connectPaintColors(DataAssets::shared().cars);
    registerControlsLayouts(runtime, &art::ArtAssets::of(runtime));
    registerRaceHud(runtime);
    registerMenuLayouts(runtime);
    registerGarageLayouts(runtime);
    registerRewardLayouts(runtime);
    registerTrafficTemplates(runtime);
    registerRaceEffectTemplates(runtime);
    registerScenes(runtime);
}

} // namespace velkora
