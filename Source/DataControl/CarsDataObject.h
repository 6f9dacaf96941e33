#pragma once

#include "Engine/Storage/Record.h"
#include "Engine/Storage/StorageResult.h"
#include "Source/DataControl/CarRecords.h"

#include <vector>

namespace velkora {

// The save record of the car catalogue: the current choice and the progress on every item, in
// catalogue order. Names, prices, templates and limits are never stored; they come from the
// catalogue asset.
struct CarsDataObject {
    static constexpr const char* kRecordTypeName = "CarsDataObject";

    VehicleCreatorModule vehicleCreationModule;
    std::vector<CarSpecifications> carsSpecifications;
    std::vector<WheelSpecifications> wheelsSpecifications;
    std::vector<PaintSpecifications> paintsSpecification;

    CarsDataObject() = default;
    // Takes the progress out of the catalogue. A track value below the car's default is stored
    // as the default.
    CarsDataObject(const std::vector<CarDataSlot>& carsDataSlots,
                   const std::vector<WheelDataSlot>& wheelsDataSlots,
                   const std::vector<PaintDataSlot>& paintsDataSlots,
                   VehicleCreatorModule vehicleCreationModule);

    // Copy the stored progress back into the catalogue, for the indices present in both; slots
    // beyond the stored arrays keep what they hold. A stored track value below the slot's current
    // default (the default was raised after the save) comes back as the default.
    void recreateCarsDataSlots(std::vector<CarDataSlot>& slots) const;
    void recreateWheelsDataSlots(std::vector<WheelDataSlot>& slots) const;
    void recreatePaintsDataSlots(std::vector<PaintDataSlot>& slots) const;

    // The record graph kept in the save file, and back. fromRecord accepts only a graph with
    // every field present, of the right kind and in range; extra fields are ignored.
    engine::Record toRecord() const;
    static engine::StorageResult<CarsDataObject> fromRecord(const engine::Record& record);

    friend bool operator==(const CarsDataObject&, const CarsDataObject&) = default;

private:
    static std::vector<CarSpecifications> createCarsSpecifications(const std::vector<CarDataSlot>& slots);
    static std::vector<WheelSpecifications>
    createWheelsSpecifications(const std::vector<WheelDataSlot>& slots);
    static std::vector<PaintSpecifications>
    createPaintsSpecifications(const std::vector<PaintDataSlot>& slots);
};

} // namespace velkora
