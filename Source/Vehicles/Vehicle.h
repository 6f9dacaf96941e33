#pragma once

#include "Source/Vehicles/BasePlayerCar.h"

#include <memory>

namespace velkora {

class TiltModule;
class MotionModule;
class HandlingModule;

// The player's car. Built at race start by the player creator; announces itself at its start,
// builds its five modules and, every frame of a running race, copies the controls, runs the
// modules, clamps itself to the road's edges and drives its lights and sounds.
class Vehicle : public BasePlayerCar {
public:
    Vehicle();
    ~Vehicle() override;

    BasePlayerCar* childClass() override { return this; }
    void initializeComponents() override;
    void initializeVehicle() override;
    void updateVehicle() override;

    // Start steps, in the order initializeVehicle runs them.
    void sendPlayerReference();
    void initializeModules();
    void initializePlayerGameObject();
    void initializeLights();
    void initializeCollisions() {}
    void initializePhysics();
    void initializeWheels();
    void inititlaizeBody();
    void initializeAudio();

    // Per-frame steps.
    // Copies the input master's controls while the car is controllable.
    void updateControls();
    void updateMisc();
    void updateLights();
    void updateHorizontalVelocityDelta();
    void updateModules();
    void updateDashboard();
    void updateCollisions() { restrictCarPosition(); }
    void restrictCarPosition();
    void updateCarAudio();
    void updateEngineSpoundSource();
    void updateGearBoxSoundSource();
    void updateSkidSoundSource();
    void updateAccidentHandling();

    // The crash slide: 3 units per second backwards plus the push-back speed.
    static constexpr float kCrashSlideSpeed = 3.0f;
    // Offset of a brake flare from its light node.
    static constexpr glm::vec3 kBrakeFlareOffset{0.0f, 0.02f, -0.02f};

protected:
    void awake() override { initializeComponents(); }
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override { initializeVehicle(); }
    void update() override { updateVehicle(); }

    void onUpShift() override;

private:
    std::unique_ptr<TiltModule> tilt_;
    std::unique_ptr<MotionModule> motion_;
    std::unique_ptr<SpeedModule> speed_;
    std::unique_ptr<HandlingModule> handling_;
    std::unique_ptr<GearboxModule> gearbox_;
};

} // namespace velkora
