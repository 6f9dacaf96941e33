/*
 * Drives the traffic of a race through whole frames and checks its cycle: a pool of cars built
 * inactive, brought out one attempt at a time by a timer, and taken back to a spawn point by a
 * trigger or a direct reset. Two speeds steer it: the raw driving speed moves the road and feeds
 * the speed of a reset car, while the shown speed decides whether spawning is permitted. Time
 * passes through frames() and seconds(), so the order of setup, frames and expectations matters.
 * Tests that need one car in a known state add it with addCar, often beside an empty pool.
 */
#include "Source/Game/Race/TrafficMaster.h"
#include "Content/Templates/Traffic/TrafficTemplates.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/Constants.h"
#include "Source/Game/Components/BaseSpawnPoint.h"
#include "Source/Game/Components/ChangeLaneTrigger.h"
#include "Source/Game/Components/DisableTrigger.h"
#include "Source/Game/Components/OvertakeTrigger.h"
#include "Source/Game/Components/SpawnZone.h"
#include "Source/Utilities/ContainerMaster.h"
#include "Source/Vehicles/Knockback.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"
#include "Tests/Source/Traffic/TrafficFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkora;
using velkora::test::TrafficFixture;

namespace {

// The traffic part of a race scene on top of the traffic fixture. The player's car announced
// itself before the traffic master existed, so the master is told about it here.
class SpawnFixture : public TrafficFixture {
public:
    // Pool size and template names are in place before buildTrafficSection creates the master, and
    // no frame is run here, so a test can still change race fields before the pool is built. A
    // pool size of 0 gives a section without cars of its own.
    explicit SpawnFixture(GAME_TYPE type = GAME_TYPE::ONE_WAY, int poolSize = 6,
                          const TrafficSectionLayout& layout = {})
        : TrafficFixture(type) {
        gameData.trafficPoolSize = poolSize;
        gameData.spawnDelayTimer = 1.5f;
        // The tests count on these values: a shown speed of 49 holds spawning back and 50 permits
        // it, and attempts lie 1.5 s apart.
        gameData.startSpawnSpeed = 50.0f;
        trafficResources.trafficCars = {"TrafficSedan", "TrafficVan", "TrafficTruck"};
        {
            engine::Runtime::BuildScope scope(runtime);
            engine::SceneObject* holder = runtime.createObject("Containers");
            containers = holder->addComponent<ContainerMaster>();
            // Loops over the addresses of the four fields, so writing through slot fills the
            // ContainerMaster itself. The pool test later expects the cars under trafficContainer.
            for (engine::Transform** slot :
                 {&containers->triggersContainer, &containers->spawnPointsContainer,
                  &containers->trafficContainer, &containers->tilesContainer}) {
                *slot = &runtime.createObject("Container", &holder->transform())->transform();
            }
        }
        section = buildTrafficSection(runtime, nullptr, layout);
        master = section.master;
        master->playerCarReference = car;
    }

    // Writes the dashboard value alone. The raw speed set by setPlayerSpeed is separate, so a test
    // that needs both has to set both.
    void setShownSpeed(uint16_t shown) { car->carDashboard.actualRealSpeed = shown; }
    // Plain pointers in pool order, taken at the moment of the call. The cars are created in the
    // first frame, so tests run at least one frame before they ask.
    std::vector<engine::SceneObject*> pool() const {
        std::vector<engine::SceneObject*> out;
        for (const auto& c : master->trafficCarsPool) {
            out.push_back(c.get());
        }
        return out;
    }
    // Compares p with the four spawn points, within 1e-4 units, and returns the first lane that
    // fits or -1 when p lies at none of them.
    int spawnPointIndexAt(const glm::vec3& p) const {
        for (int lane = 0; lane < 4; ++lane) {
            if (glm::distance(p, section.spawnPoints[lane]->position()) < 1e-4f) {
                return lane;
            }
        }
        return -1;
    }

