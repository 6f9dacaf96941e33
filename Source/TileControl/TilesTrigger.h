#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/CustomMono.h"

#include <glm/glm.hpp>

namespace velkora {

class BaseTile;
class BasePlayerCar;

namespace tiles {
// The road tiles' trigger delegate: the tile that was passed.
using onTrigger = engine::StaticEvent<BaseTile*>;
} // namespace tiles

// Notices when the player's car has passed its tile and asks the road master to move it.
class TilesTrigger : public CustomMono {
public:
    static inline tiles::onTrigger onTriggerEnter{"TilesTrigger", "onTriggerEnter", "onTrigger",
                                                  "No listeners found for event 'onTriggerEnter'"};

    engine::SceneObject* rootGameObject = nullptr;
    BaseTile* tile = nullptr;
    engine::WeakRef<BasePlayerCar> playerCar;
    glm::vec3 playerPosition{0.0f};
    glm::vec3 triggerPosition{0.0f};
    bool UseCollider = false;
    bool tileInit = false;

    void initializeTile();
    void monitorPosition();
    void reportToMaster(BaseTile* t) { onTriggerEnter.raise(t); }

    void triggerEnter(engine::BoxCollider& other) override;

protected:
    void awake() override { initializeCustomMono(); }
    void update() override;
};

} // namespace velkora
