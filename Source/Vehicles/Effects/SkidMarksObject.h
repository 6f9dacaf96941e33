#pragma once

#include "Source/Utilities/CustomMono.h"
#include "Source/Vehicles/Effects/SkidMarks.h"

#include <memory>

namespace engine {
class LineRenderer;
}

namespace velkora {

// A skid-mark object behind one side of the car: each frame it grows the mark towards a
// length that follows the road speed and lets its SkidMarks worker show or hide it.
class SkidMarksObject : public CustomMono {
public:
    SKID_SIDE skidMarkSide = SKID_SIDE::LEFT;
    float minimalSideSpeed = 0.4f;  // sideways offset a mark needs
    float appearanceDelay = 12.0f;  // smoothing time of the length, in frames
    float lengthDenominator = 3.0f; // target length = raw speed / this

    float currentLength = 0.0f;
    float lengthVelocity = 0.0f;
    float lastTargetLength = 0.0f;
    float lastSpeedFactor = 0.0f;
    bool lastBrakeState = false;
    engine::LineRenderer* lineRenderer = nullptr; // on the same object
    std::unique_ptr<SkidMarks> skidMarks;

protected:
    void awake() override;
    void start() override;
    void update() override;
};

} // namespace velkora
