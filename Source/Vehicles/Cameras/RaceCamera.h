#pragma once

#include "Engine/Core/Component.h"
#include "Source/Utilities/IMessaging.h"

namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

namespace velkora {

// Points the SmoothFollow on its object at the player's car once the car announces itself
// (BasePlayerCar::onPlayerRef); the car is built after the scene, at the race's first frame.
class PlayerCarFollower : public engine::Component, public IMessaging {
public:
    void subscribe() override;
    void unsubscribe() override;
    void receivePlayerReference(engine::Component* car);

protected:
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
};

// Where the race camera sits behind and above the car, and how fast it turns and rises.
struct RaceCameraPlacement {
    float distance = 6.5f;
    float height = 2.6f;
    float rotationDamping = 3.0f;
    float heightDamping = 2.0f;
};

// Creates the race scene's main camera: a SceneCamera tagged "MainCamera" with a SmoothFollow
// that follows the player's car from the frame the car announces itself. Create it before the
// race master, whose camera shake is made for the main camera at its creation.
engine::SceneObject* createRaceCamera(engine::Runtime& runtime, const RaceCameraPlacement& placement = {});

} // namespace velkora
