#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Pool/IPoolable.h"
#include "Engine/Pool/Pool.h"

namespace velkora {

// Ends an effect object after a lifespan drawn anew at every enable: back to the pool that
// spawned it, or destroyed when no pool did.
class TimedLife : public engine::Component, public engine::IPoolable {
public:
    float lifespanvariation = 0.0f; // seconds either way
    float lifespan = 0.0f;          // authored lifespan, then the running countdown
    float lifespanmax = 0.0f;       // the authored lifespan, kept at creation
    engine::WeakRef<engine::Pool> sourcepool;

    void onSpawned(engine::Pool& pool) override { sourcepool = &pool; }

protected:
    void awake() override { lifespanmax = lifespan; }
    void onEnable() override;
    void update() override;
};

} // namespace velkora
