/*
 * Leans the car's body by smoothing a pitch and a roll target, while keeping the yaw the body
 * already has. During a gear change the pitch target is the dip instead of the drive input. The
 * dip advances at the end of the update, so the body follows its new value from the next frame.
 */
#include "Source/Vehicles/Modules/TiltModule.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

void TiltModule::initializeModule() {
    tiltFwAutoInput = 0.0f;
    tiltEulers = glm::vec3(0.0f);
    tiltRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void TiltModule::updateModule(Controls controls) {
    controls_ = controls;
    BasePlayerCar& car = master();
    const float dt = engine::Time::deltaTime();

    manualTiltFwInput = -(car.carPhysics.forwardTiltAmount * controls.driveInput);
    tiltForward = car.IsChangingGear() ? tiltFwAutoInput : manualTiltFwInput;
    tiltSide = car.carPhysics.sideTiltAmount * car.HorizontalVelocityDelta();

    // The smoothing time is a multiple of the frame time, so the springs work per frame; a
    // frozen frame (time scale 0) leaves them as they are.
    if (dt > 0.0f) {
        smoothTiltForward = engine::math::smoothDamp(smoothTiltForward, tiltForward, smoothTiltFwVel,
                                                     dt * forwardTiltDelay, dt);
        smoothTiltSide =
            engine::math::smoothDamp(smoothTiltSide, tiltSide, smoothTiltSideVel, dt * sideTiltDelay, dt);
    }

    if (engine::Transform* body = car.carBody.vehicleBodyTransform) {
        tiltEulers = glm::vec3(smoothTiltForward, bodyYaw_(body->rotation()), smoothTiltSide);
        tiltRotation = tiltRotationOf_(tiltEulers);
        body->setRotation(tiltRotation);
    }

    if (car.IsChangingGear()) {
        updateGearChangeDip(dt);
    } else {
        // Lets the next gear change start its dip from zero.
        tiltFwAutoInput = 0.0f;
    }
}

// At 2 per second the rise to 0.7 and the fall back take about 0.35 seconds each, so a gear change
// lasts roughly 0.7 seconds.
void TiltModule::updateGearChangeDip(float dt) {
    if (!hasTiltAutoReachedTop) {
        tiltFwAutoInput += kDipRate * dt;
        if (tiltFwAutoInput < kDipTop) {
            tiltFwAutoInput = engine::math::clamp(tiltFwAutoInput, 0.0f, kDipMax);
            return;
        }
        // The fall begins in the same frame: with 0.1 second frames the dip runs 0.2, 0.4, 0.6,
        // then 0.8 less 0.2, which is 0.6 again.
        hasTiltAutoReachedTop = true;
        hasTiltAutoReachedBot = false;
    }
    if (!hasTiltAutoReachedBot) {
        tiltFwAutoInput -= kDipRate * dt;
        if (tiltFwAutoInput <= 0.0f) {
            // Makes the next gear change begin with the rise.
            hasTiltAutoReachedTop = false;
            hasTiltAutoReachedBot = true;
            master().setIsChangingGear(false);
        }
    }
    tiltFwAutoInput = engine::math::clamp(tiltFwAutoInput, 0.0f, kDipMax);
}

} // namespace velkora
