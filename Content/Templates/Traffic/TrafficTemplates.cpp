/*
 * Builds the traffic cars from a table of kinds and lays out the part of the race scene that
 * spawns cars and takes them back. Each row of the table becomes a template whose callback
 * measures the kind, then places the body box, wheels, lights and triggers from those measures and
 * links the parts to the TrafficCar component. buildTrafficSection makes the spawn points, spawn
 * zone and disable triggers, hands the points and the zone to the traffic master, and finally sets
 * the physics layer matrix for the race.
 */
#include "Content/Templates/Traffic/TrafficTemplates.h"

#include "Content/Art/ArtAssets.h"
#include "Content/Art/ArtDressing.h"
#include "Content/Art/CarBodies.h"
#include "Content/Art/Paints.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/LayerMatrix.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/Constants.h"
#include "Source/Game/Components/BackSpawnPoint.h"
#include "Source/Game/Components/ChangeLaneTrigger.h"
#include "Source/Game/Components/DisableTrigger.h"
#include "Source/Game/Components/EnableTrigger.h"
#include "Source/Game/Components/ForwardSpawnPoint.h"
#include "Source/Game/Components/OvertakeTrigger.h"
#include "Source/Game/Components/SpawnZone.h"
#include "Source/Game/Race/TrafficMaster.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"
#include "Source/Vehicles/WheelObject.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace velkora {

namespace {

// Driving character of a kind, and its size when the art library has no design of that name.
struct TrafficKind {
    // Used three times: as the template's name, as the key of the art library's design and as the
    // key of its car model.
    std::string_view name;
    bool randomSpeed;
    float brakingIntensity;
    float accelIntensity;
    // Read only when there is no design; a design's own sizes win, so changing these then has no
    // effect.
    float length, width, height;
};

// The callbacks made in registerTrafficTemplates keep references to these rows, so the table must
// have static lifetime. The van, truck and bus drive without a random speed and have the lowest
// braking and acceleration values.
constexpr TrafficKind kKinds[] = {
    {"TrafficSedan", true, 30.0f, 5.0f, 4.6f, 1.8f, 1.42f},
    {"TrafficHatchback", true, 30.0f, 5.0f, 3.9f, 1.72f, 1.45f},
    {"TrafficWagon", true, 30.0f, 5.0f, 4.75f, 1.8f, 1.48f},
    {"TrafficVan", false, 24.0f, 4.0f, 4.9f, 1.95f, 2.1f},
    {"TrafficPickup", true, 26.0f, 4.5f, 5.2f, 1.95f, 1.85f},
    {"TrafficTruck", false, 18.0f, 3.0f, 7.5f, 2.4f, 3.2f},
    {"TrafficCompact", true, 32.0f, 6.0f, 3.4f, 1.6f, 1.5f},
    {"TrafficSuv", true, 28.0f, 5.0f, 4.7f, 1.95f, 1.8f},
    {"TrafficBus", false, 18.0f, 3.0f, 10.0f, 2.5f, 3.0f},
};
// Compares the counts only. A kind that is renamed or added has to be changed by hand both here
// and in kTrafficCarTemplates.
static_assert(std::size(kKinds) == kTrafficCarTemplates.size());

// The measures the template needs, in car space (origin on the ground under the car's middle).
struct Measures {
    float length, width, height;
    float lightHeight; // brake and turn lights
    float wheelRadius, wheelX, frontAxleZ, rearAxleZ;
};

// Without a design just length, width and height are replaced; the wheel, axle and tail values
// stay at CarShape's defaults.
Measures measuresOf(const TrafficKind& kind) {
    art::CarShape shape;
    if (const auto design = art::findCarDesign(kind.name)) {
        shape = design->shape;
    } else {
        shape.length = kind.length;
        shape.width = kind.width;
        shape.height = kind.height;
    }
    Measures m;
    m.length = shape.length;
    m.width = shape.width;
    m.height = shape.height;
    // The lower of tail and roof, so the lights never sit above the body: a tail at 1.0 on a car
    // 1.42 high gives 0.85.
    m.lightHeight = std::min(shape.tailHeight, shape.height) * 0.85f;
    m.wheelRadius = shape.wheelRadius;
    // Puts the wheel's outer face level with the car's side: a car 1.8 wide with wheels 0.2 wide
    // gives 0.8, and the wheel then reaches out to 0.9.
    m.wheelX = 0.5f * shape.width - 0.5f * shape.wheelWidth;
    const float axleMid = shape.wheelOffset * shape.length;
    // The wheelbase and the wheel offset are fractions of the length. With length 4.6, wheelbase
    // 0.6 and offset 0, the axles lie at +1.38 and -1.38; a positive offset moves both forward.
    const float halfBase = 0.5f * shape.wheelbase * shape.length;
    m.frontAxleZ = axleMid + halfBase;
    m.rearAxleZ = axleMid - halfBase;
    return m;
}

engine::SceneObject* child(engine::Runtime& runtime, engine::SceneObject* parent, const char* name,
                           const glm::vec3& localPosition) {
    engine::SceneObject* node = runtime.createObject(name, &parent->transform());
    node->transform().setLocalPosition(localPosition);
    return node;
}

// Makes one complete car of the kind. The car component reaches its wheels, lights and overtake
// module through the pointers filled in here, so a new part that the car must control needs its
// pointer set as well as its node created.
engine::SceneObject* buildTrafficCar(engine::Runtime& runtime, const TrafficKind& kind) {
    using namespace traffic_nodes;
    const Measures m = measuresOf(kind);
    // Raised by half the height because the car's origin is on the ground; the box then spans y =
    // 0 to the full height.
    const glm::vec3 boxCentre{0.0f, 0.5f * m.height, 0.0f};
    const glm::vec3 boxSize{m.width, m.height, m.length};

    engine::SceneObject* root = runtime.createObject(std::string(kind.name));
    root->setTag(Constants::TAG_TRAFFIC_CAR);
    root->setLayer(Constants::LAYER_TRAFFIC_NUM);
    // A frozen body: the physics never moves a traffic car, the car drives itself.
    auto* body = root->addComponent<engine::Rigidbody>();
    body->setMass(1000.0f);
    body->setUseGravity(false);
    body->setConstraints(engine::Constraints::FreezeAll);
    auto* box = root->addComponent<engine::BoxCollider>();
    box->setCenter(boxCentre);
    box->setSize(boxSize);
    auto* car = root->addComponent<TrafficCar>();
    car->isDrivingSpeedRandom = kind.randomSpeed;
    car->brakingIntensity = kind.brakingIntensity;
    car->accelIntensity = kind.accelIntensity;

    engine::SceneObject* bodyNode = child(runtime, root, kBody, glm::vec3(0.0f));
    const auto model = art::ArtAssets::of(runtime).car(kind.name);
    // One colour is drawn per call of this function. An empty palette falls back to white instead
    // of being indexed.
    const auto colours = art::trafficPaintColours();
    art::dressCarBody(runtime, *bodyNode, model,
                      colours.empty()
                          ? glm::vec4(1.0f)
                          : colours[static_cast<size_t>(engine::Random::range(0, int(colours.size())))]);

    // In the order of kWheels: front left, front right, rear left, rear right. The left-wheel test
    // and the lookup in the model's wheels below use the same index, so all of them must change
    // together. A centre at the wheel's radius lets the wheel touch the ground.
    const glm::vec3 wheelPositions[4] = {{-m.wheelX, m.wheelRadius, m.frontAxleZ},
                                         {m.wheelX, m.wheelRadius, m.frontAxleZ},
                                         {-m.wheelX, m.wheelRadius, m.rearAxleZ},
                                         {m.wheelX, m.wheelRadius, m.rearAxleZ}};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* wheelNode = child(runtime, root, kWheels[i], wheelPositions[i]);
        auto* wheel = wheelNode->addComponent<WheelObject>();
        wheel->inverseSpinDirection = i == 0 || i == 2; // left wheels
        wheel->setRootTransform(&wheelNode->transform());
        car->wheels.push_back(wheel);
        // Without a model the wheel node and its WheelObject still exist and the car still lists
        // them; they just get no art.
        if (model) {
            art::dressWheel(runtime, *wheelNode, "WheelStock", model->wheels[static_cast<size_t>(i)].scale());
        }
    }

