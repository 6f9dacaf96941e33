/*
 * Turns the catalogue's chosen car into the drivable player car in three steps: the body is copied
 * from its garage template, wheels are placed on its anchors, then physics, the vehicle component
 * and sound sources are added. The steps hand results on through members: the first fills the
 * anchors, body mesh, parts parent and car records, the second the four wheel pointers, and the
 * third reads them, so their order is fixed. Without a body the build stops, while a missing
 * wheel, paint or game data container still leaves a car.
 */
#include "Source/Game/Race/PlayerCreator.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GarageWheel.h"
#include "Source/Vehicles/Vehicle.h"
#include "Source/Vehicles/WheelObject.h"

namespace velkora {

namespace {

// A box the size of a small car, for a car template authored without a collider.
constexpr glm::vec3 kDefaultColliderSize{1.8f, 1.3f, 4.2f};

// Returns a pointer into the catalogue's own list, so it must not be kept across a change to that
// list. Null means either no catalogue or no match, and callers treat both alike.
const CarDataSlot* findCar(const std::string& name) {
    const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
    if (!cars) {
        return nullptr;
    }
    for (const CarDataSlot& slot : cars->carsDataSlots) {
        if (slot.carObject.garageCarTemplate == name) {
            return &slot;
        }
    }
    return nullptr;
}

} // namespace

void PlayerCreator::singleton() {
    registerInstance(instance, this);
}

void PlayerCreator::spawnPlayer() {
    const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
    if (!cars) {
        engine::Log::error("Cars resources container is null: no player car is built");
        return;
    }
    // Everything is in place before the new components wake up.
    engine::Runtime::BuildScope scope(runtime());
    engine::SceneObject* vehicleObject = createPlayerVehicleObject(cars->vehicleCreator);
    // Stored before the null test, so a failed build leaves this reference null as well.
    playerVehicleObject = vehicleObject;
    if (!vehicleObject) {
        return;
    }
    // Wheels come before the vehicle component because createPlayerVehicle copies the wheel
    // pointers set here into the axles.
    spawnWheels(wheelsAnchors, playerCarWheel, wheelsTransforms);
    playerVehicle = createPlayerVehicle(vehicleObject, wheelsTransforms);
}

// A hit returns a string equal to the argument, so the call is really a check that the catalogue
// lists the car; an empty result is how createPlayerVehicleObject sees the failure.
std::string PlayerCreator::createCarBody(const std::string& bodyResourceName) const {
    if (const CarDataSlot* slot = findCar(bodyResourceName)) {
        return slot->carObject.garageCarTemplate;
    }
    engine::Log::error("Target car body object is not present in resources");
    return {};
}

std::string PlayerCreator::createCarWheel(const std::string& wheelResourceName) const {
    if (const CarsResourcesContainer* cars = CarsResourcesContainer::instance) {
        for (const WheelDataSlot& slot : cars->wheelsDataSlots) {
            if (slot.wheelObject.garageWheelTemplate == wheelResourceName) {
                return slot.wheelObject.garageWheelTemplate;
            }
        }
    }
    engine::Log::error("Target wheel object is not present in resources");
    return {};
}

// The fallback is opaque black, which a caller can't tell from a real black paint; only the log
// shows the difference.
glm::vec4 PlayerCreator::createCarPaint(const std::string& paintResourceName) const {
    if (const CarsResourcesContainer* cars = CarsResourcesContainer::instance) {
        for (const PaintDataSlot& slot : cars->paintDataSlots) {
            if (slot.paintObject.garagePaintTemplate == paintResourceName) {
                return slot.paintObject.garagePaintColor;
            }
        }
    }
    engine::Log::error("Target paint object is not present in resources");
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

// A miss gives default-constructed specifications and doesn't stop the build; only the body
// look-up can do that.
CarSpecifications PlayerCreator::createCarSpecs(const std::string& bodyResourceName) const {
    if (const CarDataSlot* slot = findCar(bodyResourceName)) {
        return slot->carSpecs;
    }
    engine::Log::error("Target car specs object is not present in resources");
    return {};
}

PermanentCarData PlayerCreator::createCarData(const std::string& bodyResourceName) const {
    if (const CarDataSlot* slot = findCar(bodyResourceName)) {
        return slot->carData;
    }
    engine::Log::error("Target car data object is not present in resources");
    return {};
}

engine::SceneObject* PlayerCreator::createPlayerVehicleObject(const VehicleCreatorModule& creatorModule) {
    std::string bodyName = creatorModule.bodyResourceName;
    playerCarBody = createCarBody(bodyName);
    const CarsResourcesContainer* cars = CarsResourcesContainer::instance;
    // The list must be tested for being empty before front() is called on it.
    if (playerCarBody.empty() && cars && !cars->carsDataSlots.empty()) {
        // A race without the player's car would never end: the first car stands in.
        bodyName = cars->carsDataSlots.front().carObject.garageCarTemplate;
        engine::Log::warning("The chosen car '" + creatorModule.bodyResourceName +
                             "' is not in the catalogue; the race uses the first car, '" + bodyName + "'");
        playerCarBody = createCarBody(bodyName);
    }
    playerCarWheel = createCarWheel(creatorModule.wheelResourceName);
    playerCarPaintColor = createCarPaint(creatorModule.paintResourceName);
    // Looked up by bodyName, which the fallback may have changed, so that specifications and data
    // belong to the body really used and not to the car that was asked for.
    playerCarSpecs = createCarSpecs(bodyName);
    playerCarData = createCarData(bodyName);

    if (playerCarBody.empty()) {
        engine::Log::error("No player car is built: the catalogue has no car");
        return nullptr;
    }
    engine::Runtime& rt = runtime();
    // A catalogue entry only names a template; the runtime must also have one registered under
    // that name before it can be copied.
    if (!rt.hasTemplate(playerCarBody)) {
        engine::Log::error("No player car is built: the car template '" + playerCarBody +
                           "' is not registered");
        return nullptr;
    }
    // Without game data the car is placed at height 0. The quaternion lists w first, so 1, 0, 0, 0
    // means no rotation.
    const float y = GameDataContainer::instance ? GameDataContainer::instance->yAxisSpawnOffset : 0.0f;
    engine::SceneObject* copy =
        rt.instantiate(playerCarBody, glm::vec3(0.0f, y, kSpawnDepth), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) {
        return nullptr;
    }
    if (GarageCar* garageCar = copy->getComponent<GarageCar>()) {
        // These pointers must be taken out before the garage component is destroyed below. They
        // refer to nodes of the copied car, which stay.
        wheelsAnchors = garageCar->wheelsAnchors;
        playerCarMeshFilter = garageCar->bodyMeshObject;
        partsParent = garageCar->partsParentTransform;
        rt.destroy(garageCar);
    } else {
        engine::Log::error("Car template '" + playerCarBody +
                           "' carries no GarageCar: the car has no wheel anchors, body or parts parent");
    }
    copy->setName("PlayerVehicle");
    return copy;
}

// Fits one copy of the wheel template to each anchor. A missing anchor or failed copy skips that
// wheel only, so `wheels` can hold fewer than four entries and an index doesn't identify a wheel:
// with no front right anchor, the entries are FL, RL, RR. Use wheelObjFL to wheelObjRR to address
// a given wheel.
void PlayerCreator::spawnWheels(const WheelsAnchors& anchors, const std::string& wheelTemplate,
                                std::vector<engine::Transform*>& wheels) {
    if (wheelTemplate.empty()) {
        return; // the catalogue look-up has reported it
    }
    engine::Runtime& rt = runtime();
    if (!rt.hasTemplate(wheelTemplate)) {
        engine::Log::error("The car gets no wheels: the wheel template '" + wheelTemplate +
                           "' is not registered");
        return;
    }
    struct Position {
        engine::Transform* anchor;
        const char* name;
        WheelObject** slot;
        bool left;
    };
    // Each row carries the address of the member to fill, so the loop body stays the same for all
    // four wheels; the last value marks the left side.
    const Position positions[] = {{anchors.anchorFL, "WheelFL", &wheelObjFL, true},
                                  {anchors.anchorFR, "WheelFR", &wheelObjFR, false},
                                  {anchors.anchorRL, "WheelRL", &wheelObjRL, true},
                                  {anchors.anchorRR, "WheelRR", &wheelObjRR, false}};
    for (const Position& p : positions) {
        if (!p.anchor) {
            engine::Log::error(std::string("The car has no anchor for ") + p.name +
                               "; that wheel is not fitted");
            continue;
        }
        engine::SceneObject* wheel =
            rt.instantiate(wheelTemplate, p.anchor->position(), p.anchor->rotation());
        if (!wheel) {
            continue;
        }
        wheel->setName(p.name);
        wheel->transform().setLocalScale(p.anchor->localScale());
        wheel->transform().setParent(p.anchor, true);
        if (GarageWheel* garageWheel = wheel->getComponent<GarageWheel>()) {
            rt.destroy(garageWheel);
        }
        WheelObject* wheelObject = wheel->addComponent<WheelObject>();
        *p.slot = wheelObject;
        // Left wheels face the other way, so they spin the other way.
        wheelObject->inverseSpinDirection = p.left;
        wheelObject->setRootTransform(p.anchor);
        wheels.push_back(&wheel->transform());
    }
}

// Adds what makes the copied body drivable. It relies on the build scope opened by spawnPlayer:
// the component is added first and its records, wheels and sound sources are filled in afterwards,
// which must be finished before it wakes.
BasePlayerCar* PlayerCreator::createPlayerVehicle(engine::SceneObject* vehicleObject,
                                                  const std::vector<engine::Transform*>& wheels) {
    (void)wheels; // the wheel components are kept in wheelObjFL .. wheelObjRR
    if (!vehicleObject) {
        return nullptr;
    }
    vehicleObject->setTag(Constants::TAG_PLAYER);
    vehicleObject->setLayer(Constants::LAYER_PLAYER_NUM);
    // The body moves only along x; the car's start sets the same again.
    auto* body = vehicleObject->getComponent<engine::Rigidbody>();
    // A body authored in the template is reused, but its mass, gravity and constraints are
    // overwritten either way.
    if (!body) {
        body = vehicleObject->addComponent<engine::Rigidbody>();
    }
    body->setMass(0.1f);
    body->setUseGravity(false);
    body->setConstraints(engine::Constraints::FreezePositionY | engine::Constraints::FreezePositionZ |
                         engine::Constraints::FreezeRotation);
    if (!vehicleObject->getComponent<engine::BoxCollider>()) {
        engine::Log::warning("Car template '" + playerCarBody +
                             "' has no box collider; a default car-sized box is used");
        auto* box = vehicleObject->addComponent<engine::BoxCollider>();
        box->setSize(kDefaultColliderSize);
        // Raised by half its height, 0.65, so the box spans 0 to 1.3 above the car's origin
        // instead of being centred on it.
        box->setCenter(glm::vec3(0.0f, kDefaultColliderSize.y * 0.5f, 0.0f));
    }

    BasePlayerCar* car = vehicleObject->addComponent<Vehicle>();
    car->initializeSpecifications(playerCarSpecs, playerCarData);

    std::vector<Axle> axles;
    axles.reserve(2);
    // Both axles are added even when wheels are missing; a wheel that spawnWheels never fitted is
    // a null pointer here, so code that walks the axles has to test for it.
    axles.push_back(Axle{AXLE::FRONT, wheelObjFL, wheelObjFR});
    axles.push_back(Axle{AXLE::REAR, wheelObjRL, wheelObjRR});
    car->carWheels.axles = std::move(axles);

    const GameDataContainer* gameData = GameDataContainer::instance;
    // With no game data the car keeps its own values for these four settings.
    if (gameData) {
        car->carWheels.wheelTurnAngle = gameData->wheelTurnAngle;
        car->carPhysics.vehicleMass = gameData->vehicleMass;
        car->carPhysics.forwardTiltAmount = gameData->forwardTiltAmount;
        car->carPhysics.sideTiltAmount = gameData->sideTiltAmount;
    }
    car->carBody.vehicleBodyTransform = partsParent;
    car->carBody.vehicleMesh = playerCarMeshFilter;
    car->carBody.paintColor = playerCarPaintColor;

    CarAudio& audio = car->carAudio;
    // Walks over the addresses of the seven source fields, so each sound gets an AudioSource of
    // its own on the car. A new sound field has to be added to this list or it won't be given one.
    for (engine::AudioSource** source :
         {&audio.respawnSource, &audio.nitroSource, &audio.engineSource, &audio.skidSource,
          &audio.gearBoxSource, &audio.crashSoundSource, &audio.hitSoundSource}) {
        *source = vehicleObject->addComponent<engine::AudioSource>();
    }
    return car;
}

} // namespace velkora
