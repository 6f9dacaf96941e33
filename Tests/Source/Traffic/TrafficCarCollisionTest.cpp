/*
 * Checks what a contact between a traffic car and the player's car does to hit points, speed,
 * combo, score and effects, and how a fatal crash leads on to the continue offer. All but one of
 * the tests call the contact handlers directly with a contact they supply, so the outcome hangs on
 * the state set just before. A fatal contact marks the player as dead and leaves the decision to
 * the accident preventer; when the race has none, it begins to end at once.
 */
#include "Content/Templates/RaceEffects/RaceEffectTemplates.h"
#include "Content/Templates/Traffic/TrafficTemplates.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Pool/Pools.h"
#include "Source/Game/Race/TrafficMaster.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/Utilities/TransformConstraint.h"
#include "Source/Vehicles/Knockback.h"
#include "Tests/Source/Traffic/TrafficFixture.h"

#include <gtest/gtest.h>

using namespace velkora;
using velkora::test::TrafficFixture;

namespace {

// Shown speed difference `d` between a player at `playerRaw + d / 2.2` and a car at `carRaw`.
float playerRawFor(float carRaw, float shownDifference) {
    // Shown speed is 2.2 times the raw one: for a shown difference of 25 over a car at 0 the
    // player needs 25 / 2.2, about 11.36.
    return carRaw + shownDifference / 2.2f;
}

// The state before one contact, then what must hold after it. hitpoints is what is left, not the
// damage, and dead also decides whether an explosion is expected and the car stays controllable.
struct ContactCase {
    const char* name;
    float carRaw;
    float shownDifference;
    // The player stands at z = 0: a car at +z is ahead of the player. 9 units keep the car's
    // overtake trigger off the player.
    float carZ;
    bool oncoming;
    bool invulnerable;
    bool nitro;
    float hitpointsBefore;
    // Expected:
    float hitpoints;
    bool dead;
    bool comboReset;
    float playerRaw; // < 0: unchanged
    int sparks;
    int overtakeScore;
};

TEST(TrafficCarCollisionTest, ContactRules) {
    // Below a difference of 10, running into a car cuts the player to 0.7 x the slower speed (0.7
    // x 10 = 7) and costs nothing. From 10 on, the costs match the excess: 25 - 10 = 15 when the
    // player runs into the car, and half of that, 7.5, when the car runs into the player. With 15
    // hit points left the former is fatal. An oncoming car kills without touching the hit points;
    // invulnerability prevents even that, and nitro turns both kinds of car into a bash worth 50.
    const ContactCase cases[] = {
        {"mild bump from behind slows the player", 10, 9.99f, 9, false, false, false, 100, 100, false, false,
         7.0f, 1, 0},
        {"mild bump with the player ahead", 10, 9.99f, -9, false, false, false, 100, 100, false, false, -1, 1,
         0},
        {"exactly 10 is a damaging hit costing nothing", 0, 10.0f, -9, false, false, false, 100, 100, false,
         true, -1, 1, 0},
        {"rear-end at 25 costs 15", 0, 25.0f, 9, false, false, false, 100, 85, false, true, 0.0f, 1, 0},
        {"hit from behind at 25 costs 7.5", 0, 25.0f, -9, false, false, false, 100, 92.5f, false, true, -1, 1,
         0},
        {"no hit points left wrecks the car", 0, 25.0f, 9, false, false, false, 15, 0, true, true, -1, 0, 0},
        {"oncoming kills at no speed difference", 5, 0.0f, 9, true, false, false, 100, 100, true, false, -1,
         0, 0},
        {"invulnerable: nothing", 0, 25.0f, 9, false, true, false, 100, 100, false, false, -1, 0, 0},
        {"invulnerable against oncoming: nothing", 5, 0.0f, 9, true, true, false, 100, 100, false, false, -1,
         0, 0},
        {"nitro bashes a same-direction car", 0, 25.0f, 9, false, false, true, 100, 100, false, false, -1, 1,
         50},
        {"nitro bashes an oncoming car", 5, 0.0f, 9, true, false, true, 100, 100, false, false, -1, 1, 50},
    };
    for (const ContactCase& k : cases) {
        TrafficFixture f;
        TrafficCar* c = f.addCar({0.0f, 0.0f, k.carZ}, 1, k.oncoming, k.carRaw);
        const float playerRaw = playerRawFor(k.carRaw, k.shownDifference);
        f.setPlayerSpeed(playerRaw);
        f.race->hitpoints = k.hitpointsBefore;
        f.race->invultimer = k.invulnerable ? 3.0f : 0.0f;
        f.race->nitroOn = k.nitro;
        OvertakesTracker& overtakes = *f.race->_overtakesTracker;
        // A combo is set running by hand so that a reset can be seen; with the counter at rest,
        // both outcomes would look the same.
        overtakes._comboStepNum = 3;
        overtakes._isCounterRunning = true;

        c->collisionEnter(f.playerContact());

        EXPECT_FLOAT_EQ(f.race->hitpoints, k.hitpoints) << k.name;
        EXPECT_EQ(f.race->isDead, k.dead) << k.name;
        EXPECT_EQ(overtakes._isCounterRunning, !k.comboReset) << k.name;
        EXPECT_NEAR(f.car->RawDrivingSpeed(), k.playerRaw < 0 ? playerRaw : k.playerRaw, 1e-4f) << k.name;
        EXPECT_EQ(f.effectsOut(race_effects::kSpark), k.sparks) << k.name;
        EXPECT_EQ(f.effectsOut(race_effects::kExplosion), k.dead ? 1 : 0) << k.name;
        EXPECT_EQ(overtakes.getOvertakesScore(), k.overtakeScore) << k.name;
        EXPECT_EQ(f.car->IsControllable(), !k.dead) << k.name;
    }
}

TEST(TrafficCarCollisionTest, OnlyThePlayersCarCounts) {
    TrafficFixture f;
    // This car is oncoming, the kind that kills the player even at no speed difference, so a
    // contact wrongly taken for the player's would show at once.
    TrafficCar* c = f.addCar({0.0f, 0.0f, 6.0f}, 1, true, 5.0f);
    TrafficCar* other = f.addCar({0.0f, 0.0f, 12.0f}, 1, false, 5.0f);
    engine::Collision withTraffic;
    withTraffic.collider = other->getComponent<engine::BoxCollider>();
    withTraffic.sceneObject = &other->sceneObject();
    engine::SceneObject* untagged = f.runtime.createObject("Wall");
    engine::Collision withWall;
    withWall.collider = untagged->addComponent<engine::BoxCollider>();
    withWall.sceneObject = untagged;
    for (const engine::Collision& contact : {withTraffic, withWall}) {
        c->collisionEnter(contact);
        c->collisionStay(contact);
    }
    EXPECT_FALSE(f.race->isDead) << "an oncoming car touching another car kills nobody";
    EXPECT_EQ(f.effectsOut(race_effects::kSpark), 0);
    EXPECT_FLOAT_EQ(c->repelTimer, 0.0f);
}

TEST(TrafficCarCollisionTest, TheEngineReportsARealContact) {
    TrafficFixture f;
    f.setPlayerSpeed(10.0f);
    // An oncoming car driving into the player's car (it brakes when it sees it, but the road
    // brings it on).
    f.addCar({0.0f, 0.0f, 8.0f}, 1, true, 0.0f);
    // The contact handler is not called here: the car starts 8 units ahead, and one second of
    // frames has to bring the contact about.
    f.seconds(1.0f);
    EXPECT_TRUE(f.race->isDead);
    EXPECT_FALSE(f.car->IsControllable());
}

TEST(TrafficCarCollisionTest, ASlowBumpFromBehindKeepsBrakingWhileTheCarsTouch) {
    TrafficFixture f;
    TrafficCar* c = f.addCar({0.0f, 0.0f, 9.0f}, 1, false, 6.0f);
    f.setPlayerSpeed(8.0f);
    // The shown difference is (8 - 6) x 2.2 = 4.4, below 10, so this is a mild bump and the speed
    // becomes 0.7 x 6 = 4.2. It also starts two timers: 0.15 s until the next slow-down, and 0.3 s
    // during which another may follow.
    c->collisionEnter(f.playerContact());
    EXPECT_FLOAT_EQ(f.car->RawDrivingSpeed(), 4.2f) << "0.7 x the slower of the two";
    EXPECT_FLOAT_EQ(c->repelTimer, 0.15f);
    EXPECT_FLOAT_EQ(c->unhurtTimer, 0.3f);
    // Contact stay, one physics step (0.02 s) each: the repel timer runs down first.
    ASSERT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);
    // Seven steps use up 0.14 s of the 0.15 s, so nothing happens yet. The eighth runs the timer
    // out, giving 4.2 x 0.7 = 2.94 and a new wait of 0.05 s, which three steps of 0.02 s outlast:
    // 2.94 x 0.7 = 2.058.
    for (int i = 0; i < 7; ++i) {
        c->collisionStay(f.playerContact());
    }
    EXPECT_FLOAT_EQ(f.car->RawDrivingSpeed(), 4.2f);
    c->collisionStay(f.playerContact());
    EXPECT_FLOAT_EQ(f.car->RawDrivingSpeed(), 2.94f);
    EXPECT_FLOAT_EQ(c->repelTimer, 0.05f);
    for (int i = 0; i < 3; ++i) {
        c->collisionStay(f.playerContact());
    }
    EXPECT_NEAR(f.car->RawDrivingSpeed(), 2.058f, 1e-5f) << "every 0.05 s while touching";

