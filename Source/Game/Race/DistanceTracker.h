#pragma once

namespace velkora {

// Distance driven and its score (0.4 points a world unit); driven by the race master.
class DistanceTracker {
public:
    explicit DistanceTracker(float travelled = 0.0f) : _distanceTravelled(travelled) {}

    void updateDistanceTracker();
    int getDistanceScore() const;
    int getDistanceTravelled() const;
    void resetDistance() { _distanceTravelled = 0.0f; }

    float _distanceTravelled = 0.0f;
    float _distanceScore = 0.0f;
    float _time = 0.0f;
    float _distancePerDeltaTime = 0.0f;
};

} // namespace velkora
