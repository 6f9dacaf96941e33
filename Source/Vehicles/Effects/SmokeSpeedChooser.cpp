/*
 * Switches between two smoke emitters by the car's raw speed. Both start off and stay off until
 * the race master has a car; from then on one of them emits.
 */
#include "Source/Vehicles/Effects/SmokeSpeedChooser.h"

#include "Engine/Effects/ParticleEmitter.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

void SmokeSpeedChooser::SetParticleEmission(engine::ParticleEmitter* emitter, bool active) {
    // Called every frame, so the emitter is touched only when its state really changes.
    if (emitter && emitter->emissionEnabled() != active) {
        emitter->setEmissionEnabled(active);
    }
}

void SmokeSpeedChooser::start() {
    SetParticleEmission(pfast, false);
    SetParticleEmission(pslow, false);
}

void SmokeSpeedChooser::update() {
    const RaceMaster* race = RaceMaster::instance.get();
    const BasePlayerCar* car = race ? race->playerCarReference.get() : nullptr;
    if (!car) {
        return;
    }
    // Exactly 20 already counts as fast.
    const bool fast = car->RawDrivingSpeed() >= kFastFromRawSpeed;
    SetParticleEmission(pslow, !fast);
    SetParticleEmission(pfast, fast);
}

} // namespace velkora
