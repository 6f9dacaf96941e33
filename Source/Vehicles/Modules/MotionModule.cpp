/*
 * Hands the car's raw driving speed to the wheels of each axle and its wheel turn angle to the
 * front ones. Both come from the car's state, not from the controls passed in.
 */
#include "Source/Vehicles/Modules/MotionModule.h"

#include "Source/Vehicles/BasePlayerCar.h"
#include "Source/Vehicles/WheelObject.h"

namespace velkora {

void MotionModule::updateModule(Controls controls) {
    controls_ = controls;
    BasePlayerCar& car = master();
    const float speed = car.RawDrivingSpeed();
    for (const Axle& axle : car.carWheels.axles) {
        // Missing wheels were reported at the car's start.
        if (axle.leftWheel) {
            axle.leftWheel->spinWheel(speed);
        }
        // Tested apart from the left wheel, so one missing wheel does not stop its partner.
        if (axle.rightWheel) {
            axle.rightWheel->spinWheel(speed);
        }
        if (axle.axleType == AXLE::FRONT) {
            const float turn = car.WheelTurnAngle();
            if (axle.leftWheel) {
                axle.leftWheel->turnWheel(turn);
            }
            if (axle.rightWheel) {
                axle.rightWheel->turnWheel(turn);
            }
        }
    }
}

} // namespace velkora
