/*
 * Holds the state behind the opposite-lane score: the trigger events set the enabled flag, and the
 * per-frame update reads it together with the target speed. Calling setup replaces the score,
 * threshold and rate but leaves the subscription and the lane flag alone.
 */
#pragma once

#include "Source/Utilities/IMessaging.h"

namespace velkora {

// Time spent in the opposite lane of a two-way road (10 points a second).
class OppositeDirectionTracker : public IMessaging {
public:
    OppositeDirectionTracker(); // subscribes to the opposite-lane trigger's events
    ~OppositeDirectionTracker() override;
    // The events know this object by its address, so a copy would have no subscription of its own.
    OppositeDirectionTracker(const OppositeDirectionTracker&) = delete;
    OppositeDirectionTracker& operator=(const OppositeDirectionTracker&) = delete;

    void setup(float score, int targetSpeed, float scoreIncrement) {
        _oppositeDirScore = score;
        _targetSpeedValue = targetSpeed;
        _scoreIncrementValue = scoreIncrement;
    }
    void updateOppositeDirTracker();
    int getOppDirScore() const;
    float getOppDirTime() const;
    void resetTracker() { _oppositeDirScore = 0.0f; }
    void subscribe() override;
    void unsubscribe() override;

    bool IsOpposite() const { return _isOppo; }
    bool IsEnabled() const { return _isEnabled; }
    void setIsEnabled(bool v) { _isEnabled = v; }

    float _oppositeDirScore = 0.0f;
    float _oppositeDirTime = 0.0f;
    // Lowest driving speed that scores; at 0 a standing car scores as well.
    int _targetSpeedValue = 0;
    float _scoreIncrementValue = 10.0f;
    bool _isOppo = false;
    // True from the trigger's enter event to its exit event; a value set through setIsEnabled
    // holds until the next event.
    bool _isEnabled = false;

private:
    void onEnterHandler() { _isEnabled = true; }
    void onExitHandler() { _isEnabled = false; }
};

} // namespace velkora
