/*
 * Adds up a score and a time at speed while a game is on and a player car exists. The score grows
 * by rate times multiplier without a speed test here, whereas the time counts only from the
 * warm-up speed upwards. Both are rounded on reading, not on adding.
 */
#include "Source/Game/Race/HighSpeedTracker.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameData.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

void HighSpeedTracker::updateHighSpeedTracker() {
    RaceMaster* race = RaceMaster::instance.get();
    if (!race || !race->IsGameOn()) {
        return;
    }
    BasePlayerCar* car = race->playerCarReference.get();
    if (!car) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // With the default rate of 10 and a multiplier of 2, one second adds 20 points; a multiplier
    // of 0 stops the score but not the time below.
    _highSpeedScore += _scoreIncrementValue * dt * race->highspeedscoremultiplier;
    if (car->RealDrivingSpeed() >= static_cast<float>(GameData::requiredSpeedForWarmup)) {
        _highSpeedTime += dt;
    }
}

int HighSpeedTracker::getHighSpeedScore() const { return engine::math::roundToInt(_highSpeedScore); }

float HighSpeedTracker::getHighSpeedTime() const {
    return static_cast<float>(engine::math::roundTo(_highSpeedTime, 1));
}

} // namespace velkora
