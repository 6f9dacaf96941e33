#include "Source/Utilities/ContainerMaster.h"

#include "Engine/Core/Log.h"

namespace velkora {

void ContainerMaster::singleton() { registerInstance(instance, this); }

void ContainerMaster::awake() {
    singleton();
    // Checked even when this object lost the registration: the check must not depend on it.
    if (!triggersContainer) {
        engine::Log::error("Triggers container is null");
    }
    if (!spawnPointsContainer) {
        engine::Log::error("Spawn points container is null");
    }
    if (!trafficContainer) {
        engine::Log::error("Traffic container is null");
    }
    if (!tilesContainer) {
        engine::Log::error("Tiles container is null");
    }
}

} // namespace velkora
