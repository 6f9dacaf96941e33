#include "Source/InputControl/InputAccelerometer.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"

namespace velkora {

void InputAccelerometer::updateInput() {
    if (!isGateOpen()) {
        return;
    }
    beginHeldLooks();
    readHorn();
    steerInput = getSteerInput();
    readDrive();
    endHeldLooks();
}

float InputAccelerometer::getSteerInput() {
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    const float sensitivity = settings ? settings->buttonsSensitivity : 1.0f;
    if (settings) {
        catchUpDelay = settings->tiltDelay;
    }
    // No dead zone and no clamp: a stronger tilt steers harder. The player's calibration
    // (recentre, sensitivity factor) applies only once set.
    inputSteer = master_.tilt.target(engine::Input::acceleration().x, sensitivity);
    smoothedSteer = engine::math::smoothDamp(smoothedSteer, inputSteer, smoothSteerVel, catchUpDelay,
                                             engine::Time::deltaTime());
    return smoothedSteer;
}

} // namespace velkora
