#pragma once

#include "Source/InputControl/BaseInput.h"

namespace velkora {

// What both input kinds read the same way: the horn button's click flag and the gas and brake
// buttons, whose pressed flags drive a pair of ramps into `driveInput`. The kinds differ only in
// how they steer.
class PedalInput : public BaseInput {
public:
    using BaseInput::BaseInput;

    float inputRightDrive = 0.0f; // 0..1, gas
    float inputLeftDrive = 0.0f;  // -1..0, brake
    float posSensDrive = 0.0f;
    float negSensDrive = 0.0f;
    bool isPositiveDrive = false;
    bool isNegativeDrive = false;

    float getDriveInput(bool positive, bool negative, float posSens, float negSens);

protected:
    // `isUsingHorn` from the horn button's click flag.
    void readHorn();
    // Reads the gas and brake buttons and sets `driveInput` from their ramps.
    void readDrive();
};

} // namespace velkora
