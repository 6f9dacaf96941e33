/*
 * Checks the traffic and race effect templates on three levels. First the registered prototypes
 * are inspected for the components, layers and child nodes they must carry. Then the collision
 * matrix is compared with a table of layer pairs. Last, a full traffic section runs for a
 * simulated minute while the test follows its car pool from frame to frame. Templates are
 * registered, or the section built, before anything is looked up, and the long run also needs its
 * containers and player car wired in first.
 */
#include "Content/Templates/Traffic/TrafficTemplates.h"
#include "Content/Templates/RaceEffects/RaceEffectTemplates.h"
#include "Engine/Effects/ParticleEmitter.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody.h"
#include "Source/DataControl/Constants.h"
#include "Source/Game/Components/ChangeLaneTrigger.h"
#include "Source/Game/Components/OvertakeTrigger.h"
#include "Source/Game/Race/TrafficMaster.h"
#include "Source/Utilities/ContainerMaster.h"
#include "Source/Utilities/TimedLife.h"
#include "Source/Utilities/TransformConstraint.h"
#include "Source/Vehicles/WheelObject.h"
#include "Tests/Source/Traffic/TrafficFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace velkora;

namespace {

TEST(TrafficTemplatesTest, EveryTrafficCarCarriesWhatTheTrafficLogicNeeds) {
    engine::Runtime runtime;
    registerTrafficTemplates(runtime);
    for (std::string_view name : kTrafficCarTemplates) {
        SCOPED_TRACE(std::string(name));
        // The prototype itself is inspected, with no instance made, so what holds here is what the
        // template was registered with.
        engine::SceneObject* car = runtime.prototype(std::string(name));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->tag(), Constants::TAG_TRAFFIC_CAR);
        EXPECT_EQ(car->layer(), Constants::LAYER_TRAFFIC_NUM);
        const auto* body = car->getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->useGravity());
        // With gravity off and all constraints frozen, physics neither drops the car nor pushes it
        // around.
        EXPECT_EQ(body->constraints(), engine::Constraints::FreezeAll);
        const auto* box = car->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The body is a solid collider, while the overtake module further down has to be a
        // trigger.
        EXPECT_FALSE(box->isTrigger());
        // The top of the box is its centre height plus half its height: a centre at 0.75 and a
        // height of 1.5 put it at 1.5. A top below 1 would let the rays pass over the car.
        EXPECT_GE(box->center().y + 0.5f * box->size().y, 1.0f)
            << "the sensing rays run 1 unit above the ground";
        // Cars drive along z, so a box wider than it is long would mean a model turned sideways.
        EXPECT_GT(box->size().z, box->size().x);
        const auto* traffic = car->getComponent<TrafficCar>();
        ASSERT_NE(traffic, nullptr);
        EXPECT_EQ(traffic->wheels.size(), 4u);
        for (const WheelObject* wheel : traffic->wheels) {
            // A wheel outside the car's own hierarchy would not move along with the car.
            EXPECT_TRUE(wheel->sceneObject().transform().isChildOf(car->transform()));
        }
        EXPECT_NE(car->transform().find(traffic_nodes::kBody), nullptr);
        ASSERT_TRUE(traffic->carBrakeLights);
        EXPECT_EQ(traffic->carBrakeLights->transform().childCount(), 2);
        EXPECT_TRUE(traffic->carLeftTurnLight && traffic->carRightTurnLight);
        // These are assertions and not expectations because the lines after them dereference the
        // module.
        ASSERT_TRUE(traffic->overtakeModule);
        EXPECT_NE(traffic->overtakeModule->getComponent<OvertakeTrigger>(), nullptr);
        EXPECT_TRUE(traffic->overtakeModule->getComponent<engine::BoxCollider>()->isTrigger());
        EXPECT_EQ(traffic->overtakeModule->layer(), Constants::LAYER_OVERTAKE_NUM);
        const engine::Transform* sensor = car->transform().find(traffic_nodes::kChangeLaneSensor);
        ASSERT_NE(sensor, nullptr);
        EXPECT_NE(sensor->sceneObject().getComponent<ChangeLaneTrigger>(), nullptr);
        EXPECT_EQ(sensor->sceneObject().layer(), Constants::LAYER_CHANGE_LANE_NUM);
    }
}

