/*
 * Holds the player car's shared state and links it to the tiles, the input and the traffic. The
 * driving speed is not stored in the car: it is read from and written to tilesMoveSpeed in
 * GameDataContainer, and RealDrivingSpeed scales it for uses such as the speed banner. Events
 * subscribed here deliver the road edge and call the hit, crash and skid handlers.
 */
#include "Source/Vehicles/BasePlayerCar.h"

#include "Source/DataControl/GameData.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/Vehicles/Effects/SkidMarks.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"

namespace velkora {

BasePlayerCar::~BasePlayerCar() = default;

void BasePlayerCar::initializeSpecifications(const CarSpecifications& specs, const PermanentCarData& data) {
    carSpecs = specs;
    carData = data;
}

// Takes control away and stores the push-back speed; revive undoes both.
void BasePlayerCar::initializeHitAccident(float moveBackSpeed) {
    isControllable_ = false;
    pushBackSpeed_ = moveBackSpeed;
}

void BasePlayerCar::revive() {
    isControllable_ = true;
    pushBackSpeed_ = 0.0f;
}

float BasePlayerCar::RawDrivingSpeed() const {
    return GameDataContainer::instance ? GameDataContainer::instance->tilesMoveSpeed : 0.0f;
}

void BasePlayerCar::setRawDrivingSpeed(float value) {
    // Without a container the value is dropped, and reads give 0.
    if (GameDataContainer::instance) {
        GameDataContainer::instance->tilesMoveSpeed = value;
    }
}

float BasePlayerCar::RealDrivingSpeed() const { return RawDrivingSpeed() * GameData::rawToRealSpeedMultiplier; }

float BasePlayerCar::WheelTurnAngle() const {
    const InputMaster* input = InputMaster::instance.get();
    // With no input master the angle is 0, so the wheels point straight.
    return carWheels.wheelTurnAngle * (input ? input->control.steerInput : 0.0f);
}

void BasePlayerCar::setCurrentRealGear(uint8_t gear) {
    if (gear == currentRealGear_) {
        return;
    }
    const bool upShift = gear > currentRealGear_;
    if (upShift) {
        // Called before the new gear is stored, so currentRealGear_ still holds the old one; a
        // down-shift only stores.
        onUpShift();
    }
    currentRealGear_ = gear;
}

void BasePlayerCar::receiveEdgePoint(engine::Transform* edge) {
    if (edge) {
        edgePointPosition_ = edge->position();
        // The absolute value makes an edge at x = -4 and one at x = 4 give the same limit.
        edgeAbsX_ = std::abs(edgePointPosition_.x);
    }
}

void BasePlayerCar::subscribe() {
    BaseTile::onTileEdgeRef.add(this, &BasePlayerCar::receiveEdgePoint);
    TrafficCar::onHit.add(this, &BasePlayerCar::playHitSound);
    TrafficCar::onAccident.add(this, &BasePlayerCar::playCrashSound);
    // Begin and end of a slip go to the same receiver on each side.
    SkidMarks::onSlipLeftBegin.add(this, &BasePlayerCar::receiveSkidLeft);
    SkidMarks::onSlipLeftEnd.add(this, &BasePlayerCar::receiveSkidLeft);
    SkidMarks::onSlipRightBegin.add(this, &BasePlayerCar::receiveSkidRight);
    SkidMarks::onSlipRightEnd.add(this, &BasePlayerCar::receiveSkidRight);
}

// Must mirror subscribe line by line, or a handler would stay registered.
void BasePlayerCar::unsubscribe() {
    BaseTile::onTileEdgeRef.remove(this, &BasePlayerCar::receiveEdgePoint);
    TrafficCar::onHit.remove(this, &BasePlayerCar::playHitSound);
    TrafficCar::onAccident.remove(this, &BasePlayerCar::playCrashSound);
    SkidMarks::onSlipLeftBegin.remove(this, &BasePlayerCar::receiveSkidLeft);
    SkidMarks::onSlipLeftEnd.remove(this, &BasePlayerCar::receiveSkidLeft);
    SkidMarks::onSlipRightBegin.remove(this, &BasePlayerCar::receiveSkidRight);
    SkidMarks::onSlipRightEnd.remove(this, &BasePlayerCar::receiveSkidRight);
}

} // namespace velkora