    // Nitro or invulnerability stop it; so does the end of the 0.3 s window.
    f.race->nitroOn = true;
    // Five steps are 0.1 s, twice the wait of 0.05 s, so a slow-down would have come if nitro did
    // not hold it back.
    for (int i = 0; i < 5; ++i) {
        c->collisionStay(f.playerContact());
    }
    EXPECT_NEAR(f.car->RawDrivingSpeed(), 2.058f, 1e-5f);
    f.race->nitroOn = false;
    f.race->invultimer = 1.0f;
    for (int i = 0; i < 5; ++i) {
        c->collisionStay(f.playerContact());
    }
    EXPECT_NEAR(f.car->RawDrivingSpeed(), 2.058f, 1e-5f);
    f.race->invultimer = 0.0f;
    f.frames(16); // 0.32 s without a slow-down
    const float speed = f.car->RawDrivingSpeed();
    for (int i = 0; i < 20; ++i) {
        c->collisionStay(f.playerContact());
    }
    EXPECT_FLOAT_EQ(f.car->RawDrivingSpeed(), speed);
}

// Adds the continue offer to the traffic scene. The window starts out inactive, and the preventer
// is handed to the race, because without one there a fatal crash ends the race with no offer.
class CrashFixture : public TrafficFixture {
public:
    CrashFixture() {
        engine::Runtime::BuildScope scope(runtime);
        engine::SceneObject* holder = runtime.createObject("AccidentPreventer");
        window = runtime.createObject("Window", &holder->transform());
        window->setActive(false);
        preventer = holder->addComponent<AccidentPreventer>();
        preventer->window = window;
        race->accidentpreventer = preventer;
    }

