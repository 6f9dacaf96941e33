#pragma once

#include "Engine/Core/WeakRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class IPoolable;
class Runtime;
class SceneObject;
class Transform;

// A named pool of template instances. Idle instances wait inactive under the pool's root object;
// spawning reuses an idle instance of the template (the first one, in creation order) or
// instantiates a new one. Instances are tracked weakly: one destroyed by anyone else simply
// leaves the pool, and a destroyed root is made again when needed. Owned by ObjectPoolSystem.
class Pool {
public:
    Pool(Runtime& runtime, std::string name, bool persistent);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    // The object holding the idle instances, named "<name> Pool"; made in the current scene (or
    // kept across scene loads for a persistent pool) if it does not exist.
    Transform& root();
    SceneObject* rootObject() const { return root_.get(); }

    // An active instance of the template at this world position and rotation, under `parent`
    // (nullptr: under the pool's root). Its IPoolable components are told onSpawned. nullptr when
    // the template is unknown (logged by the runtime).
    SceneObject* spawn(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                       Transform* parent = nullptr);
    SceneObject* spawn(const std::string& templateName, const glm::vec3& position) {
        return spawn(templateName, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Gives a spawned instance back: onDespawned, deactivated, re-parented under the root (world
    // placement kept). An object this pool did not spawn, or one already idle, is left as it is
    // with a warning; returns whether the object was taken back.
    bool despawn(SceneObject* object);

    bool isSpawned(const SceneObject* object) const;
    bool contains(const SceneObject* object) const;
    // Instantiates idle instances until the pool holds `count` of the template; they are not
    // awoken before their first spawn. Returns how many were made.
    int preload(const std::string& templateName, int count);
    // Caps the instances of the template at `count` (0: no cap, the default). A spawn that finds
    // none idle with the cap reached takes back the instance spawned longest ago and spawns it
    // anew, so a burst of short-lived effects reuses what is there instead of building more.
    void setLimit(const std::string& templateName, int count);

    int spawnedCount() const;
    int idleCount() const;
    int idleCount(std::string_view templateName) const;

    std::weak_ptr<const int> lifeToken() const { return token_; }

private:
    struct Instance {
        WeakRef<SceneObject> object;
        uint32_t templateIndex = 0;
        bool spawned = false;
        uint64_t spawnSerial = 0; // order of the spawns, for the cap's choice
    };

    uint32_t templateIndex(const std::string& templateName);
    // Takes an idle instance of template k out and places it; nullptr when none is idle.
    SceneObject* takeIdle(uint32_t k, const glm::vec3& position, const glm::quat& rotation, Transform& under);
    // The capped template's oldest spawned instance, when the cap is reached; nullptr otherwise.
    SceneObject* oldestOverLimit(uint32_t k) const;
    int find(const SceneObject* object) const;
    void prune();
    // Tells every IPoolable below `object`; false when the pool was destroyed by a callback.
    bool notify(SceneObject& object, bool spawned);

    Runtime& runtime_;
    std::string name_;
    bool persistent_;
    WeakRef<SceneObject> root_;
    std::vector<std::string> templates_;
    std::vector<int> limits_; // by template index; 0: none
    std::vector<Instance> instances_;
    uint64_t nextSpawnSerial_ = 0;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace engine
