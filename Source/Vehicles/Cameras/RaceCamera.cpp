/*
 * Builds the race camera before the car exists and hands it the car later. PlayerCarFollower
 * listens for the car's announcement while enabled and writes the car's object into the
 * SmoothFollow beside it. From then on SmoothFollow moves the camera.
 */
#include "Source/Vehicles/Cameras/RaceCamera.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Scene/SceneCamera.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Game/Race/PlayerCreator.h"
#include "Source/Vehicles/BasePlayerCar.h"
#include "Source/Vehicles/Cameras/CameraMath.h"
#include "Source/Vehicles/Cameras/SmoothFollow.h"

namespace velkora {

void PlayerCarFollower::subscribe() {
    BasePlayerCar::onPlayerRef.add(this, &PlayerCarFollower::receivePlayerReference);
}

void PlayerCarFollower::unsubscribe() {
    BasePlayerCar::onPlayerRef.remove(this, &PlayerCarFollower::receivePlayerReference);
}

void PlayerCarFollower::receivePlayerReference(engine::Component* car) {
    if (car == nullptr) {
        return;
    }
    // Looked up at each announcement, so a new car simply replaces the old target.
    if (auto* follow = getComponent<SmoothFollow>()) {
        follow->target = &car->sceneObject();
    }
}

engine::SceneObject* createRaceCamera(engine::Runtime& runtime, const RaceCameraPlacement& placement) {
    engine::Runtime::BuildScope scope(runtime);
    engine::SceneObject* camera = runtime.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::SceneCamera>();
    auto* follow = camera->addComponent<SmoothFollow>();
    follow->distance = placement.distance;
    follow->height = placement.height;
    follow->rotationDamping = placement.rotationDamping;
    follow->heightDamping = placement.heightDamping;
    // Until this component delivers a car, SmoothFollow has no target and leaves the camera where
    // it is placed below.
    camera->addComponent<PlayerCarFollower>();

    // Already behind the spot where the car will appear, so the first frames look right.
    const float y = GameDataContainer::instance ? GameDataContainer::instance->yAxisSpawnOffset : 0.0f;
    // Without game data the height offset falls back to 0.
    const glm::vec3 carSpot(0.0f, y, PlayerCreator::kSpawnDepth);
    // With the default placement this is 2.6 above and 6.5 behind the spot, which is where
    // SmoothFollow settles for a car with yaw 0, so the camera does not glide in.
    camera->transform().setPosition(carSpot + glm::vec3(0.0f, placement.height, -placement.distance));
    lookAtPoint(camera->transform(), carSpot);
    return camera;
}

} // namespace velkora
