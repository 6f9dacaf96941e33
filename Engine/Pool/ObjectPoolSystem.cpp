/*
 * Keeps one runtime's pools in a flat list and finds them by linear search, either by name or by
 * asking each pool whether it tracks an object. Lookups by name create a pool only through
 * getPool, and despawn routes an object to whichever pool tracks it. Each pool sits behind a
 * unique_ptr, so a Pool& handed out stays valid while the list grows.
 */
#include "Engine/Pool/ObjectPoolSystem.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

#include <string>

namespace engine {

ObjectPoolSystem::ObjectPoolSystem() : ObjectPoolSystem(Runtime::current()) {}

ObjectPoolSystem::ObjectPoolSystem(Runtime& runtime) : runtime_(runtime) {}

ObjectPoolSystem::~ObjectPoolSystem() = default;

Pool& ObjectPoolSystem::getPool(std::string_view name, bool persistent) {
    if (Pool* p = findPool(name)) {
        return *p;
    }
    pools_.push_back(std::make_unique<Pool>(runtime_, std::string(name), persistent));
    Pool& pool = *pools_.back();
    pool.root(); // fixes the scene the pool belongs to
    return pool;
}

Pool* ObjectPoolSystem::findPool(std::string_view name) const {
    for (const auto& p : pools_) {
        if (p->name() == name) {
            return p.get();
        }
    }
    return nullptr;
}

Pool* ObjectPoolSystem::poolOf(const SceneObject* object) const {
    for (const auto& p : pools_) {
        if (p->contains(object)) {
            return p.get();
        }
    }
    return nullptr;
}

bool ObjectPoolSystem::despawn(SceneObject* object) {
    if (Pool* p = poolOf(object)) {
        return p->despawn(object);
    }
    Log::warning(std::string("No pool spawned '") + (object ? object->name() : std::string("null")) +
                 "'; it is left as it is");
    return false;
}

void ObjectPoolSystem::sceneUnloading(Runtime&, int sceneId) {
    // The root decides when it still exists: the pool goes only if that root is in the unloading
    // scene. Without a root, persistence decides.
    std::erase_if(pools_, [sceneId](const std::unique_ptr<Pool>& p) {
        const SceneObject* root = p->rootObject();
        return root ? root->scene() == sceneId : !p->persistent();
    });
}

} // namespace engine
