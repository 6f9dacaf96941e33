/*
 * Checks when particles are born, how they move and change, and when they die, by stepping an
 * emitter by hand and counting or inspecting what is alive. make() builds an emitter with
 * long-lived, motionless particles, a test adjusts its settings, and run() advances it in equal
 * steps. Expected counts follow from rate times time, so the step lengths are part of each case.
 * The last test goes through Runtime::frame instead, to cover time scale and enabling.
 */
#include "Engine/Effects/ParticleEmitter.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

#include <gtest/gtest.h>

#include <optional>

using engine::LogCapture;
using engine::ParticleEmitter;
using engine::Runtime;

namespace {

// An emitter whose particles live long enough to be counted, unless a test says otherwise.
class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitter& make(float rate) {
        ParticleEmitter* e = nullptr;
        {
            // The inner block closes the build scope before the emitter is returned, with its
            // settings already written.
            Runtime::BuildScope scope(*owner);
            e = owner->createObject("emitter")->addComponent<ParticleEmitter>();
            e->settings.rateOverTime = rate;
            // Equal ends of a range leave nothing to chance. 100 s outlasts every run here that
            // keeps this default, so a count of live particles equals the number spawned.
            e->settings.startLifetime = {100.0f, 100.0f};
            e->settings.startSpeed = {0.0f, 0.0f};
        }
        return *e;
    }
    void run(ParticleEmitter& e, float seconds, float dt) {
        // Adding 0.5 rounds to the nearest step count; plain truncation would lose a step whenever
        // the division lands just under a whole number.
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) {
            e.simulate(dt);
        }
    }
    std::optional<Runtime> owner{std::in_place};
};

struct RateCase {
    float rate;
    float seconds;
    float dt;
    int expected;
};

class ParticleEmitterRate : public ParticleEmitterTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ParticleEmitterRate, SpawnsAtTheRateOverTime) {
    const RateCase& c = GetParam();
    ParticleEmitter& e = make(c.rate);
    run(e, c.seconds, c.dt);
    EXPECT_EQ(e.particleCount(), c.expected);
}

// Each count is rate times seconds cut to a whole number: 0.5 a second for 3.9 s is 1.95, so 1. At
// 10 a second a step of 1/60 s earns only a sixth of a particle, so the fraction must carry over
// from step to step or nothing would ever spawn.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmitterRate,
                         ::testing::Values(RateCase{10, 1, 1.0f / 60, 10}, RateCase{10, 0.5f, 1.0f / 60, 5},
                                           RateCase{7, 3, 1.0f / 30, 21}, RateCase{0.5f, 3.9f, 0.1f, 1},
                                           RateCase{30, 1, 0.1f, 30}, RateCase{0, 5, 0.1f, 0},
                                           // One long step spawns everything due in it.
                                           RateCase{25, 2, 2.0f, 50}));

TEST_F(ParticleEmitterTest, ParticlesBornWithinAStepAreSpreadOverIt) {
    ParticleEmitter& e = make(10);
    e.settings.startSpeed = {1.0f, 1.0f}; // along the emitter's +z
    e.simulate(1.0f);
    ASSERT_EQ(e.particleCount(), 10);
    // Start values beyond any real position, so the first particle replaces both.
    float minZ = 1e9f, maxZ = -1e9f;
    for (const auto& p : e.particles()) {
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    // Born at 0.1, 0.2, ... 1.0 s into the step: already 0.9 ... 0 s old.
    EXPECT_NEAR(minZ, 0.0f, 1e-4f);
    EXPECT_NEAR(maxZ, 0.9f, 1e-4f);
}

TEST_F(ParticleEmitterTest, MaxParticlesCapsTheCountWithoutReallocating) {
    ParticleEmitter& e = make(1000);
    e.setMaxParticles(50);
    e.simulate(0.02f);
    // One step at 1000 a second has made 20 particles. The pointer is taken now, so growing from
    // 20 to the cap of 50 must happen in the same buffer.
    const auto* storage = e.particles().data();
    run(e, 1, 0.02f);
    EXPECT_EQ(e.particleCount(), 50);
    EXPECT_EQ(e.particles().data(), storage);
    // A direct emit() obeys the cap as well: with 50 alive, none of the 10 is added.
    e.emit(10);
    EXPECT_EQ(e.particleCount(), 50);
}

TEST_F(ParticleEmitterTest, LoweringTheMaximumDropsParticlesAndBadValuesAreClamped) {
    ParticleEmitter& e = make(0);
    e.emit(20);
    e.setMaxParticles(5);
    EXPECT_EQ(e.particleCount(), 5);
    LogCapture log;
    // The bad value is logged and becomes 0, which also drops the five particles still alive.
    e.setMaxParticles(-1);
    EXPECT_EQ(e.maxParticles(), 0);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_TRUE(log.contains("setMaxParticles: -1 is outside"));
}

TEST_F(ParticleEmitterTest, StopEndsEmissionAndLetsLiveParticlesDie) {
    ParticleEmitter& e = make(10);
    e.settings.startLifetime = {1.0f, 1.0f};
    run(e, 0.5f, 0.05f);
    const int live = e.particleCount();
    EXPECT_EQ(live, 5);
    // Five particles were born between 0.1 and 0.5 s. With a life of 1 s the oldest lasts until
    // about 1.1 s, so the step to 0.55 s loses none, and the run to 1.55 s outlives them all.
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isAlive());
    e.simulate(0.05f);
    EXPECT_EQ(e.particleCount(), live) << "no new particles, none old enough to die yet";
    run(e, 1.0f, 0.05f);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isAlive());

    e.play();
    run(e, 0.3f, 0.05f);
    EXPECT_EQ(e.particleCount(), 3);
    // Passing true removes the live particles at once, where the plain stop() above let them age
    // out.
    e.stop(true);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, EmissionSwitchKeepsThePlaybackAndTheParticles) {
    ParticleEmitter& e = make(10);
    run(e, 0.5f, 0.05f);
    e.setEmissionEnabled(false);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_FALSE(e.isEmitting());
    run(e, 1.0f, 0.05f);
    EXPECT_EQ(e.particleCount(), 5);
    // The second spent switched off is not made up for: the next half second adds 5, giving 10 and
    // not 20.
    e.setEmissionEnabled(true);
    EXPECT_TRUE(e.isEmitting());
    run(e, 0.5f, 0.05f);
    EXPECT_EQ(e.particleCount(), 10);
}

TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleEmitter& e = make(0);
    e.settings.startLifetime = {0.5f, 0.5f};
    e.emit(3);
    // The checks fall at 0.45 and 0.55 s, on either side of the 0.5 s lifetime, so rounding in the
    // summed steps can't decide the result.
    run(e, 0.45f, 0.05f);
    EXPECT_EQ(e.particleCount(), 3);
    run(e, 0.1f, 0.05f);
    EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, ACycleThatDoesNotLoopEmitsForItsDurationOnly) {
    ParticleEmitter& e = make(10);
    e.settings.looping = false;
    e.settings.duration = 1.0f;
    e.settings.startLifetime = {0.5f, 0.5f};
    run(e, 0.9f, 0.1f);
    EXPECT_TRUE(e.isEmitting());
    // The last step overruns the end: only its first half emits.
    e.simulate(0.2f);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying()) << "its particles still live";
    // The last particles are born by 1.0 s and live 0.5 s, so they are gone well before this run
    // ends at 2.1 s. Only then does a cycle that doesn't loop stop playing.
    run(e, 1.0f, 0.1f);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleEmitterTest, BurstsFireOncePerCycle) {
    ParticleEmitter& e = make(0);
    e.settings.duration = 1.0f;
    // Each burst is a time within the cycle and a count. The checks at 0.4 and 0.6 s stand clear
    // of the burst at 0.5 s, so rounding can't move it across a check.
    e.settings.bursts = {{0.0f, 5}, {0.5f, 3}};
    e.simulate(0.1f);
    EXPECT_EQ(e.particleCount(), 5);
    run(e, 0.3f, 0.1f);
    EXPECT_EQ(e.particleCount(), 5);
    run(e, 0.2f, 0.1f);
    EXPECT_EQ(e.particleCount(), 8);
    run(e, 0.5f, 0.1f); // reaches 1.1 s: the second cycle's first burst
    EXPECT_EQ(e.particleCount(), 13);
    // One step over two whole cycles fires each burst twice.
    e.simulate(2.0f);
    // The step runs from 1.1 to 3.1 s and crosses bursts at 1.5, 2.0, 2.5 and 3.0 s: 3 + 5 + 3 + 5
    // = 16.
    EXPECT_EQ(e.particleCount(), 13 + 16);
}

TEST_F(ParticleEmitterTest, RateOverDistanceSpawnsAlongThePath) {
    ParticleEmitter& e = make(0);
    e.settings.rateOverDistance = 2.0f;
    // Each step moves 0.5 units, and 2 particles per unit makes one per step. The count starts at
    // 1 so that the first step already covers ground from the origin; ten steps give ten
    // particles.
    for (int i = 1; i <= 10; ++i) {
        e.transform().setPosition({0.5f * static_cast<float>(i), 0, 0});
        e.simulate(0.02f);
    }
    ASSERT_EQ(e.particleCount(), 10);
    for (const auto& p : e.particles()) {
        EXPECT_GT(p.position.x, 0.0f);
        EXPECT_LE(p.position.x, 5.0f);
    }
    // Standing still spawns nothing more.
    run(e, 1, 0.02f);
    EXPECT_EQ(e.particleCount(), 10);
}

