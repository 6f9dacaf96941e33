#include "Content/ContentRegistry.h"

#include "Content/Art/ArtAssets.h"
#include "Content/Layouts/Controls/ControlsLayouts.h"
#include "Content/Scenes/Scenes.h"
#include "Content/Templates/Tiles/TileTemplates.h"

namespace velkora {

void registerContent(engine::Runtime& runtime) {
    registerTileTemplates(runtime);
    registerControlsLayouts(runtime, &art::ArtAssets::of(runtime));
    registerScenes(runtime);
}

} // namespace velkora
