/*
 * Adds up road speed times frame time into a distance and a score while a game is on. It uses the
 * frame's delta time, so it has to be called once per frame. Both sums stay floats and are rounded
 * only when read, which keeps the small steps of single frames.
 */
#include "Source/Game/Race/DistanceTracker.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"

namespace velkora {

void DistanceTracker::updateDistanceTracker() {
    RaceMaster* race = RaceMaster::instance.get();
    if (!race || !race->IsGameOn()) {
        return;
    }
    _time = engine::Time::deltaTime();
    _distancePerDeltaTime = GameDataContainer::instance->tilesMoveSpeed;
    _distanceTravelled += _distancePerDeltaTime * _time;
    // The score needs a player car, the distance does not. At speed 50 a 0.02 s frame adds 1 unit
    // and, at 0.4 points a unit, 0.4 points.
    if (race->playerCarReference) {
        _distanceScore += _distancePerDeltaTime * _time * GameData::distanceScoreScale;
    }
}

int DistanceTracker::getDistanceScore() const { return engine::math::roundToInt(_distanceScore); }

int DistanceTracker::getDistanceTravelled() const { return engine::math::roundToInt(_distanceTravelled); }

} // namespace velkora
