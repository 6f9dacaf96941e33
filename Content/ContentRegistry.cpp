#include "Content/ContentRegistry.h"

#include "Content/Scenes/Scenes.h"

namespace velkora {

void registerContent(engine::Runtime& runtime) { registerScenes(runtime); }

} // namespace velkora
