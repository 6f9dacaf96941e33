#pragma once

#include "Engine/Physics/Collision.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"
#include "Tests/Support/RaceFixture.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class BoxCollider;
}

namespace velkora::test {

// A race with traffic: the race fixture's car becomes a real player car for the physics
// (collider, frozen body, tag and layer), the traffic and effect templates are registered and
// the race master knows the effect templates. Frames run at 0.02 s, one physics step each.
class TrafficFixture : public RaceFixture {
public:
    explicit TrafficFixture(GAME_TYPE gameType = GAME_TYPE::ONE_WAY, int maxHitPoints = 100);
    ~TrafficFixture();

    // A started traffic car of `templateName` at `position` in `lane`, oncoming when
    // `drivingBack`. Its cruise speed is then set to `rawSpeed` (and its initial speed with it).
    TrafficCar* addCar(const glm::vec3& position, int lane, bool drivingBack = false, float rawSpeed = 0.0f,
                       const std::string& templateName = "TrafficSedan");
    // The contact the engine reports to a traffic car touching the player's car.
    engine::Collision playerContact() const;
    // Sets the player's raw driving speed (the road speed).
    void setPlayerSpeed(float raw) { car->setRawDrivingSpeed(raw); }
    // Objects of the "Effects" pool spawned from `templateName` and still out.
    int effectsOut(const std::string& templateName) const;

    SettingsDataContainer settings;
    ProfileDataContainer profile;
    TrafficResourcesContainer trafficResources;
    engine::BoxCollider* playerCollider = nullptr;
};

} // namespace velkora::test
