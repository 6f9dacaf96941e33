#pragma once

#include "Source/DataControl/CarRecords.h"

#include <vector>

namespace engine {
class Runtime;
class Transform;
} // namespace engine

namespace velkora {

class GarageCar;
class GaragePaint;

// Creates every car, wheel set and paint of the catalogue as garage objects, once, when the
// garage opens: one copy of each car template with one copy of every wheel template on each of
// its four anchors, and one copy of each paint template.
class GarageSpawner {
public:
    // Takes the catalogue's three slot lists from CarsResourcesContainer::instance.
    GarageSpawner();
    GarageSpawner(std::vector<CarDataSlot> cars, std::vector<WheelDataSlot> wheels,
                  std::vector<PaintDataSlot> paints);

    std::vector<CarDataSlot> carsDataSlots;
    std::vector<WheelDataSlot> wheelsSlotObjects;
    std::vector<PaintDataSlot> paintSlotObjects;

    // Slots are counted with a byte: at most this many of each kind are used.
    static constexpr size_t kMaxSlots = 255;

    // One entry per car slot, in catalogue order; nullptr where the slot's template could not
    // be built or carries no GarageCar (logged). The copies hang under `parent`.
    std::vector<GarageCar*> createBodiesObject(engine::Transform* parent);
    // One entry per paint slot, as above.
    std::vector<GaragePaint*> createPaintsObjects(engine::Transform* parent);
    // Fills the car's four wheel lists, entry i for wheel slot i.
    void createWheels(GarageCar& garageCar, const std::vector<WheelDataSlot>& resources);

private:
    static engine::Runtime& runtimeOf(engine::Transform* parent);
};

} // namespace velkora