    // The argument is a length of time to add, not a point in time: calls with 1.3 and then 0.3
    // end at 1.6 s.
    void runUntil(float gameSeconds) { seconds(gameSeconds); }

    engine::SceneObject* window = nullptr;
    AccidentPreventer* preventer = nullptr;
};

TEST(TrafficCarCollisionTest, AFatalCrashOpensTheOfferAndAContinueRevivesThePlayer) {
    CrashFixture f;
    f.profile.userDiamonds = 5;
    f.setPlayerSpeed(12.0f);
    f.frames(1);
    f.car->transform().setPosition({1.0f, 0.0f, 0.0f});
    TrafficCar* killer = f.addCar({1.0f, 0.0f, 6.0f}, 1, true, 6.0f);
    f.frames(1); // drives at its new speed
    killer->collisionEnter(f.playerContact());
    EXPECT_TRUE(f.race->isDead);
    EXPECT_EQ(f.race->deathpos, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(f.car->IsControllable());
    EXPECT_FLOAT_EQ(f.car->pushBackSpeed(), killer->_movingPosValue)
        << "drifts back at the car's relative speed";
    EXPECT_FLOAT_EQ(killer->_movingPosValue, 12.0f + 3.0f);
    // The explosion follows the wreck.
    ASSERT_EQ(f.effectsOut(race_effects::kExplosion), 1);
    engine::SceneObject* explosion = nullptr;
    for (engine::Transform* t : engine::Pools::getPool("Effects").root().children()) {
        if (t->sceneObject().name() == race_effects::kExplosion) {
            explosion = &t->sceneObject();
        }
    }
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getComponent<TransformConstraint>()->target.get(), &f.car->sceneObject());

    // A second fatal contact while the decision is pending changes nothing.
    TrafficCar* second = f.addCar({-1.0f, 0.0f, 6.0f}, 1, true, 6.0f);
    second->collisionEnter(f.playerContact());
    EXPECT_EQ(f.effectsOut(race_effects::kExplosion), 1);

    // The offer opens 1.5 s of game time after the crash.
    f.runUntil(1.3f);
    EXPECT_FALSE(f.preventer->isOpen());
    // The first 1.3 s fall short of the delay and these 0.3 s carry the total to 1.6 s, past it.
    // Once open, the offer stops game time.
    f.runUntil(0.3f);
    ASSERT_TRUE(f.preventer->isOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    f.car->transform().setPosition({3.0f, 0.0f, -4.0f}); // wherever the wreck slid to
    // Together with the position above, hit points and nitro cooldown are first moved away from
    // the values they should return to, so the checks below prove that paying resets each of them.
    // The price is one diamond, 5 to 4.
    f.race->hitpoints = 12.0f;
    f.race->nitroCdTimer = 15.0f;
    f.preventer->PayDiamonds();
    EXPECT_FALSE(f.race->isDead);
    EXPECT_TRUE(f.car->IsControllable());
    EXPECT_FLOAT_EQ(f.car->pushBackSpeed(), 0.0f);
    EXPECT_EQ(f.car->transform().position(), glm::vec3(1.0f, 0.0f, 0.0f)) << "back where it crashed";
    EXPECT_FLOAT_EQ(f.race->invultimer, 3.5f);
    EXPECT_FLOAT_EQ(f.race->hitpoints, f.race->maxhitpoints);
    EXPECT_FLOAT_EQ(f.race->nitroCdTimer, 0.0f);
    EXPECT_EQ(f.profile.userDiamonds, 4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // Invulnerable for 3.5 s: contacts do nothing.
    f.seconds(3.4f);
    killer->collisionEnter(f.playerContact());
    EXPECT_FALSE(f.race->isDead);
    // At 3.4 s there was 0.1 s of protection left; these 0.2 s end it, and the same contact kills
    // again.
    f.seconds(0.2f);
    killer->collisionEnter(f.playerContact());
    EXPECT_TRUE(f.race->isDead) << "vulnerable again";
}

TEST(TrafficCarCollisionTest, ADeclinedContinueEndsTheRace) {
    CrashFixture f;
    TrafficCar* killer = f.addCar({0.0f, 0.0f, 6.0f}, 1, true, 6.0f);
    killer->collisionEnter(f.playerContact());
    f.runUntil(1.6f);
    ASSERT_TRUE(f.preventer->isOpen());
    engine::LogCapture log;
    // Declining ends the race in two stages: gameEndingSoon is set within this call, and the race
    // is off by the end of the 4.1 s run below.
    f.preventer->WatchNo();
    EXPECT_TRUE(log.contains("Accident false game over"));
    EXPECT_TRUE(f.race->gameEndingSoon) << "onAccident reached the race master";
    EXPECT_TRUE(f.race->isDead);
    f.seconds(4.1f);
    EXPECT_FALSE(f.race->IsGameOn());
}

TEST(TrafficCarCollisionTest, WithoutAnOfferTheCrashIsFinalAtOnce) {
    // This fixture gives the race no accident preventer. No frame is run after the contact either,
    // so the end of the race has to be started inside collisionEnter.
    TrafficFixture f;
    TrafficCar* killer = f.addCar({0.0f, 0.0f, 6.0f}, 1, true, 6.0f);
    engine::LogCapture log;
    killer->collisionEnter(f.playerContact());
    EXPECT_TRUE(log.contains("Accident preventer is null"));
    EXPECT_TRUE(f.race->gameEndingSoon);
}

TEST(TrafficCarCollisionTest, NitroBashScoresKnocksTheCarAwayAndRecyclesIt) {
    TrafficFixture f;
    f.gameData.trafficPoolSize = 0;
    TrafficSectionLayout layout;
    layout.disableAhead = 2000.0f; // the car flies far
    const TrafficSection section = buildTrafficSection(f.runtime, nullptr, layout);
    f.setPlayerSpeed(0.0f);
    TrafficCar* c = f.addCar({0.0f, 0.0f, 9.0f}, 1, false, 0.0f);
    f.race->nitroOn = true;
    ASSERT_EQ(f.race->OvertakesScore(), 0);
    c->collisionEnter(f.playerContact());
    EXPECT_EQ(f.race->OvertakesScore(), 50);
    const Knockback* knockback = c->getComponent<Knockback>();
    // The car is straight ahead of the player at z = 9, so away from the player is (0, 0, 1),
    // which gives 50 + 30 = 80 in z and 8 in y. Of the spin just the length is compared, so its
    // direction is left open.
    EXPECT_EQ(knockback->velocity, glm::vec3(0.0f, 8.0f, 80.0f))
        << "(0, 8, 0) + 50 x away from the player + (0, 0, 30)";
    EXPECT_NEAR(glm::length(knockback->rotVelocity), 1.0f, 1e-5f);
    f.seconds(1.0f);
    c->collisionEnter(f.playerContact()); // touched again: scores again at once
    EXPECT_EQ(f.race->OvertakesScore(), 50 + 100) << "the second bash continues the combo";
    EXPECT_FLOAT_EQ(f.race->hitpoints, f.race->maxhitpoints);
    // After 1.9 s the car is still there and after 2.1 s it is gone, so the second bash in between
    // does not start the 2 s afresh.
    f.seconds(0.9f);
    EXPECT_TRUE(c->sceneObject().activeSelf());
    f.seconds(0.2f);
    EXPECT_FALSE(c->sceneObject().activeSelf()) << "taken back 2 s after the first bash";
    bool atASpawnPoint = false;
    // Which lane the car returns to is left open, but its position and both lane numbers have to
    // agree.
    for (int lane = 0; lane < 4; ++lane) {
        if (glm::distance(c->transform().position(), section.spawnPoints[lane]->position()) < 1e-4f) {
            atASpawnPoint = true;
            EXPECT_EQ(c->currentLaneID, lane);
            EXPECT_EQ(c->desiredLaneID, lane);
        }
    }
    EXPECT_TRUE(atASpawnPoint);
    EXPECT_EQ(knockback->velocity, glm::vec3(0.0f)) << "placed again with a fresh start";
    f.seconds(2.0f);
    EXPECT_EQ(f.race->OvertakesScore(), 150) << "the second sequence ended with the car";
}

} // namespace