    ContainerMaster* containers = nullptr;
    TrafficSection section;
    TrafficMaster* master = nullptr;
};

TEST(TrafficMasterTest, ThePoolIsCreatedInactiveOnTheFirstFrame) {
    SpawnFixture f;
    f.race->setIsGameOn(false); // created whether or not the race is on
    f.frames(1);
    const auto pool = f.pool();
    ASSERT_EQ(pool.size(), 6u);
    for (size_t i = 0; i < pool.size(); ++i) {
        engine::SceneObject* car = pool[i];
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(car->activeSelf());
        EXPECT_EQ(car->transform().parent(), f.containers->trafficContainer);
        // A pooled car is named after its template, a space and its pool index, as in "TrafficVan
        // 2". Cutting the suffix off gives back the template, which must be one of the three
        // registered names.
        const std::string suffix = " " + std::to_string(i);
        EXPECT_TRUE(car->name().ends_with(suffix)) << car->name();
        const std::string templateName = car->name().substr(0, car->name().size() - suffix.size());
        EXPECT_NE(std::find(f.trafficResources.trafficCars.begin(), f.trafficResources.trafficCars.end(),
                            templateName),
                  f.trafficResources.trafficCars.end());
        const TrafficCar* traffic = car->getComponent<TrafficCar>();
        // The lane is worked out from the position instead of being read from the car, so the
        // position and both lane IDs are checked against each other.
        const int lane = f.spawnPointIndexAt(car->transform().position());
        EXPECT_GE(lane, 0) << "placed at a spawn point";
        EXPECT_EQ(traffic->currentLaneID, lane);
        EXPECT_EQ(traffic->desiredLaneID, lane);
        EXPECT_EQ(car->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // A pool that was filled again in later frames would have grown past 6 by now.
    f.frames(10);
    EXPECT_EQ(f.master->trafficCarsPool.size(), 6u) << "created once";
}

TEST(TrafficMasterTest, PooledCarsAreBuiltBeforeTheyFirstDrive) {
    SpawnFixture f;
    // Both flares use one bare test object with a name of its own, so they can be counted by name.
    // The names have to be set before the first frame, because that is when the pool is built.
    f.race->brakeFlareTemplate = "PoolTestFlare";
    f.race->signalFlareTemplate = "PoolTestFlare";
    f.runtime.registerTemplate("PoolTestFlare",
                               [](engine::Runtime& rt) { return rt.createObject("PoolTestFlare"); });
    f.race->setIsGameOn(false);
    f.frames(1);
    // Walks the whole hierarchy with an explicit stack: each transform taken off pushes its
    // children, so a flare is found at any depth.
    const auto countFlares = [](engine::SceneObject& car) {
        std::vector<engine::Transform*> stack{&car.transform()};
        int flares = 0;
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            flares += t->sceneObject().name() == "PoolTestFlare";
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
        return flares;
    };
    engine::SceneObject* car = f.pool().at(0);
    const int flares = countFlares(*car);
    // Without this check the comparison after the start would also pass for a car that never got a
    // flare, as 0 equals 0.
    EXPECT_GT(flares, 0);
    std::vector<Knockback*> knockbacks;
    car->getComponents(knockbacks);
    EXPECT_EQ(knockbacks.size(), 1u);

    car->setActive(true);
    f.frames(2); // its first start
    EXPECT_EQ(countFlares(*car), flares) << "the first start builds nothing more";
    // Emptied first, so the second count cannot include the result of the first.
    knockbacks.clear();
    car->getComponents(knockbacks);
    EXPECT_EQ(knockbacks.size(), 1u);
}

TEST(TrafficMasterTest, ThePhysicsWorldHasRoomForThePoolBeforeItDrives) {
    SpawnFixture f(GAME_TYPE::ONE_WAY, 40);
    f.race->setIsGameOn(false);
    f.frames(1);
    const engine::PhysicsWorld& world = f.runtime.system<engine::PhysicsSystem>().world();
    size_t colliders = 0;
    size_t bodies = 0;
    for (engine::SceneObject* car : f.pool()) {
        std::vector<engine::BoxCollider*> boxes;
        // The cars are still inactive here, hence the true passed to both searches. The assert
        // further down wants more than one collider per car on average, which shows that child
        // colliders were found as well.
        car->getComponentsInChildren<engine::BoxCollider>(boxes, true);
        std::vector<engine::Rigidbody*> rigidbodies;
        car->getComponentsInChildren<engine::Rigidbody>(rigidbodies, true);
        colliders += boxes.size();
        bodies += rigidbodies.size();
    }
    ASSERT_GT(colliders, 40u);
    // The room must cover what is in the world now plus everything the pool will add, so the check
    // holds whatever else the scene contains.
    EXPECT_GE(world.colliderCapacity(), world.colliderCount() + colliders);
    EXPECT_GE(world.bodyCapacity(), world.bodyCount() + bodies);

    // Noted before the cars join. A larger value afterwards would mean that the storage had to
    // grow while they came in.
    const size_t capacity = world.colliderCapacity();
    for (engine::SceneObject* car : f.pool()) {
        car->setActive(true);
    }
    f.frames(2);
    EXPECT_EQ(world.colliderCapacity(), capacity) << "every car joined within the room made for it";
}

TEST(TrafficMasterTest, NoSpawnPointsMeansNoTraffic) {
    // The plain traffic fixture is used because SpawnFixture would build spawn points. Pool size
    // and template are still set, which leaves the spawn points as the thing that is lacking.
    TrafficFixture f;
    f.gameData.trafficPoolSize = 5;
    f.trafficResources.trafficCars = {"TrafficSedan"};
    // Starts before the master is created, so a message logged during its creation is caught too.
    engine::LogCapture log;
    TrafficMaster* master = f.runtime.createObject("TrafficMaster")->addComponent<TrafficMaster>();
    f.frames(2);
    EXPECT_TRUE(log.contains("Forward Spawn points list is null"));
    EXPECT_TRUE(master->trafficCarsPool.empty());
}

TEST(TrafficMasterTest, SpawningWaitsForTheStartSpeedAndKeepsItsRhythm) {
    // With one car in the pool every draw picks that car, so its active state tells whether an
    // attempt went through.
    SpawnFixture f(GAME_TYPE::ONE_WAY, 1);
    f.setPlayerSpeed(40.0f);
    f.setShownSpeed(49);
    // Two full delays of 1.5 s, so a timer that ignored the speed would have brought the car out.
    f.seconds(3.0f);
    engine::SceneObject* car = f.pool().at(0);
    EXPECT_FALSE(car->activeSelf()) << "below the start speed nothing appears";
    EXPECT_FALSE(f.master->_globalSpawnPermission);

    f.setShownSpeed(50);
    f.frames(1);
    EXPECT_TRUE(car->activeSelf()) << "the first attempt comes in the first frame with permission";
    EXPECT_FLOAT_EQ(f.master->_spawnDelayTimer, 1.5f);

    // The timer runs from 1.5 to 1.0 here, then stands still for the 2 s at a shown speed of 30.
    // Back at 90, the next 0.9 s leave about 0.1 s, and the 0.2 s after that bring the attempt and
    // a restart from 1.5.
    f.seconds(0.5f);
    f.setShownSpeed(30);
    f.seconds(2.0f);
    EXPECT_NEAR(f.master->_spawnDelayTimer, 1.0f, 1e-4f) << "the timer keeps its remaining time";
    f.setShownSpeed(90);
    // Taken back by hand, so that the next attempt has an inactive car to bring out.
    f.master->resetCar(car);
    EXPECT_FALSE(car->activeSelf());
    f.seconds(0.9f);
    EXPECT_FALSE(car->activeSelf()) << "no attempt before the timer runs out";
    f.seconds(0.2f);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_NEAR(f.master->_spawnDelayTimer, 1.5f, 0.2f);
    f.seconds(1.5f);
    EXPECT_TRUE(car->activeSelf()) << "an attempt that draws an active car does nothing";
    EXPECT_EQ(f.master->trafficCarsPool.size(), 1u);
}

TEST(TrafficMasterTest, ABusySpawnZoneBlocksEveryAttempt) {
    SpawnFixture f(GAME_TYPE::ONE_WAY, 3);
    engine::SceneObject* parked = f.runtime.createObject("Parked");
    parked->setLayer(Constants::LAYER_TRAFFIC_NUM);
    // Stands where it keeps the spawn zone busy. The traffic layer and the collider are set on a
    // bare object, so no traffic logic moves it or takes it back.
    parked->transform().setPosition({5.0f, 0.0f, 104.0f});
    parked->addComponent<engine::BoxCollider>();
    f.setShownSpeed(120);
    // More than six delays of 1.5 s at a speed well above the threshold, so the busy zone is what
    // keeps the count at 0.
    f.seconds(10.0f);
    EXPECT_TRUE(f.section.spawnZone->IsBusy());
    EXPECT_EQ(f.section.spawnZone->sceneObject().layer(), Constants::LAYER_SPAWN_ZONE_NUM);
    EXPECT_EQ(f.master->activeCarCount(), 0);

    f.runtime.destroy(parked);
    // Longer than one full delay, so an attempt falls into this time wherever the timer stood when
    // the zone became free.
    f.seconds(2.0f);
    EXPECT_GE(f.master->activeCarCount(), 1);
}

TEST(TrafficMasterTest, ResetCarTakesAnActiveCarBackOnce) {
    SpawnFixture f;
    f.setPlayerSpeed(40.0f);
    TrafficCar* c = f.addCar({0.0f, 0.0f, 30.0f}, 1, false, 3.0f, "TrafficVan"); // no random speed
    auto* box = c->getComponent<engine::BoxCollider>();
    box->setEnabled(false);
    f.master->resetCar(&c->sceneObject());
    EXPECT_FALSE(c->sceneObject().activeSelf());
    EXPECT_TRUE(box->enabled()) << "its collider is switched on again";
    // The spawn point is not fixed in advance, so it is found from where the car ended up and the
    // other values are compared with it.
    const int lane = f.spawnPointIndexAt(c->transform().position());
    ASSERT_GE(lane, 0);
    EXPECT_EQ(f.master->_resetPosition, f.section.spawnPoints[lane]->position());
    EXPECT_EQ(c->currentLaneID, lane);
    EXPECT_EQ(c->desiredLaneID, lane);
    // The raw speed of 3 from addCar is gone. With the player at 40 the car gets the cruise speed
    // plus 8, a fifth of the player's speed.
    EXPECT_NEAR(c->CurrentRawDrivingSpeed(), TrafficCar::kCruiseRawSpeed + 8.0f, 1e-4f)
        << "fresh speed with the share";

    // Already inactive: left alone.
    c->setCurrentRawDrivingSpeed(1.0f);
    // Position and speed are made easy to recognise, so a reset that did run on the inactive car
    // would show in one of them.
    c->transform().setPosition({9.0f, 9.0f, 9.0f});
    f.master->resetCar(&c->sceneObject());
    EXPECT_EQ(c->transform().position(), glm::vec3(9.0f));
    EXPECT_FLOAT_EQ(c->CurrentRawDrivingSpeed(), 1.0f);
}

TEST(TrafficMasterTest, TheSpawnPointDecidesTheDirection) {
    struct Case {
        GAME_TYPE type;
        int lane; // 0 and 1 are back spawn points, 2 and 3 forward ones
        bool oncoming;
    };
    // Back spawn points produce oncoming cars in a two-way race only: lane 0 is oncoming under
    // TWO_WAYS but drives with the player under ONE_WAY.
    const Case cases[] = {{GAME_TYPE::TWO_WAYS, 0, true},
                          {GAME_TYPE::TWO_WAYS, 1, true},
                          {GAME_TYPE::TWO_WAYS, 2, false},
                          {GAME_TYPE::ONE_WAY, 0, false},
                          {GAME_TYPE::ONE_WAY, 3, false}};
    for (const Case& k : cases) {
        SpawnFixture f(k.type, 0);
        f.setPlayerSpeed(40.0f);
        // A van (no random speed) that drove the other way before.
        TrafficCar* c = f.addCar({0.0f, 0.0f, 30.0f}, 1, !k.oncoming, 3.0f, "TrafficVan");
        // With a single entry in the list the reset has just one place to put the car. Lane IDs
        // are indices into this list, so even spawn point 3 gives lane 0 here.
        f.master->spawnPoints = {f.section.spawnPoints[static_cast<size_t>(k.lane)]};
        f.master->resetCar(&c->sceneObject());
        EXPECT_EQ(c->_isDrivingBack, k.oncoming) << k.lane;
        // The car was added facing the other way, so this also shows that the reset turns it
        // round: forward is +z with the player and -z when oncoming.
        EXPECT_NEAR(c->transform().forward().z, k.oncoming ? -1.0f : 1.0f, 1e-5f);
        const float cruise = TrafficCar::kCruiseRawSpeed;
        EXPECT_NEAR(c->CurrentRawDrivingSpeed(), k.oncoming ? cruise : cruise + 8.0f, 1e-4f)
            << "an oncoming car takes no share of the player's speed";
        EXPECT_EQ(c->currentLaneID, 0) << "the index in the master's list";
    }
}

TEST(TrafficMasterTest, DisableTriggersTakeTrafficCarsBack) {
    SpawnFixture f(GAME_TYPE::ONE_WAY, 0);
    f.setPlayerSpeed(20.0f);
    TrafficCar* c = f.addCar({5.0f, 0.0f, -20.0f}, 3, false, 0.0f);
    c->_initialRealDrivingSpeed = -1.0f; // stands: the road carries it back into the trigger
    // Something else that reaches the trigger is not taken for a traffic car.
    engine::SceneObject* crate = f.runtime.createObject("Crate");
    crate->transform().setPosition({-5.0f, 0.0f, -30.0f});
    // Without gravity the crate keeps its height for the whole second and does not fall away from
    // the trigger.
    crate->addComponent<engine::Rigidbody>()->setUseGravity(false);
    crate->addComponent<engine::BoxCollider>();
    f.seconds(1.0f);
    EXPECT_FALSE(c->sceneObject().activeSelf());
    // Standing at a spawn point shows that the car went through a reset and was not merely
    // switched off.
    EXPECT_GE(f.spawnPointIndexAt(c->transform().position()), 0);
    EXPECT_TRUE(crate->activeSelf());
}

TEST(TrafficMasterTest, EnableTriggerOnlyWarns) {
    TrafficSectionLayout layout;
    layout.withEnableTrigger = true;
    // The car starts at z = 0 and the road carries it backwards, so it meets the trigger at -10
    // within the half second that follows.
    layout.enableDistance = -10.0f;
    SpawnFixture f(GAME_TYPE::ONE_WAY, 0, layout);
    f.setPlayerSpeed(20.0f);
    TrafficCar* c = f.addCar({5.0f, 0.0f, 0.0f}, 3, false, 0.0f);
    c->_initialRealDrivingSpeed = -1.0f;
    engine::LogCapture log;
    f.seconds(0.5f);
    EXPECT_TRUE(log.contains("No listeners found for event 'onTouchEnable'"));
    // The warning is the whole effect: nothing answers the event, so the car stays out.
    EXPECT_TRUE(c->sceneObject().activeSelf());
}

TEST(TrafficMasterTest, OvertakeTriggerScoresOncePerLock) {
    TrafficFixture f;
    TrafficCar* c = f.addCar({5.0f, 0.0f, 60.0f}, 3);
    OvertakeTrigger* trigger = c->overtakeModule->getComponent<OvertakeTrigger>();
    const engine::BoxCollider* box = c->overtakeModule->getComponent<engine::BoxCollider>();
    const engine::BoxCollider* body = c->getComponent<engine::BoxCollider>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FLOAT_EQ(box->size().x, 0.8f * body->size().x) << "narrower than the car";
    EXPECT_FLOAT_EQ(box->size().z, 2.5f * body->size().z) << "and much longer";

    engine::SceneObject* other = f.runtime.createObject("Other");
    other->transform().setPosition({50.0f, 0.0f, 50.0f});
    // Contacts are handed to the trigger directly instead of driving cars past each other, which
    // makes the moment of each one exact.
    trigger->triggerEnter(*other->addComponent<engine::BoxCollider>());
    EXPECT_EQ(f.race->CloseOvertakes(), 0) << "only the player's car counts";

    // The first contact scores and starts the lock, and the second comes in the same instant and
    // is dropped.
    trigger->triggerEnter(*f.playerCollider);
    trigger->triggerEnter(*f.playerCollider);
    EXPECT_EQ(f.race->CloseOvertakes(), 1);
    // In each round 2.9 s fall inside the lock and 2.9 + 0.2 = 3.1 s lie past it. The count goes
    // from 1 to 2 in the first round, and that score starts the lock which the second round tests
    // on the way to 3.
    for (int lock = 0; lock < 2; ++lock) { // every lock lasts 3 s, not only the first
        f.seconds(2.9f);
        trigger->triggerEnter(*f.playerCollider);
        EXPECT_EQ(f.race->CloseOvertakes(), 1 + lock) << "locked";
        f.seconds(0.2f);
        trigger->triggerEnter(*f.playerCollider);
        EXPECT_EQ(f.race->CloseOvertakes(), 2 + lock) << "fires again after the lock";
    }
}

TEST(TrafficMasterTest, ChangeLaneSensorTracksWhatIsInRange) {
    TrafficFixture f;
    TrafficCar* c = f.addCar({5.0f, 0.0f, 60.0f}, 3);
    engine::Transform* sensorNode = c->transform().find(traffic_nodes::kChangeLaneSensor);
    ASSERT_NE(sensorNode, nullptr);
    engine::SceneObject* sensorObject = &sensorNode->sceneObject();
    auto* sensor = sensorObject->getComponent<ChangeLaneTrigger>();
    EXPECT_EQ(sensorObject->layer(), Constants::LAYER_CHANGE_LANE_NUM);
    EXPECT_TRUE(sensorObject->getComponent<engine::BoxCollider>()->isTrigger());
    // An enter marks the perimeter as taken and notes the name of the object, and the matching
    // exit clears both.
    sensor->triggerEnter(*f.playerCollider);
    EXPECT_FALSE(sensor->IsPerimeterClear());
    EXPECT_EQ(sensor->ObjectNameInRange(), "PlayerCar");
    sensor->triggerExit(*f.playerCollider);
    EXPECT_TRUE(sensor->IsPerimeterClear());
    EXPECT_EQ(sensor->ObjectNameInRange(), "");
    // Its fresh look every second finds its own car within 5 units.
    f.seconds(1.1f);
    // No contact was passed in by hand since the exit. The 1.1 s just cover one of the looks that
    // come every second, and that look marks the perimeter as taken.
    EXPECT_FALSE(sensor->IsPerimeterClear());
}

} // namespace
