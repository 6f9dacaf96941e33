/*
 * Scores the time the player spends in the opposite lane. The lane trigger's static events switch
 * _isEnabled on and off, and the per-frame update adds score and time while it is on, provided the
 * game is running and the car has reached the target speed. The constructor subscribes and the
 * destructor unsubscribes.
 */
#include "Source/Game/Race/OppositeDirectionTracker.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Source/Game/Components/OppositeDirectionTrigger.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

OppositeDirectionTracker::OppositeDirectionTracker() { subscribe(); }

OppositeDirectionTracker::~OppositeDirectionTracker() { unsubscribe(); }

void OppositeDirectionTracker::subscribe() {
    OppositeDirectionTrigger::onEnter.add(this, &OppositeDirectionTracker::onEnterHandler);
    OppositeDirectionTrigger::onExit.add(this, &OppositeDirectionTracker::onExitHandler);
}

void OppositeDirectionTracker::unsubscribe() {
    // The events are static and outlive this tracker, so a handler left in them would later be
    // called on a destroyed object.
    OppositeDirectionTrigger::onEnter.remove(this, &OppositeDirectionTracker::onEnterHandler);
    OppositeDirectionTrigger::onExit.remove(this, &OppositeDirectionTracker::onExitHandler);
}

void OppositeDirectionTracker::updateOppositeDirTracker() {
    RaceMaster* race = RaceMaster::instance.get();
    if (!race || !race->IsGameOn()) {
        return;
    }
    BasePlayerCar* car = race->playerCarReference.get();
    if (!car || car->RealDrivingSpeed() < static_cast<float>(_targetSpeedValue)) {
        return;
    }
    _isOppo = false;
    if (_isEnabled) {
        const float dt = engine::Time::deltaTime();
        // At the default 10 points a second a 0.02 s frame adds 0.2 points, so the sum must stay a
        // float until getOppDirScore rounds it.
        _oppositeDirScore += _scoreIncrementValue * dt;
        _isOppo = true;
        _oppositeDirTime += dt;
    }
}

int OppositeDirectionTracker::getOppDirScore() const { return engine::math::roundToInt(_oppositeDirScore); }

float OppositeDirectionTracker::getOppDirTime() const {
    return static_cast<float>(engine::math::roundTo(_oppositeDirTime, 1));
}

} // namespace velkora