    // Slightly behind the back of the body, so the lights are not inside it: a car 4.6 long gives
    // -2.32.
    const float rear = -0.5f * m.length - 0.02f;
    // Stays at the car's origin, so the two lamps below can be placed in car space, and gives the
    // car one object that stands for the pair.
    engine::SceneObject* brakeLights = child(runtime, root, kBrakeLights, glm::vec3(0.0f));
    child(runtime, brakeLights, "BrakeLightL", {-0.32f * m.width, m.lightHeight, rear});
    child(runtime, brakeLights, "BrakeLightR", {0.32f * m.width, m.lightHeight, rear});
    car->carBrakeLights = brakeLights;
    car->carLeftTurnLight = child(runtime, root, kTurnLightLeft, {-0.42f * m.width, m.lightHeight, rear});
    car->carRightTurnLight = child(runtime, root, kTurnLightRight, {0.42f * m.width, m.lightHeight, rear});

    // The overtake trigger has a layer of its own, which meets only the player's car.
    engine::SceneObject* overtake = child(runtime, root, kOvertakeModule, glm::vec3(0.0f));
    overtake->setLayer(Constants::LAYER_OVERTAKE_NUM);
    auto* overtakeBox = overtake->addComponent<engine::BoxCollider>();
    overtakeBox->setCenter(boxCentre);
    overtakeBox->setSize(boxSize); // OvertakeTrigger reshapes it when it starts
    overtakeBox->setIsTrigger(true);
    overtake->addComponent<OvertakeTrigger>();
    car->overtakeModule = overtake;

