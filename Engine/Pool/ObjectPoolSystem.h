#pragma once

#include "Engine/Core/System.h"
#include "Engine/Pool/Pool.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

// The named object pools of one runtime. Reach it with `runtime.system<ObjectPoolSystem>()` (or
// the static facade `Pools`). A pool belongs to the scene that was current when it was made:
// when that scene unloads, the pool and its bookkeeping go with its objects (hold pools as
// WeakRef<Pool>, which then reports absent). Persistent pools survive scene loads.
class ObjectPoolSystem : public System {
public:
    // Binds to the current runtime (as `runtime.system<ObjectPoolSystem>()` creates it).
    ObjectPoolSystem();
    explicit ObjectPoolSystem(Runtime& runtime);
    ~ObjectPoolSystem() override;

    // The pool of that name, made (with its root object) on first use. `persistent` only applies
    // to a pool made by this call.
    Pool& getPool(std::string_view name, bool persistent = false);
    Pool* findPool(std::string_view name) const;
    // The pool that spawned `object`, or nullptr.
    Pool* poolOf(const SceneObject* object) const;
    // Gives the object back to the pool that spawned it; a warning when no pool did.
    bool despawn(SceneObject* object);
    size_t poolCount() const { return pools_.size(); }

    void sceneUnloading(Runtime& runtime, int sceneId) override;

private:
    Runtime& runtime_;
    std::vector<std::unique_ptr<Pool>> pools_;
};

} // namespace engine
