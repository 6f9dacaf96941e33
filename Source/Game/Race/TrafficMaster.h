#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/IMessaging.h"
#include "Source/Utilities/ISingleton.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace velkora {

class BasePlayerCar;
class SpawnZone;

// The race scene's traffic: creates the pool of traffic cars once, on its first frame, then
// activates one pooled car at a time at its spawn point at a fixed rhythm while the player
// drives fast enough and the spawn zone is clear, and takes cars back (deactivated, placed at a
// new random spawn point) when a disable trigger reports them or a nitro bash ends.
class TrafficMaster : public engine::Component, public ISingleton, public IMessaging {
public:
    static inline engine::WeakRef<TrafficMaster> instance;

    // Counts of templates, spawn points and pooled cars are 8-bit.
    static constexpr int kMaxCount = 255;

    // The four lane spawn points in lane order (lane 0, x = -5, first); scene nodes that live as
    // long as the race scene. A car's lane ID is the index of its spawn point here.
    std::vector<engine::Transform*> spawnPoints;
    engine::WeakRef<BasePlayerCar> playerCarReference;
    std::vector<engine::WeakRef<engine::SceneObject>> trafficCarsPool; // creation order
    engine::WeakRef<SpawnZone> spawnZone;
    int _poolSize = 0;
    float _spawnDelayTimer = 0.0f;
    float _spawnDelayTimerMax = 1.0f;
    bool _globalSpawnPermission = false;
    glm::vec3 _resetPosition{0.0f};
    bool _isPoolCreated = false;

    void singleton() override;
    void subscribe() override;
    void unsubscribe() override;
    void receivePlayerReference(engine::Component* val);
    // Takes a traffic car back: deactivated and placed at a random spawn point with a fresh
    // speed and orientation. A car that is already inactive is left alone.
    void resetCar(engine::SceneObject* trafficCarObject);

    // Number of pooled cars that are active (driving).
    int activeCarCount() const;

protected:
    void awake() override { singleton(); }
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override;
    void update() override;

private:
    void createPool();
    void updateSpawnPermission();
    void updateSpawning(float dt);
    void spawnAttempt();
    bool hasSpawnPoints() const { return !spawnPoints.empty(); }
};

} // namespace velkora