TEST_F(ParticleEmitterTest, ParticlesMoveAlongTheEmitterDirectionWithGravity) {
    ParticleEmitter& e = make(0);
    e.transform().setPosition({0, 1, 0});
    e.transform().setEulerAngles({0, 90, 0}); // local +z now points along world +x
    e.settings.startSpeed = {2.0f, 2.0f};
    e.emit(1);
    run(e, 1, 0.01f);
    ASSERT_EQ(e.particleCount(), 1);
    EXPECT_NEAR(e.particles()[0].position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(e.particles()[0].position.z, 0.0f, 1e-3f);

    // Empties the emitter so that index 0 below is the new particle and not the one fired along x.
    e.clear();
    e.settings.startSpeed = {0.0f, 0.0f};
    e.settings.gravity = {0, -10, 0};
    e.emit(1);
    run(e, 1, 0.01f);
    // Falling for 1 s from height 1 covers 10 / 2 = 5 units. The tolerance of 0.1 leaves room for
    // the error of integrating in steps, about 0.05 at 0.01 s.
    EXPECT_NEAR(e.particles()[0].position.y, 1.0f - 5.0f, 0.1f);
}

TEST_F(ParticleEmitterTest, ConeAndSphereKeepParticlesInsideTheirBounds) {
    ParticleEmitter& e = make(0);
    e.settings.startSpeed = {1.0f, 1.0f};
    e.settings.coneAngle = 30.0f;
    e.settings.shapeRadius = 0.5f;
    e.emit(200);
    e.simulate(1.0f);
    bool spread = false;
    for (const auto& p : e.particles()) {
        // Within 0.5 of a point on the cone of 30 degrees at distance 1.
        const glm::vec3 offCentre = p.position;
        EXPECT_LE(glm::length(offCentre), 1.5f + 1e-4f);
        EXPECT_GE(offCentre.z, std::cos(glm::radians(30.0f)) - 0.5f - 1e-4f);
        // Particles all flying straight along the axis would also pass both bounds, so at least
        // one must stray sideways.
        spread = spread || std::abs(p.position.x) > 0.1f;
    }
    EXPECT_TRUE(spread);
}

TEST_F(ParticleEmitterTest, SizeAndColourChangeOverTheLifetime) {
    ParticleEmitter& e = make(0);
    e.settings.startLifetime = {2.0f, 2.0f};
    e.settings.startSize = {4.0f, 4.0f};
    e.settings.endSizeScale = 0.5f;
    e.settings.startColourA = e.settings.startColourB = {0.5f, 0.5f, 0.5f, 1.0f};
    e.settings.endColourScale = {1, 1, 1, 0};
    e.emit(1);
    EXPECT_FLOAT_EQ(e.particles()[0].size, 4.0f);
    e.simulate(1.0f);
    // Halfway through a 2 s life the scale is halfway from 1 to 0.5, so 4 * 0.75 = 3. Alpha halves
    // in the same way, while red has an end scale of 1 and stays put.
    EXPECT_FLOAT_EQ(e.particles()[0].size, 3.0f);
    EXPECT_FLOAT_EQ(e.particles()[0].colour.a, 0.5f);
    EXPECT_FLOAT_EQ(e.particles()[0].colour.r, 0.5f);
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameParticles) {
    ParticleEmitter& a = make(0);
    ParticleEmitter& b = make(0);
    for (ParticleEmitter* e : {&a, &b}) {
        // Seeding comes before emit() because the random sizes are drawn as the particles are
        // born.
        e->setRandomSeed(42);
        e->settings.startSize = {0.1f, 3.0f};
        e->emit(5);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
    }
    // Guards against a pass by constant sizes, which would match between the two emitters whatever
    // the seed.
    EXPECT_NE(a.particles()[0].size, a.particles()[1].size);
}

TEST_F(ParticleEmitterTest, UpdateRunsOnScaledTimeAndDisablingClears) {
    ParticleEmitter& e = make(10);
    for (int i = 0; i < 3; ++i) {
        owner->frame(0.1f);
    }
    EXPECT_EQ(e.particleCount(), 3);
    engine::Time::setTimeScale(0.0f);
    owner->frame(0.1f);
    EXPECT_EQ(e.particleCount(), 3) << "frozen while the game is";
    engine::Time::setTimeScale(0.5f);
    // 0.2 s at half speed is 0.1 s of game time, enough for one particle at 10 a second.
    owner->frame(0.2f);
    EXPECT_EQ(e.particleCount(), 4);
    engine::Time::setTimeScale(1.0f);

    e.sceneObject().setActive(false);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isPlaying());
    e.sceneObject().setActive(true);
    EXPECT_TRUE(e.isPlaying()) << "plays again on enable";
    // The setting is read again on each enable, so changing it now keeps the emitter idle after
    // the toggle.
    e.settings.playOnAwake = false;
    e.setEnabled(false);
    e.setEnabled(true);
    EXPECT_FALSE(e.isPlaying());
}

} // namespace