TEST(TrafficTemplatesTest, EffectsEndTheWayTheirUseNeeds) {
    engine::Runtime runtime;
    registerRaceEffectTemplates(runtime);
    struct Case {
        const char* name;
        bool timedLife, follows, emitters;
    };
    using namespace race_effects;
    // The columns are independent. An effect may end by itself and follow a target, as the
    // explosion does, do one of the two, or do neither, as the flares do.
    const Case cases[] = {
        {kInvulnerability, true, false, true}, {kSpark, true, false, true},
        {kExplosion, true, true, true},        {kSmoke, false, true, true},
        {kThruster, false, true, true},        {kNitroStreak, false, false, true},
        {kBrakeFlare, false, false, false},    {kSignalFlare, false, false, false},
    };
    for (const Case& k : cases) {
        engine::SceneObject* fx = runtime.prototype(k.name);
        ASSERT_NE(fx, nullptr) << k.name;
        // Comparing presence with the table works both ways: a missing component fails, and so
        // does one that the effect should not have.
        EXPECT_EQ(fx->getComponent<TimedLife>() != nullptr, k.timedLife) << k.name;
        EXPECT_EQ(fx->getComponent<TransformConstraint>() != nullptr, k.follows) << k.name;
        std::vector<engine::ParticleEmitter*> emitters;
        fx->getComponentsInChildren(emitters, true);
        EXPECT_EQ(!emitters.empty(), k.emitters) << k.name;
        // A lifespan is checked where the component exists; zero or less would leave the effect no
        // time to be seen.
        if (const auto* life = fx->getComponent<TimedLife>()) {
            EXPECT_GT(life->lifespan, 0.0f) << k.name;
        }
    }
}

// Dense traffic makes no pairs nothing listens to: each volume meets only what its rules look for.
TEST(TrafficTemplatesTest, TheRaceLayerMatrixLetsEachVolumeMeetWhatItsRulesLookFor) {
    test::TrafficFixture f;
    // The matrix is read after the section has been built on the fixture's runtime.
    buildTrafficSection(f.runtime, nullptr);
    const engine::LayerMatrix& layers = engine::Physics::system().layerMatrix();
    constexpr int kPlayer = Constants::LAYER_PLAYER_NUM, kTraffic = Constants::LAYER_TRAFFIC_NUM,
                  kOvertake = Constants::LAYER_OVERTAKE_NUM, kSensor = Constants::LAYER_CHANGE_LANE_NUM,
                  kOpposite = Constants::LAYER_OPP_DIR_NUM, kTile = Constants::LAYER_TILE_TRIGGER_NUM,
                  kDefault = Constants::LAYER_DEFAULT_NUM;
    struct Case {
        int a, b;
        bool meet;
        const char* why;
    };
    const Case cases[] = {
        {kTraffic, kPlayer, true, "hits, crashes and nitro bashes"},
        {kTraffic, kDefault, true, "disable and enable triggers take cars back"},
        {kTraffic, kTraffic, false, "contacts between traffic cars have no effect"},
        {kOvertake, kPlayer, true, "the player passing a car scores"},
        {kOvertake, kTraffic, false, "only the player overtakes"},
        {kOvertake, kOvertake, false, "only the player overtakes"},
        {kOvertake, kDefault, false, "disable triggers look for car bodies"},
        {kSensor, kTraffic, true, "the change-lane sensor senses the cars around"},
        {kSensor, kPlayer, true, "and the player's car"},
        {kSensor, kSensor, false, "not each other"},
        {kSensor, kOvertake, false, "nor the overtake triggers"},
        {kOpposite, kPlayer, true, "the player in the opposite lane scores"},
        {kOpposite, kTraffic, false, "traffic does not"},
        {kOpposite, kOvertake, false, "nor its triggers"},
        {kOpposite, kSensor, false, "nor its sensors"},
        {kTile, kPlayer, true, "tiles may be recycled by the player's collision"},
        {kTile, kTraffic, false, "not by traffic"},
        {kPlayer, kDefault, true, "layers without rules meet everything"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layers.collides(c.a, c.b), c.meet) << c.a << " and " << c.b << ": " << c.why;
        // The pair is asked in both orders, so a rule entered for one order only would fail here.
        EXPECT_EQ(layers.collides(c.b, c.a), c.meet) << c.b << " and " << c.a << ": " << c.why;
    }
}

