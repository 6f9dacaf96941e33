/*
 * Turns the catalogue's slot lists into scene objects for the garage. The default constructor
 * copies the lists, so later changes to the container's lists are not seen here.
 * createBodiesObject and createPaintsObjects copy each slot's template, look for the expected
 * component, write the slot's values onto it and hang the copy under the parent.
 * createBodiesObject also has createWheels fill the car's anchors. A slot that fails keeps a null
 * entry, so an index into a result is also the slot index.
 */
#include "Source/GarageSystem/GarageSpawner.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GaragePaint.h"
#include "Source/GarageSystem/GarageWheel.h"

#include <algorithm>

namespace velkora {

namespace {

// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// 300 slots give 255 and 10 give 10, so the highest index is 254 and fits the uint8_t that
// GarageCar::visibleWheels takes.
size_t usedCount(size_t n) {
    return std::min(n, GarageSpawner::kMaxSlots);
}

// A copy of the template at the origin, or nullptr (the runtime logs an unknown template).
engine::SceneObject* copyAtOrigin(engine::Runtime& rt, const std::string& templateName) {
    if (templateName.empty()) {
        engine::Log::error("A catalogue slot names no template");
        return nullptr;
    }
    return rt.instantiate(templateName, glm::vec3(0.0f), kNoRotation);
}

} // namespace

GarageSpawner::GarageSpawner() {
    // Without a container the three lists stay empty, and both create methods then return empty
    // vectors.
    if (const CarsResourcesContainer* cars = CarsResourcesContainer::instance) {
        carsDataSlots = cars->carsDataSlots;
        wheelsSlotObjects = cars->wheelsDataSlots;
        paintSlotObjects = cars->paintDataSlots;
    } else {
        engine::Log::error("Cars resources container is null: the garage shows nothing");
    }
}

GarageSpawner::GarageSpawner(std::vector<CarDataSlot> cars, std::vector<WheelDataSlot> wheels,
                             std::vector<PaintDataSlot> paints)
    : carsDataSlots(std::move(cars)), wheelsSlotObjects(std::move(wheels)),
      paintSlotObjects(std::move(paints)) {}

engine::Runtime& GarageSpawner::runtimeOf(engine::Transform* parent) {
    // Without a parent to ask, the copies are made in the current runtime.
    return parent ? parent->sceneObject().runtime() : engine::Runtime::current();
}

std::vector<GarageCar*> GarageSpawner::createBodiesObject(engine::Transform* parent) {
    engine::Runtime& rt = runtimeOf(parent);
    std::vector<GarageCar*> result;
    const size_t n = usedCount(carsDataSlots.size());
    result.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const CarDataSlot& slot = carsDataSlots[i];
        engine::SceneObject* copy = copyAtOrigin(rt, slot.carObject.garageCarTemplate);
        GarageCar* car = copy ? copy->getComponent<GarageCar>() : nullptr;
        // The copy exists but lacks the component. It is destroyed at once, since the null entry
        // in the result would leave the caller no way to reach it.
        if (copy && !car) {
            engine::Log::error("Car template '" + slot.carObject.garageCarTemplate +
                               "' carries no GarageCar; the garage leaves it out");
            rt.destroyImmediate(copy);
        }
        if (car) {
            car->speed = slot.carSpecs.speed;
            car->handling = slot.carSpecs.handling;
            car->braking = slot.carSpecs.braking;
            car->isUnlocked = slot.carSpecs.isUnlocked;
            // The wheel lists are filled before the car is returned, so a caller can use
            // visibleWheels on it straight away.
            createWheels(*car, wheelsSlotObjects);
            copy->transform().setParent(parent, true);
        }
        // Pushed even when null; skipping it would shift every later car off its slot index.
        result.push_back(car);
    }
    return result;
}

void GarageSpawner::createWheels(GarageCar& garageCar, const std::vector<WheelDataSlot>& resources) {
    const WheelsAnchors& a = garageCar.wheelsAnchors;
    struct Position {
        engine::Transform* anchor;
        std::vector<engine::WeakRef<engine::SceneObject>>* list;
    };
    const Position positions[] = {{a.anchorFL, &garageCar.wheelsFL},
                                  {a.anchorFR, &garageCar.wheelsFR},
                                  {a.anchorRL, &garageCar.wheelsRL},
                                  {a.anchorRR, &garageCar.wheelsRR}};
    // Reported once per car rather than once per wheel; the positions that do have an anchor are
    // still built.
    if (!a.anchorFL || !a.anchorFR || !a.anchorRL || !a.anchorRR) {
        engine::Log::error("Car '" + garageCar.name() +
                           "' lacks a wheel anchor; its missing wheels are not built");
    }
    engine::Runtime& rt = garageCar.runtime();
    const size_t n = usedCount(resources.size());
    for (const Position& p : positions) {
        // Cleared before the anchor test, so a position without an anchor ends up with an empty
        // list instead of keeping old entries.
        p.list->clear();
        if (!p.anchor) {
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            const WheelDataSlot& slot = resources[i];
            // An empty name becomes a null entry without asking the runtime to build it.
            engine::SceneObject* wheel = slot.wheelObject.garageWheelTemplate.empty()
                                             ? nullptr
                                             : rt.instantiate(slot.wheelObject.garageWheelTemplate,
                                                              p.anchor->position(), p.anchor->rotation());
            if (wheel) {
                if (GarageWheel* gw = wheel->getComponent<GarageWheel>()) {
                    gw->isUnlocked = slot.wheelSpecs.isUnlocked;
                }
                wheel->transform().setLocalScale(p.anchor->localScale());
                wheel->transform().setParent(p.anchor, true);
            }
            // Null wheels are added too, which keeps the lists aligned with the slots: if slot 1
            // of 3 fails, slot 2 is still entry 2, and showOnly skips the gap.
            p.list->emplace_back(wheel);
        }
    }
}

std::vector<GaragePaint*> GarageSpawner::createPaintsObjects(engine::Transform* parent) {
    engine::Runtime& rt = runtimeOf(parent);
    std::vector<GaragePaint*> result;
    const size_t n = usedCount(paintSlotObjects.size());
    result.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const PaintDataSlot& slot = paintSlotObjects[i];
        engine::SceneObject* copy = copyAtOrigin(rt, slot.paintObject.garagePaintTemplate);
        GaragePaint* paint = copy ? copy->getComponent<GaragePaint>() : nullptr;
        if (copy && !paint) {
            engine::Log::error("Paint template '" + slot.paintObject.garagePaintTemplate +
                               "' carries no GaragePaint; the garage leaves it out");
            rt.destroyImmediate(copy);
        }
        if (paint) {
            // The slot's colour replaces the one authored on the template.
            paint->paintColor = slot.paintObject.garagePaintColor;
            paint->isUnlocked = slot.paintSpecs.isUnlocked;
            copy->transform().setParent(parent, true);
        }
        result.push_back(paint);
    }
    return result;
}

} // namespace velkora
