#pragma once

#include "Source/Vehicles/BasePlayerCar.h"

namespace engine {
class Runtime;
}

namespace velkora {

// A plain car for the race scene while the full player car is not built into it: it holds
// a steady cruise and announces itself like the real one.
class StandInCar : public BasePlayerCar {
public:
    float cruiseRawSpeed = 20.0f;

    BasePlayerCar* childClass() override { return this; }
    void initializeComponents() override { initializeCustomMono(); }
    void initializeVehicle() override;
    void updateVehicle() override;

protected:
    void awake() override { initializeComponents(); }
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override { initializeVehicle(); }
    void update() override { updateVehicle(); }
};

engine::SceneObject* buildStandInCar(engine::Runtime& runtime);

} // namespace velkora
