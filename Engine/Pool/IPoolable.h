#pragma once

namespace engine {

class Pool;

// Implemented by components that want to know when their object leaves or returns to a pool.
// Every such component on the instance and below it is told, after the object is activated
// (spawn) and before it is deactivated (despawn). Keep the pool as WeakRef<Pool>: pools end with
// their scene.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void onSpawned(Pool& pool) {}
    virtual void onDespawned(Pool& pool) {}
};

} // namespace engine
