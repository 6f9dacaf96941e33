#pragma once

#include "Engine/Core/WeakRef.h"
#include "Source/DataControl/CarRecords.h"
#include "Source/Utilities/ISingleton.h"
#include "Source/Vehicles/WheelsAnchors.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace velkora {

class BasePlayerCar;
class WheelObject;

// The race scene's builder of the player's car. Before the first frame it copies the chosen
// car's garage model (CarsResourcesContainer::instance->vehicleCreator), strips its garage
// behaviour, fits the chosen wheels on its anchors and adds the player car component with the
// car's records, physics body and sound sources.
class PlayerCreator : public engine::Component, public ISingleton {
public:
    static inline engine::WeakRef<PlayerCreator> instance;

    engine::WeakRef<BasePlayerCar> playerVehicle;
    engine::WeakRef<engine::SceneObject> playerVehicleObject; // named "PlayerVehicle"
    std::string playerCarBody;                                // the chosen car's template
    std::string playerCarWheel;                               // the chosen wheel set's template
    glm::vec4 playerCarPaintColor{0.0f, 0.0f, 0.0f, 1.0f};
    CarSpecifications playerCarSpecs;
    PermanentCarData playerCarData;
    // Nodes of the built car (they live as long as it does).
    WheelsAnchors wheelsAnchors;
    engine::MeshRenderer* playerCarMeshFilter = nullptr;
    engine::Transform* partsParent = nullptr;
    std::vector<engine::Transform*> wheelsTransforms; // FL, FR, RL, RR
    WheelObject* wheelObjFL = nullptr;
    WheelObject* wheelObjFR = nullptr;
    WheelObject* wheelObjRL = nullptr;
    WheelObject* wheelObjRR = nullptr;

    void singleton() override;

    void spawnPlayer();
    // The copy of the chosen car, or nullptr (logged) when it can't be built.
    engine::SceneObject* createPlayerVehicleObject(const VehicleCreatorModule& creatorModule);
    void spawnWheels(const WheelsAnchors& anchors, const std::string& wheelTemplate,
                     std::vector<engine::Transform*>& wheels);
    BasePlayerCar* createPlayerVehicle(engine::SceneObject* vehicleObject,
                                       const std::vector<engine::Transform*>& wheels);

    // Catalogue look-ups by resource name; the first matching slot wins. Each logs an error
    // and returns an empty value when nothing matches.
    std::string createCarBody(const std::string& bodyResourceName) const;
    std::string createCarWheel(const std::string& wheelResourceName) const;
    glm::vec4 createCarPaint(const std::string& paintResourceName) const;
    CarSpecifications createCarSpecs(const std::string& bodyResourceName) const;
    PermanentCarData createCarData(const std::string& bodyResourceName) const;

    // Where the car is placed: x across the road, y = the game data's yAxisSpawnOffset.
    static constexpr float kSpawnDepth = 10.0f;

protected:
    void awake() override { singleton(); }
    void start() override { spawnPlayer(); }
};

} // namespace velkora
