/*
 * Keeps the component listed in the runtime's SceneRegistry while it is enabled and, when asked,
 * overwrites a frame's sky, fog, light, clear colour and shadow height with its own.
 */
#include "Engine/Scene/Environment.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Scene/SceneRegistry.h"

namespace engine {

void Environment::applyTo(FrameSettings& settings) const {
    settings.sky = sky;
    settings.fog = fog;
    settings.light = light;
    settings.clearColour = clearColour;
    settings.shadowGroundY = shadowGroundY;
}

void Environment::onEnable() {
    runtime().system<SceneRegistry>().add(*this);
}

void Environment::onDisable() {
    if (auto* registry = runtime().findSystem<SceneRegistry>()) {
        registry->remove(*this);
    }
}

} // namespace engine
