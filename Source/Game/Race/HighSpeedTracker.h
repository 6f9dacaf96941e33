#pragma once

namespace velkora {

// Time at high speed, weighted by the race master's current speed-band multiplier.
class HighSpeedTracker {
public:
    HighSpeedTracker(float score, float scoreIncrement) : _highSpeedScore(score), _scoreIncrementValue(scoreIncrement) {}

    void updateHighSpeedTracker();
    int getHighSpeedScore() const;
    float getHighSpeedTime() const;
    void resetTracker() {
        _highSpeedScore = 0.0f;
        _highSpeedTime = 0.0f;
    }

    float _highSpeedScore = 0.0f;
    float _scoreIncrementValue = 10.0f;
    float _highSpeedTime = 0.0f;
};

} // namespace velkora
