/*
 * Lets objects with a TimedLife run out of time and checks how they end. Without a pool the object
 * is destroyed after a lifespan drawn around its mean; with one it is deactivated, put back under
 * the pool's root and handed out again by the next spawn. Both tests count fixed 0.02 s frames, so
 * the limits in seconds become frame counts.
 */
#include "Source/Utilities/TimedLife.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Pool/Pools.h"

#include <gtest/gtest.h>

#include <set>

using namespace velkora;

namespace {

TEST(TimedLifeTest, WithoutAPoolTheObjectIsDestroyedAfterItsDrawnLifespan) {
    engine::Runtime runtime;
    // A fixed seed makes the twenty drawn lifespans the same on each run.
    engine::Random::seed(7);
    std::set<int> deathFrames;
    for (int n = 0; n < 20; ++n) {
        engine::SceneObject* o = nullptr;
        {
            engine::Runtime::BuildScope scope(runtime);
            o = runtime.createObject("Fx");
            auto* life = o->addComponent<TimedLife>();
            life->lifespan = 2.0f;
            life->lifespanvariation = 0.5f;
        }
        engine::WeakRef<engine::SceneObject> alive(o);
        int frame = 0;
        // The cap of 200 frames (4 s) ends the loop even if the object does not die.
        while (alive && frame < 200) {
            runtime.frame(0.02f);
            ++frame;
        }
        // Between 1.5 s and 2.5 s (the first frame after creation only starts it).
        EXPECT_GE(frame, 75);
        // 1.5 s / 0.02 s gives 75 frames; 2.5 s / 0.02 s gives 125, plus one for the starting
        // frame.
        EXPECT_LE(frame, 126);
        deathFrames.insert(frame);
    }
    // The set drops duplicates, so a constant lifespan would leave a single entry.
    EXPECT_GT(deathFrames.size(), 5u) << "the lifespan is drawn anew";
}

TEST(TimedLifeTest, APooledObjectGoesBackToItsPoolAndLivesAgain) {
    engine::Runtime runtime;
    // The template must be registered before the pool is asked to spawn it by name.
    runtime.registerTemplate("Spark", [](engine::Runtime& r) {
        engine::SceneObject* o = r.createObject("Spark");
        o->addComponent<TimedLife>()->lifespan = 0.5f;
        return o;
    });
    engine::Pool& pool = engine::Pools::getPool("Effects");
    engine::SceneObject* first = pool.spawn("Spark", {1.0f, 2.0f, 3.0f});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getComponent<TimedLife>()->sourcepool.refersTo(&pool));
    // 20 frames are 0.4 s, inside the 0.5 s lifespan; the next 10 reach 0.6 s and end it.
    for (int i = 0; i < 20; ++i) {
        runtime.frame(0.02f);
    }
    EXPECT_TRUE(pool.isSpawned(first));
    for (int i = 0; i < 10; ++i) {
        runtime.frame(0.02f);
    }
    EXPECT_FALSE(pool.isSpawned(first)) << "back in the pool";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &pool.root());
    EXPECT_EQ(pool.spawn("Spark", glm::vec3(0.0f)), first) << "reused";
    EXPECT_FLOAT_EQ(first->getComponent<TimedLife>()->lifespan, 0.5f) << "a fresh lifespan";
    // Another 0.6 s must end the second life too, which shows that the countdown restarts on
    // reuse.
    for (int i = 0; i < 30; ++i) {
        runtime.frame(0.02f);
    }
    EXPECT_FALSE(pool.isSpawned(first));
}

} // namespace
