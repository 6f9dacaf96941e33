#pragma once

#include "Source/Vehicles/IModule.h"
#include "Source/Vehicles/RotationAngles.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velkora {

// Pitches and rolls the car body: pitch follows throttle and brake, roll the sideways move; on
// an up-shift the nose dips and rises again, after which this module ends the gear change.
class TiltModule : public IModule {
public:
    TiltModule(BasePlayerCar& master, Controls controls) : IModule(master, controls) {}

    float tiltForward = 0.0f; // pitch target of this frame
    float tiltSide = 0.0f;    // roll target of this frame
    float manualTiltFwInput = 0.0f;
    float tiltFwAutoInput = 0.0f; // the gear-change dip, 0..0.75
    bool hasTiltAutoReachedTop = false;
    bool hasTiltAutoReachedBot = false;
    glm::vec3 tiltEulers{0.0f};
    glm::quat tiltRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Smoothing times in frames (multiplied by the frame time).
    float forwardTiltDelay = 2.0f;
    float sideTiltDelay = 1.0f;
    float smoothTiltForward = 0.0f;
    float smoothTiltFwVel = 0.0f;
    float smoothTiltSide = 0.0f;
    float smoothTiltSideVel = 0.0f;

    // The dip rises and falls at this rate per second and turns back at kDipTop.
    static constexpr float kDipRate = 2.0f;
    static constexpr float kDipTop = 0.7f;
    static constexpr float kDipMax = 0.75f;

    void initializeModule() override;
    void updateModule(Controls controls) override;

private:
    void updateGearChangeDip(float dt);

    // The body's yaw and its new rotation, worked out again only when their inputs change.
    LastEulerYaw bodyYaw_;
    LastEulerRotation tiltRotationOf_;
};

} // namespace velkora
