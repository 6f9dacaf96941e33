/*
 * Builds a simple player car and drives it frame by frame without reading input. The builder
 * assembles the body and collider, then adds the component, whose start step sets it up and
 * announces it. Each update then either raises the raw speed or pushes the car back.
 */
#include "Content/Scenes/StandInCar.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/Constants.h"
#include "Source/Game/Race/RaceMaster.h"

namespace velkora {

void StandInCar::initializeVehicle() {
    sceneObject().setTag(Constants::TAG_PLAYER);
    sceneObject().setLayer(Constants::LAYER_PLAYER_NUM);
    carData.maxhitpoints = 100;
    setRawDrivingSpeed(6.8181815f);
    // Raised last, so listeners receive a car whose tag, layer, hit points and starting speed are
    // already set.
    onPlayerRef.raise(this);
}

void StandInCar::updateVehicle() {
    RaceMaster* race = RaceMaster::instance.get();
    if (!race || !race->IsGameOn()) {
        return;
    }
    if (IsControllable()) {
        const float v = RawDrivingSpeed();
        // Gains 4 raw units per second up to the cruise value: from 6.82 to the default 20 takes
        // about 3.3 seconds. A speed above the cruise value drops to it in one frame.
        setRawDrivingSpeed(std::min(cruiseRawSpeed, v + 4.0f * engine::Time::deltaTime()));
    } else {
        transform().translate({0.0f, 0.0f, -(3.0f + pushBackSpeed()) * engine::Time::deltaTime()}, true);
    }
}

engine::SceneObject* buildStandInCar(engine::Runtime& r) {
    engine::SceneObject* car = r.createObject("PlayerCar");
    car->transform().setPosition({1.75f, 0.075f, 0.0f});
    r.createObject("Body", &car->transform());
    auto* body = car->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setMass(0.1f);
    auto* box = car->addComponent<engine::BoxCollider>();
    box->setCenter({0.0f, 0.7f, 0.0f});
    box->setSize({1.8f, 1.4f, 4.2f});
    car->addComponent<StandInCar>();
    return car;
}

} // namespace velkora