TEST(TrafficTemplatesTest, TrafficFlowsThroughARace) {
    test::TrafficFixture f;
    // The pool size has to agree with the length of wasActive and with the size asserted in the
    // loop, since one index runs over both.
    f.gameData.trafficPoolSize = 50;
    f.gameData.spawnDelayTimer = 1.5f;
    // Takes the first six templates, so the list must hold at least that many.
    f.trafficResources.trafficCars.assign(kTrafficCarTemplates.begin(), kTrafficCarTemplates.begin() + 6);
    engine::Transform* carsNode = nullptr;
    {
        engine::Runtime::BuildScope scope(f.runtime);
        engine::SceneObject* holder = f.runtime.createObject("Containers");
        auto* containers = holder->addComponent<ContainerMaster>();
        // Loops over the addresses of the four container members, so each gets its own new child
        // node under the holder.
        for (engine::Transform** slot : {&containers->triggersContainer, &containers->spawnPointsContainer,
                                         &containers->trafficContainer, &containers->tilesContainer}) {
            *slot = &f.runtime.createObject("Container", &holder->transform())->transform();
        }
        // Kept for the count after the run, which expects the whole pool under this one node.
        carsNode = containers->trafficContainer;
    }
    const TrafficSection section = buildTrafficSection(f.runtime, nullptr);
    // Set by hand before the first frame, as the section was built without a race around it to
    // supply the car.
    section.master->playerCarReference = f.car;
    f.car->transform().setPosition({9.0f, 0.0f, 0.0f}); // beside the road: this race is about the traffic
    f.setPlayerSpeed(30.0f);
    f.car->carDashboard.actualRealSpeed = 66;

    int spawned = 0, takenBack = 0, mostActive = 0;
    // Starts all false, so a car already active in the first frame counts as spawned.
    std::vector<bool> wasActive(50, false);
    // 3000 frames for 60 s make 0.02 s a frame.
    for (int frame = 0; frame < 3000; ++frame) { // 60 s
        f.frames(1);
        const auto& pool = section.master->trafficCarsPool;
        ASSERT_EQ(pool.size(), 50u);
        int active = 0;
        for (size_t i = 0; i < pool.size(); ++i) {
            const bool now = pool[i]->activeSelf();
            // The flags add up as 0 or 1, and only a change counts: a car seen as off, on, on, off
            // adds one to spawned and one to takenBack. The pool is looked at once a frame, so
            // wasActive must be updated after both comparisons.
            spawned += now && !wasActive[i];
            takenBack += !now && wasActive[i];
            wasActive[i] = now;
            active += now;
            if (now) {
                const float z = pool[i]->transform().position().z;
                // Together the two limits bound where an active car may be along the road; a car
                // that was never returned to the pool would sooner or later drift out of them.
                ASSERT_GT(z, -40.0f) << "a car the player left behind is taken back";
                ASSERT_LT(z, 160.0f) << "a car that drove away ahead is taken back";
            }
        }
        mostActive = std::max(mostActive, active);
    }
    EXPECT_EQ(carsNode->childCount(), 50) << "every car lives under the traffic container";
    // 60 s at 1.5 s a car give 40. The lower limit leaves room for spawns that do not happen, the
    // upper one for a single extra car.
    EXPECT_GE(spawned, 30) << "about one car every 1.5 s";
    EXPECT_LE(spawned, 41);
    // Cars still active at the end number spawned - takenBack, which is at most the peak. With 40
    // spawned and a peak of 12, at least 28 went back.
    EXPECT_GE(takenBack, spawned - mostActive);
    // At least one pooled car stays idle in every frame, so the pool is never drained.
    EXPECT_LT(mostActive, 50);
    EXPECT_FALSE(f.race->isDead);
}

} // namespace
