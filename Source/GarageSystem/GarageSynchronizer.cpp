#include "Source/GarageSystem/GarageSynchronizer.h"

#include "Engine/Core/SceneObject.h"
#include "Source/DataControl/CarsResourcesContainer.h"

namespace velkora {

namespace {

template <class Slot> Slot* at(std::vector<Slot>* slots, uint8_t index) {
    return slots && index < slots->size() ? &(*slots)[index] : nullptr;
}

void storeName(std::string* field, const engine::SceneObject* object) {
    if (field && object && *field != object->name()) {
        *field = object->name();
    }
}

} // namespace

GarageSynchronizer::GarageSynchronizer() : GarageSynchronizer(CarsResourcesContainer::instance) {}

GarageSynchronizer::GarageSynchronizer(CarsResourcesContainer* cars) {
    if (cars) {
        carsSlotObjects = &cars->carsDataSlots;
        wheelSlotObjects = &cars->wheelsDataSlots;
        paintSlotObjects = &cars->paintDataSlots;
        vehicleCreator = &cars->vehicleCreator;
    }
}

CarDataSlot* GarageSynchronizer::carSlot(uint8_t index) const {
    return at(carsSlotObjects, index);
}
WheelDataSlot* GarageSynchronizer::wheelSlot(uint8_t index) const {
    return at(wheelSlotObjects, index);
}
PaintDataSlot* GarageSynchronizer::paintSlot(uint8_t index) const {
    return at(paintSlotObjects, index);
}

bool GarageSynchronizer::synchronizeCarSpecs(uint8_t carIndex, CarSpecifications& spec,
                                             PermanentCarData& dat) const {
    const CarDataSlot* slot = carSlot(carIndex);
    if (!slot) {
        return false;
    }
    spec = slot->carSpecs;
    const PermanentCarData& d = slot->carData;
    dat = PermanentCarData{};
    dat.cruisespeed = d.cruisespeed;
    dat.speedDefaultVal = d.speedDefaultVal;
    dat.speedLimitVal = d.speedLimitVal;
    dat.handlingDefaultVal = d.handlingDefaultVal;
    dat.handlingLimitVal = d.handlingLimitVal;
    dat.brakingDefaultVal = d.brakingDefaultVal;
    dat.brakingLimitVal = d.brakingLimitVal;
    dat.price = d.price;
    dat.diaprice = d.diaprice;
    return true;
}

bool GarageSynchronizer::synchronizeWheels(uint8_t wheelsIndex, WheelSpecifications& specs,
                                           uint32_t& price) const {
    const WheelDataSlot* slot = wheelSlot(wheelsIndex);
    if (!slot) {
        return false;
    }
    specs = slot->wheelSpecs;
    price = slot->wheelprice;
    return true;
}

bool GarageSynchronizer::synchronizePaints(uint8_t paintsIndex, PaintSpecifications& specs,
                                           uint32_t& price) const {
    const PaintDataSlot* slot = paintSlot(paintsIndex);
    if (!slot) {
        return false;
    }
    specs = slot->paintSpecs;
    price = slot->paintprice;
    return true;
}

void GarageSynchronizer::updateVehicleCreatorBodyResource(const engine::SceneObject* body) {
    storeName(vehicleCreator ? &vehicleCreator->bodyResourceName : nullptr, body);
}
void GarageSynchronizer::updateVehicleCreatorWheelResource(const engine::SceneObject* wheel) {
    storeName(vehicleCreator ? &vehicleCreator->wheelResourceName : nullptr, wheel);
}
void GarageSynchronizer::updateVehicleCreatorPaintResource(const engine::SceneObject* paint) {
    storeName(vehicleCreator ? &vehicleCreator->paintResourceName : nullptr, paint);
}

void GarageSynchronizer::updateVehicleCreatorSpecsResources(uint16_t speed, uint16_t handling,
                                                            uint16_t braking) {
    if (vehicleCreator) {
        vehicleCreator->speed = speed;
        vehicleCreator->handling = handling;
        vehicleCreator->braking = braking;
    }
}

void GarageSynchronizer::writeSpeedToCarsSpecsSlot(uint8_t carIndex, uint16_t value) {
    if (CarDataSlot* slot = carSlot(carIndex)) {
        slot->carSpecs.speed = value;
    }
}
void GarageSynchronizer::writeHandlingToCarsSpecsSlot(uint8_t carIndex, uint16_t value) {
    if (CarDataSlot* slot = carSlot(carIndex)) {
        slot->carSpecs.handling = value;
    }
}
void GarageSynchronizer::writeBrakingToCarsSpecsSlot(uint8_t carIndex, uint16_t value) {
    if (CarDataSlot* slot = carSlot(carIndex)) {
        slot->carSpecs.braking = value;
    }
}

void GarageSynchronizer::unlockCar(uint8_t carIndex) {
    if (CarDataSlot* slot = carSlot(carIndex)) {
        slot->carSpecs.isUnlocked = true;
    }
}
void GarageSynchronizer::unlockWheel(uint8_t wheelsIndex) {
    if (WheelDataSlot* slot = wheelSlot(wheelsIndex)) {
        slot->wheelSpecs.isUnlocked = true;
    }
}
void GarageSynchronizer::unlockPaint(uint8_t paintsIndex) {
    if (PaintDataSlot* slot = paintSlot(paintsIndex)) {
        slot->paintSpecs.isUnlocked = true;
    }
}

} // namespace velkora
