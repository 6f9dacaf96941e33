/*
 * Forwards each call to the pool system of the runtime that is current at that moment, caching
 * nothing between calls.
 */
#include "Engine/Pool/Pools.h"

#include "Engine/Core/Runtime.h"

namespace engine {

ObjectPoolSystem& Pools::system() {
    return Runtime::current().system<ObjectPoolSystem>();
}

Pool& Pools::getPool(std::string_view name, bool persistent) {
    return system().getPool(name, persistent);
}

SceneObject* Pools::spawn(std::string_view pool, const std::string& templateName, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent) {
    // A pool name not seen before creates a non-persistent pool here.
    return getPool(pool).spawn(templateName, position, rotation, parent);
}

bool Pools::despawn(SceneObject* object) {
    return system().despawn(object);
}

bool Pools::isSpawned(const SceneObject* object) {
    const Pool* p = system().poolOf(object);
    // Null or an object no pool tracks gives false.
    return p && p->isSpawned(object);
}

} // namespace engine
