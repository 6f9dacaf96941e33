#include "Source/Utilities/TimedLife.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

namespace velkora {

void TimedLife::onEnable() {
    lifespan = lifespanmax + engine::Random::range(-lifespanvariation, lifespanvariation);
}

void TimedLife::update() {
    lifespan -= engine::Time::deltaTime();
    if (lifespan > 0.0f) {
        return;
    }
    engine::SceneObject& object = sceneObject();
    if (engine::Pool* pool = sourcepool.get()) {
        transform().setParent(&pool->root(), true);
        // A pool that no longer counts the object as spawned won't take it; destroy it rather
        // than asking again every frame.
        if (pool->despawn(&object)) {
            return;
        }
    }
    runtime().destroy(&object);
}

} // namespace velkora
