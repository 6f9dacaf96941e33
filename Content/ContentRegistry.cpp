#include "Content/ContentRegistry.h"

#include "Content/Scenes/Scenes.h"
#include "Content/Templates/Tiles/TileTemplates.h"

namespace velkora {

void registerContent(engine::Runtime& runtime) {
    registerTileTemplates(runtime);
    registerScenes(runtime);
}

} // namespace velkora
