#include "Source/InputControl/TiltCalibration.h"

#include "Engine/Services/Services.h"

#include <algorithm>
#include <cmath>

namespace velkora {

float TiltCalibration::target(float x, float gain) const {
    if (isUntouched()) {
        return x * gain; // the game's own formula, untouched by the calibration's arithmetic
    }
    return (x - offset) * gain * sensitivity;
}

float TiltCalibration::clampSensitivity(float value) {
    return std::clamp(value, kMinSensitivity, kMaxSensitivity);
}

TiltCalibration TiltCalibration::load() {
    TiltCalibration c;
    if (!engine::Services::isOpen()) {
        return c; // a scene built without a data folder (tests, tools) plays untouched
    }
    const float offset = engine::Preferences::getFloat(OFFSET_KEY, 0.0f);
    // A full 1 g sideways is the phone on its edge: anything beyond is not an attitude.
    c.offset = std::isfinite(offset) && std::fabs(offset) <= 1.0f ? offset : 0.0f;
    const float sensitivity = engine::Preferences::getFloat(SENSITIVITY_KEY, 1.0f);
    c.sensitivity =
        std::isfinite(sensitivity) && sensitivity >= kMinSensitivity && sensitivity <= kMaxSensitivity
            ? sensitivity
            : 1.0f;
    return c;
}

void TiltCalibration::save() const {
    if (!engine::Services::isOpen()) {
        return;
    }
    engine::Preferences::setFloat(OFFSET_KEY, offset);
    engine::Preferences::setFloat(SENSITIVITY_KEY, sensitivity);
}

} // namespace velkora
