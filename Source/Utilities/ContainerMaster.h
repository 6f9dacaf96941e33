#pragma once

#include "Engine/Core/Component.h"
#include "Source/Utilities/ISingleton.h"

namespace velkora {

// The race scene's holder of the parent nodes that organise traffic, tiles, triggers and
// spawn points.
class ContainerMaster : public engine::Component, public ISingleton {
public:
    static inline engine::WeakRef<ContainerMaster> instance;

    engine::Transform* triggersContainer = nullptr;
    engine::Transform* spawnPointsContainer = nullptr;
    engine::Transform* trafficContainer = nullptr;
    engine::Transform* tilesContainer = nullptr;

    void singleton() override;

protected:
    void awake() override;
};

} // namespace velkora
