/*
 * Turns the master's horn, gas and brake buttons into the horn flag and the drive value. The
 * buttons are read through the master on each call, so a rebuilt layout is picked up.
 */
#include "Source/InputControl/PedalInput.h"

#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"

namespace velkora {

void PedalInput::readHorn() {
    isUsingHorn = master_.hornButton && master_.hornButton->getButtonDown();
}

void PedalInput::readDrive() {
    UIButton* gas = master_.gasButton;
    UIButton* brake = master_.brakeButton;
    isPositiveDrive = gas && gas->getButton();
    isNegativeDrive = brake && brake->getButton();
    // A missing button counts as not pressed, with sensitivity 0.
    posSensDrive = gas ? gas->inputSensitivity : 0.0f;
    negSensDrive = brake ? brake->inputSensitivity : 0.0f;
    driveInput = getDriveInput(isPositiveDrive, isNegativeDrive, posSensDrive, negSensDrive);
}

float PedalInput::getDriveInput(bool positive, bool negative, float posSens, float negSens) {
    return stepRamps(positive, negative, posSens, negSens, inputRightDrive, inputLeftDrive, master_.gasButton,
                     master_.brakeButton);
}

} // namespace velkora
