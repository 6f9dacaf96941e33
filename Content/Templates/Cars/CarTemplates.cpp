#include "Content/Templates/Cars/CarTemplates.h"

#include "Content/Art/ArtAssets.h"
#include "Content/Art/ArtDressing.h"
#include "Content/Art/CarBodies.h"
#include "Content/Art/Paints.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/MeshRenderer.h"

#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GaragePaint.h"
#include "Source/GarageSystem/GarageWheel.h"
#include "Source/Vehicles/CarLights.h"
#include <vector>

#include <array>
#include <memory>
#include <string>

namespace velkora {

namespace {

constexpr std::array<std::string_view, 8> kCars{"CarSparrow", "CarComet",   "CarRidgeback", "CarKestrel",
                                                "CarVanta",   "CarTempest", "CarPhantom",   "CarValkyr"};

constexpr std::array<std::string_view, 6> kWheels{"WheelStock", "WheelSpoke", "WheelTurbine",
                                                  "WheelMesh",  "WheelBlade", "WheelForged"};

// The paint templates take their names and colours from the art library's paints.
const std::vector<PaintTemplateInfo>& paintInfos() {
    static const std::vector<PaintTemplateInfo> infos = [] {
        std::vector<PaintTemplateInfo> list;
        for (const art::Paint& p : art::paints()) {
            list.push_back({p.name, p.colour});
        }
        return list;
    }();
    return infos;
}

// Where a car's parts go, taken once from its generated model (car space: origin on the ground
// under the middle of the wheelbase, +z forward).
struct CarLayout {
    std::array<art::WheelAnchor, 4> wheels; // FL, FR, RL, RR
    std::array<glm::vec3, 2> brakeLights;   // left, right
    engine::Bounds bounds;
};

CarLayout layoutOf(std::string_view name) {
    CarLayout layout;
    art::CarShape shape; // the generator's default proportions if the design is missing
    if (const auto design = art::findCarDesign(name)) {
        shape = design->shape;
    } else {
        engine::Log::error("The art library has no car '" + std::string(name) +
                           "'; its template takes default proportions");
    }
    const art::CarModel model = art::buildCar(std::string(name), shape);
    layout.wheels = model.wheels;
    layout.brakeLights = model.brakeLights;
    layout.bounds = model.bounds;
    return layout;
}

engine::Transform* anchor(engine::Runtime& rt, engine::Transform& root, const char* name,
                          const art::WheelAnchor& wheel, bool left) {
    engine::Transform& t = rt.createObject(name, &root)->transform();
    t.setLocalPosition(wheel.position);
    t.setLocalScale(wheel.scale());
    // Left anchors are rolled half round, so their wheels' x axis points out of the car (the rim
    // faces out) and steering, which keeps the roll, never undoes it.
    t.setLocalEulerAngles(glm::vec3(0.0f, 0.0f, left ? 180.0f : 0.0f));
    return &t;
}

engine::SceneObject* buildCar(engine::Runtime& rt, const std::string& name, const CarLayout& layout) {
    engine::SceneObject* root = rt.createObject(name);
    engine::Transform& r = root->transform();

    engine::SceneObject* body = rt.createObject("Body", &r);
    engine::SceneObject* lights = rt.createObject("BrakeLights", &body->transform());
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject* light =
            rt.createObject(i == 0 ? "BrakeLightL" : "BrakeLightR", &lights->transform());
        light->transform().setLocalPosition(layout.brakeLights[static_cast<size_t>(i)]);
    }
    lights->setActive(false); // lit only while braking

    using P = art::WheelPosition;
    const WheelsAnchors anchors(anchor(rt, r, "AnchorFL", layout.wheels[size_t(P::FL)], true),
                                anchor(rt, r, "AnchorFR", layout.wheels[size_t(P::FR)], false),
                                anchor(rt, r, "AnchorRL", layout.wheels[size_t(P::RL)], true),
                                anchor(rt, r, "AnchorRR", layout.wheels[size_t(P::RR)], false));

    auto* car = root->addComponent<GarageCar>();
    // The body's renderer: its material colour is the paint; the mesh comes from the art library.
    car->bodyMeshObject = body->addComponent<engine::MeshRenderer>();
    art::dressCarBody(rt, *body, art::ArtAssets::of(rt).car(name), glm::vec4(1.0f));
    car->partsParentTransform = &body->transform();
    car->wheelsAnchors = anchors;
    root->addComponent<CarLights>()->carStopLights = lights;
    auto* box = root->addComponent<engine::BoxCollider>();
    box->setCenter(layout.bounds.centre());
    box->setSize(layout.bounds.max - layout.bounds.min);
    return root;
}

} // namespace

std::span<const std::string_view> carTemplates() {
    return kCars;
}
std::span<const std::string_view> wheelTemplates() {
    return kWheels;
}
std::span<const PaintTemplateInfo> paintTemplates() {
    return paintInfos();
}

void registerCarTemplates(engine::Runtime& runtime) {
    for (std::string_view carName : kCars) {
        auto layout = std::make_shared<const CarLayout>(layoutOf(carName));
        const std::string name(carName);
        runtime.registerTemplate(name,
                                 [name, layout](engine::Runtime& rt) { return buildCar(rt, name, *layout); });
    }
    for (std::string_view wheelName : kWheels) {
        const std::string name(wheelName);
        runtime.registerTemplate(name, [name](engine::Runtime& rt) {
            engine::SceneObject* wheel = rt.createObject(name);
            wheel->addComponent<GarageWheel>();
            // Unit tyre: the wheel anchors carry each car's tyre size.
            wheel->addComponent<engine::MeshRenderer>()->mesh = art::ArtAssets::of(rt).mesh(name);
            return wheel;
        });
    }
    for (const PaintTemplateInfo& info : paintInfos()) {
        const std::string name(info.templateName);
        const glm::vec4 color = info.color;
        runtime.registerTemplate(name, [name, color](engine::Runtime& rt) {
            engine::SceneObject* paint = rt.createObject(name);
            paint->addComponent<GaragePaint>()->paintColor = color;
            return paint;
        });
    }
}

void connectPaintColors(CarsResourcesContainer& cars) {
    cars.paintColorSource = [](const std::string& templateName) -> CarsResourcesContainer::PaintColorRef {
        if (!engine::Runtime::hasCurrent()) {
            return {};
        }
        const GaragePaint* paint = GaragePaint::templatePaint(engine::Runtime::current(), templateName);
        if (!paint) {
            return {};
        }
        // The prototype lives as long as its runtime: the colour is found again in the next one.
        return {&paint->paintColor, paint->sceneObject().lifeToken()};
    };
}

} // namespace velkora
