/*
 * Extends the race scene with what traffic tests need. The constructor seeds the random numbers,
 * initialises the data containers and registers the templates before addCar can instantiate one,
 * then gives the player's car a body and a box. playerContact passes that same box on as a
 * collision, and effectsOut counts pooled effects in use.
 */
#include "Tests/Source/Traffic/TrafficFixture.h"

#include "Content/Templates/RaceEffects/RaceEffectTemplates.h"
#include "Content/Templates/Traffic/TrafficTemplates.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Pool/Pools.h"
#include "Source/DataControl/Constants.h"

namespace velkora::test {

TrafficFixture::TrafficFixture(GAME_TYPE gameType, int maxHitPoints) : RaceFixture(maxHitPoints) {
    // A fixed seed gives each fixture the same sequence of random speeds and lane choices.
    engine::Random::seed(20240607);
    gameData.gameType = gameType;
    settings.initializeContainer();
    profile.initializeContainer();
    trafficResources.initializeContainer();
    registerTrafficTemplates(runtime);
    registerRaceEffectTemplates(runtime);
    assignRaceEffectTemplates(*race);

    engine::SceneObject& player = car->sceneObject();
    player.setTag(Constants::TAG_PLAYER);
    player.setLayer(Constants::LAYER_PLAYER_NUM);
    auto* body = player.addComponent<engine::Rigidbody>();
    body->setMass(0.1f);
    body->setUseGravity(false);
    // Movement along x is the one freedom left to the body.
    body->setConstraints(engine::Constraints::FreezePositionY | engine::Constraints::FreezePositionZ |
                         engine::Constraints::FreezeRotation);
    playerCollider = player.addComponent<engine::BoxCollider>();
    playerCollider->setCenter({0.0f, 0.65f, 0.0f});
    playerCollider->setSize({1.8f, 1.3f, 4.2f});
}

TrafficFixture::~TrafficFixture() = default;

TrafficCar* TrafficFixture::addCar(const glm::vec3& position, int lane, bool drivingBack, float rawSpeed,
                                   const std::string& templateName) {
    engine::SceneObject* object =
        runtime.instantiate(templateName, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    TrafficCar* trafficCar = object->getComponent<TrafficCar>();
    // Equal lane IDs mean that no lane change is pending.
    trafficCar->currentLaneID = lane;
    trafficCar->desiredLaneID = lane;
    trafficCar->_isDrivingBack = drivingBack;
    frames(1); // first start: flares, sensing set-up, fresh speed and orientation
    // Set after the first frame, which would replace it. The cruise speed gets the same value, so
    // the car starts exactly at cruise.
    trafficCar->setCurrentRawDrivingSpeed(rawSpeed);
    trafficCar->_initialRealDrivingSpeed = rawSpeed;
    return trafficCar;
}

engine::Collision TrafficFixture::playerContact() const {
    engine::Collision c;
    c.collider = playerCollider;
    c.sceneObject = &car->sceneObject();
    return c;
}

int TrafficFixture::effectsOut(const std::string& templateName) const {
    engine::Pool& pool = engine::Pools::getPool("Effects");
    int n = 0;
    for (engine::Transform* child : pool.root().children()) {
        // Matching by name is not enough, since a pooled object may be idle; the combined
        // condition adds 0 or 1.
        n += child->sceneObject().name() == templateName && pool.isSpawned(&child->sceneObject());
    }
    return n;
}

} // namespace velkora::test
