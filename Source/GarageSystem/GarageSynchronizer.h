#pragma once

#include "Source/DataControl/CarRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace velkora {

class CarsResourcesContainer;

// The garage's way into the car catalogue: it reads the slots the garage shows and writes
// purchases, upgrades and the current choice straight into the catalogue (no copies), which the
// data master saves. An index outside a list reads and writes nothing.
class GarageSynchronizer {
public:
    // Takes the catalogue of CarsResourcesContainer::instance (none: every call does nothing).
    GarageSynchronizer();
    explicit GarageSynchronizer(CarsResourcesContainer* cars);

    std::vector<CarDataSlot>* carsSlotObjects = nullptr;
    std::vector<WheelDataSlot>* wheelSlotObjects = nullptr;
    std::vector<PaintDataSlot>* paintSlotObjects = nullptr;
    VehicleCreatorModule* vehicleCreator = nullptr;

    // `spec` = the slot's progress; `dat` = its cruise speed, the six default and limit values
    // and both prices (the other fields zero). False, outputs untouched, for no such slot.
    bool synchronizeCarSpecs(uint8_t carIndex, CarSpecifications& spec, PermanentCarData& dat) const;
    // The slot's lock state and price.
    bool synchronizeWheels(uint8_t wheelsIndex, WheelSpecifications& specs, uint32_t& price) const;
    bool synchronizePaints(uint8_t paintsIndex, PaintSpecifications& specs, uint32_t& price) const;

    // Store the object's name (the name of the template it was copied from) in the creator record.
    void updateVehicleCreatorBodyResource(const engine::SceneObject* body);
    void updateVehicleCreatorWheelResource(const engine::SceneObject* wheel);
    void updateVehicleCreatorPaintResource(const engine::SceneObject* paint);
    void updateVehicleCreatorSpecsResources(uint16_t speed, uint16_t handling, uint16_t braking);

    void writeSpeedToCarsSpecsSlot(uint8_t carIndex, uint16_t value);
    void writeHandlingToCarsSpecsSlot(uint8_t carIndex, uint16_t value);
    void writeBrakingToCarsSpecsSlot(uint8_t carIndex, uint16_t value);

    void unlockCar(uint8_t carIndex);
    void unlockWheel(uint8_t wheelsIndex);
    void unlockPaint(uint8_t paintsIndex);

    // The slots themselves, or nullptr outside the lists.
    CarDataSlot* carSlot(uint8_t index) const;
    WheelDataSlot* wheelSlot(uint8_t index) const;
    PaintDataSlot* paintSlot(uint8_t index) const;
};

} // namespace velkora