    engine::SceneObject* sensor = child(runtime, root, kChangeLaneSensor, glm::vec3(0.0f));
    sensor->setLayer(Constants::LAYER_CHANGE_LANE_NUM);
    auto* sensorBox = sensor->addComponent<engine::BoxCollider>();
    sensorBox->setCenter(boxCentre);
    // The additions are split over both sides: 1.5 more to the left and right, 1 more at the front
    // and back. A car 1.8 by 4.6 gets a sensor 4.8 by 6.6.
    sensorBox->setSize({m.width + 3.0f, m.height, m.length + 2.0f}); // reaches into the next lanes
    sensorBox->setIsTrigger(true);
    sensor->addComponent<ChangeLaneTrigger>();
    return root;
}

engine::SceneObject* buildTriggerVolume(engine::Runtime& runtime, engine::Transform* parent, const char* name,
                                        const glm::vec3& position) {
    engine::SceneObject* object = runtime.createObject(name, parent);
    object->transform().setLocalPosition(position);
    auto* box = object->addComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    // Across the whole road and thick enough that no car crosses it within one frame.
    box->setSize({30.0f, 8.0f, 8.0f});
    // With the size above, the volume spans y = -2 to 6, x = -15 to 15, and 4 to either side of
    // its position along z.
    box->setCenter({0.0f, 2.0f, 0.0f});
    return object;
}

} // namespace

void registerTrafficTemplates(engine::Runtime& runtime) {
    for (const TrafficKind& kind : kKinds) {
        runtime.registerTemplate(std::string(kind.name),
                                 [&kind](engine::Runtime& r) { return buildTrafficCar(r, kind); });
    }
}

TrafficSection buildTrafficSection(engine::Runtime& runtime, engine::Transform* parent,
                                   const TrafficSectionLayout& layout) {
    engine::Runtime::BuildScope scope(runtime);
    TrafficSection section;
    engine::SceneObject* root = runtime.createObject("Traffic", parent);

    // Spawn points first, so their start comes before the traffic master's first frame.
    engine::SceneObject* points = runtime.createObject("SpawnPoints", &root->transform());
    for (int lane = 0; lane < 4; ++lane) {
        engine::SceneObject* point =
            runtime.createObject("SpawnPoint" + std::to_string(lane), &points->transform());
        point->transform().setLocalPosition(
            {TrafficCar::kLaneX[static_cast<size_t>(lane)], 0.0f, layout.spawnDistance});
        // Lanes 0 and 1 carry oncoming cars in a two-way game; in a one-way game a back spawn
        // point gives same-direction cars as well.
        if (lane < 2) {
            point->addComponent<BackSpawnPoint>();
        } else {
            point->addComponent<ForwardSpawnPoint>();
        }
        // The index is the lane number, and the master later receives the points in this same
        // order.
        section.spawnPoints[static_cast<size_t>(lane)] = &point->transform();
    }

    engine::SceneObject* zoneObject = runtime.createObject("SpawnZone", &root->transform());
    zoneObject->transform().setLocalPosition({0.0f, 0.0f, layout.spawnDistance});
    section.spawnZone = zoneObject->addComponent<SpawnZone>();

    // The volumes are 8 deep, so with the default layout this one covers z = -34 to -26 and the
    // one ahead 141 to 149. Cars spawn at 100, well clear of both; keep that gap when changing the
    // distances.
    section.disableBehind = buildTriggerVolume(runtime, &root->transform(), "DisableTriggerBehind",
                                               {0.0f, 0.0f, layout.disableBehind});
    section.disableBehind->addComponent<DisableTrigger>();
    section.disableAhead = buildTriggerVolume(runtime, &root->transform(), "DisableTriggerAhead",
                                              {0.0f, 0.0f, layout.disableAhead});
    section.disableAhead->addComponent<DisableTrigger>();
    if (layout.withEnableTrigger) {
        section.enableTrigger = buildTriggerVolume(runtime, &root->transform(), "EnableTrigger",
                                                   {0.0f, 0.0f, layout.enableDistance});
        section.enableTrigger->addComponent<EnableTrigger>();
    }

    engine::SceneObject* masterObject = runtime.createObject("TrafficMaster", &root->transform());
    section.master = masterObject->addComponent<TrafficMaster>();
    section.master->spawnPoints.assign(section.spawnPoints.begin(), section.spawnPoints.end());
    section.master->spawnZone = section.spawnZone;

    // The race's layer matrix: each volume meets only what its rules look for.
    for (int a = 0; a < engine::LayerMatrix::kLayerCount; ++a) {
        // Starting at a visits each pair of layers once, including a layer with itself. Both
        // outcomes are written, ignored or not, so a setting left from before does not survive.
        // The matrix belongs to the physics as a whole, not to this section.
        for (int b = a; b < engine::LayerMatrix::kLayerCount; ++b) {
            engine::Physics::ignoreLayerCollision(a, b, !Constants::raceLayersMeet(a, b));
        }
    }
    return section;
}

} // namespace velkora
