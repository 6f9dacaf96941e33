#pragma once

#include "Engine/Pool/ObjectPoolSystem.h"
#include "Engine/Pool/Pool.h"

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Static facade over the current runtime's ObjectPoolSystem (created on first use):
//   Pools::getPool("Effects").spawn("Sparks", position, rotation);
class Pools {
public:
    static ObjectPoolSystem& system();
    static Pool& getPool(std::string_view name, bool persistent = false);
    static SceneObject* spawn(std::string_view pool, const std::string& templateName,
                              const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent = nullptr);
    static bool despawn(SceneObject* object);
    static bool isSpawned(const SceneObject* object);
};

} // namespace engine
