/*
 * Tests pools that build instances from registered templates, take them back and hand them out
 * again. The fixture's templates carry components that write to shared journals, so a test can
 * check the returned pointers together with the number and order of callbacks. A spawn prefers an
 * idle instance and otherwise builds one, unless a cap makes it recall one in use; a despawn
 * deactivates the instance and parks it under the pool's root. Time advances through step, an
 * eighth of a second per frame. Pools end with their scene unless they are requested as
 * persistent.
 */
#include "Engine/Pool/Pool.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Pool/IPoolable.h"
#include "Engine/Pool/ObjectPoolSystem.h"
#include "Engine/Pool/Pools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Pool;
using engine::Runtime;
using engine::SceneObject;
using engine::WeakRef;

namespace {

// Several instances can write to one journal, so its counts are totals and not per object. An
// awake happens once in an instance's life and an enable at each activation, which is how the
// tests tell reuse from a new build.
struct Journal {
    int awakes = 0;
    int enables = 0;
    std::vector<std::string> events;
};

// Records what the pool tells it, and gives itself back after `lifespan` seconds when it knows
// its pool (the way effect life-time helpers do).
struct PooledEffect : engine::Component, engine::IPoolable {
    // The template sets this right after addComponent and the callbacks use it unchecked, so awake
    // must not run before the template has had its turn.
    Journal* journal = nullptr;
    // In seconds; zero or less means the instance never gives itself back.
    float lifespan = 0.0f;
    float left = 0.0f;
    // Weak, because a pool can end while something still points to it.
    WeakRef<Pool> sourcepool;

    void awake() override { ++journal->awakes; }
    // The time left is refilled here and not in awake, because a reused instance is enabled again
    // but not awoken again.
    void onEnable() override {
        ++journal->enables;
        left = lifespan;
    }
    void onSpawned(Pool& pool) override {
        sourcepool = &pool;
        journal->events.push_back("spawned:" + pool.name());
    }
    void onDespawned(Pool& pool) override {
        // Notes the active state at the moment of the call, which lets a test see that the
        // callback comes before the deactivation.
        journal->events.push_back(std::string("despawned:") +
                                  (sceneObject().activeSelf() ? "active" : "inactive"));
    }
    void update() override {
        if (lifespan <= 0.0f) {
            return;
        }
        left -= engine::Time::deltaTime();
        if (left <= 0.0f) {
            // With no live pool to return to, the object is destroyed instead, so an expired
            // effect does not linger.
            if (Pool* p = sourcepool.get()) {
                p->despawn(&sceneObject());
            } else {
                runtime().destroy(&sceneObject());
            }
        }
    }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sparks keeps a lifespan of 0 and so stays out until a test takes it back. Its child
        // writes to a separate journal, which keeps the parent's counts at one per instance.
        runtime.registerTemplate("Sparks", [this](Runtime& r) {
            SceneObject* o = r.createObject("Sparks");
            o->addComponent<PooledEffect>()->journal = &journal;
            // A child that also wants to know.
            r.createObject("glow", &o->transform())->addComponent<PooledEffect>()->journal = &childJournal;
            return o;
        });
        runtime.registerTemplate("Smoke", [this](Runtime& r) {
            SceneObject* o = r.createObject("Smoke");
            auto* e = o->addComponent<PooledEffect>();
            e->journal = &journal;
            // Lasts four frames of 0.125 s: the time left goes 0.375, 0.25, 0.125, 0. These values
            // are exact in binary, so no rounding can add a fifth frame.
            e->lifespan = 0.5f;
            return o;
        });
        runtime.registerScene("one", [](Runtime&) {});
        runtime.registerScene("two", [](Runtime&) {});
        runtime.loadScene("one");
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.frame(0.125f);
        }
    }

    // Has to be declared before pools, since members initialise in order of declaration and pools
    // is bound to a system inside it.
    Runtime runtime;
    engine::ObjectPoolSystem& pools = runtime.system<engine::ObjectPoolSystem>();
    Journal journal;
    Journal childJournal;
};

TEST_F(PoolTest, DespawnedInstancesComeBackOnTheNextSpawn) {
    Pool& effects = pools.getPool("Effects");
    // The first request makes the pool and later ones with the same name return that very pool.
    EXPECT_EQ(&pools.getPool("Effects"), &effects);
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    SceneObject* a = effects.spawn("Sparks", {1.0f, 2.0f, 3.0f}, turned);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The dot product of two unit quaternions is 1 when they hold the same rotation, so one number
    // with a tolerance replaces four comparisons.
    EXPECT_NEAR(glm::dot(a->transform().rotation(), turned), 1.0f, 1e-5f);
    EXPECT_EQ(a->transform().parent(), &effects.root());
    EXPECT_TRUE(effects.isSpawned(a));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"spawned:Effects"}));
    EXPECT_EQ(childJournal.events, (std::vector<std::string>{"spawned:Effects"})) << "children are told too";

    EXPECT_TRUE(effects.despawn(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(effects.isSpawned(a));
    EXPECT_EQ(effects.idleCount("Sparks"), 1);
    EXPECT_EQ(journal.events.back(), "despawned:active") << "told before it is deactivated";

    SceneObject* again = effects.spawn("Sparks", {5.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again, a) << "the same instance is reused";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().position(), glm::vec3(5.0f, 0.0f, 0.0f));
    // One awake against two enables: the second spawn reactivated the instance and did not rebuild
    // it.
    EXPECT_EQ(journal.awakes, 1);
    EXPECT_EQ(journal.enables, 2);
    EXPECT_EQ(journal.events.back(), "spawned:Effects");

    // The only Sparks is in use again and nothing is idle, so a second one has to be built.
    SceneObject* second = effects.spawn("Sparks", glm::vec3(0.0f));
    EXPECT_NE(second, a) << "a spawned instance is not handed out twice";
    SceneObject* smoke = effects.spawn("Smoke", glm::vec3(0.0f));
    EXPECT_NE(smoke, a);
    // The count runs over all templates: two Sparks and one Smoke.
    EXPECT_EQ(effects.spawnedCount(), 3);

    // Under an explicit parent.
    SceneObject* holder = runtime.createObject("holder");
    // Makes second the idle instance, so that the next spawn shows a reused object moving to the
    // parent it is given.
    effects.despawn(second);
    EXPECT_EQ(effects.spawn("Sparks", glm::vec3(1.0f), glm::quat(1, 0, 0, 0), &holder->transform()), second);
    EXPECT_EQ(second->transform().parent(), &holder->transform());
    // The owner is found by who spawned the object, not by its parent, which is now holder.
    EXPECT_EQ(pools.poolOf(second), &effects);
    EXPECT_TRUE(pools.despawn(second));
    EXPECT_EQ(second->transform().parent(), &effects.root()) << "idle instances wait under the root";
}

TEST_F(PoolTest, AnEffectGivesItselfBackToItsSourcePool) {
    SceneObject* smoke = engine::Pools::spawn("Effects", "Smoke", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(engine::Pools::isSpawned(smoke));
    step(4);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_FALSE(engine::Pools::isSpawned(smoke));
    EXPECT_EQ(engine::Pools::spawn("Effects", "Smoke", glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), smoke);
    step(2);
    // Halfway through its second life. Had the time left stayed at 0 from the first, the instance
    // would have gone on the first of these frames.
    EXPECT_TRUE(smoke->activeSelf()) << "the lifespan starts again at every enable";
    step(2);
    EXPECT_FALSE(smoke->activeSelf());
}

TEST_F(PoolTest, ForeignOrUnknownObjectsAreLeftAlone) {
    // Has to exist before the calls whose messages are checked below.
    engine::LogCapture log;
    Pool& effects = pools.getPool("Effects");
    SceneObject* stranger = runtime.createObject("stranger");
    // The stranger is offered to one pool and then to the system as a whole; each refuses with a
    // message of its own and leaves the object active and unparented.
    EXPECT_FALSE(effects.despawn(stranger));
    EXPECT_FALSE(pools.despawn(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().parent(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "did not spawn 'stranger'"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No pool spawned 'stranger'"));

    SceneObject* a = effects.spawn("Sparks", glm::vec3(0.0f));
    effects.despawn(a);
    // A repeated despawn must be refused: an instance listed as idle twice could be handed to two
    // callers.
    EXPECT_FALSE(effects.despawn(a));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "already despawned"));
    EXPECT_FALSE(effects.despawn(nullptr));

    EXPECT_EQ(effects.spawn("Nowhere", glm::vec3(0.0f)), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Template 'Nowhere' is not registered"));

    // An instance destroyed by someone else simply leaves the pool.
    EXPECT_EQ(effects.spawn("Sparks", glm::vec3(0.0f)), a);
    // The one idle instance has just gone out again, so this spawn builds another.
    SceneObject* b = effects.spawn("Sparks", glm::vec3(0.0f));
    runtime.destroyImmediate(b);
    EXPECT_EQ(effects.spawnedCount(), 1);
    EXPECT_FALSE(effects.isSpawned(b));
    effects.despawn(a);
    EXPECT_EQ(effects.spawn("Sparks", glm::vec3(0.0f)), a);
}

TEST_F(PoolTest, PreloadedInstancesWaitUnawokenUntilSpawned) {
    Pool& effects = pools.getPool("Effects");
    EXPECT_EQ(effects.preload("Sparks", 3), 3);
    // The number is a stock to reach, not an amount to add: with three already idle, asking for
    // two makes none.
    EXPECT_EQ(effects.preload("Sparks", 2), 0);
    EXPECT_EQ(effects.idleCount(), 3);
    EXPECT_EQ(journal.awakes, 0);
    step(1);
    // A passing frame does not awaken the idle instances either; the first awake comes with the
    // spawn below.
    EXPECT_EQ(journal.awakes, 0);
    SceneObject* a = effects.spawn("Sparks", glm::vec3(0.0f));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(journal.awakes, 1);
    EXPECT_EQ(journal.enables, 1);
    EXPECT_EQ(effects.idleCount(), 2);
}

TEST_F(PoolTest, ACappedTemplateReusesItsOldestSpawnedInstance) {
    Pool& effects = pools.getPool("Effects");
    effects.setLimit("Sparks", 2);
    SceneObject* first = effects.spawn("Sparks", glm::vec3(1.0f));
    SceneObject* second = effects.spawn("Sparks", glm::vec3(2.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Drops the entries of the first two spawns, so the list checked below holds only what the
    // third one causes.
    journal.events.clear();

    SceneObject* third = effects.spawn("Sparks", glm::vec3(3.0f));
    EXPECT_EQ(third, first) << "the one spawned longest ago comes back";
    EXPECT_EQ(journal.events, (std::vector<std::string>{"despawned:active", "spawned:Effects"}))
        << "taken back and spawned anew, as a despawn and a spawn would";
    EXPECT_EQ(third->transform().position(), glm::vec3(3.0f));
    EXPECT_TRUE(third->activeInHierarchy());
    EXPECT_EQ(effects.spawnedCount(), 2);
    // Being recalled made first the newest again, so second is now the one out longest.
    EXPECT_EQ(effects.spawn("Sparks", glm::vec3(4.0f)), second) << "then the next oldest";

    // An idle instance goes first; other templates are not capped; a destroyed instance frees room.
    effects.despawn(first);
    // With first idle only one Sparks is out, so the idle instance is used and second is not
    // recalled.
    EXPECT_EQ(effects.spawn("Sparks", glm::vec3(5.0f)), first);
    EXPECT_NE(effects.spawn("Smoke", glm::vec3(0.0f)), nullptr);
    EXPECT_NE(effects.spawn("Smoke", glm::vec3(0.0f)), nullptr);
    EXPECT_NE(effects.spawn("Smoke", glm::vec3(0.0f)), nullptr);
    // Two Sparks at their cap of two, plus three Smoke that no cap applies to.
    EXPECT_EQ(effects.spawnedCount(), 5);
    // Leaves one Sparks out of the two allowed, so the next spawn can build a new one.
    runtime.destroyImmediate(second);
    SceneObject* fresh = effects.spawn("Sparks", glm::vec3(6.0f));
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(effects.isSpawned(first)) << "still under the cap: nothing taken back";

    effects.setLimit("Sparks", 0);
    // Two Sparks are out and first is the older, so it would be recalled here if the cap of two
    // still held.
    EXPECT_NE(effects.spawn("Sparks", glm::vec3(0.0f)), first) << "no cap: a new one is made";
}

TEST_F(PoolTest, PoolsEndWithTheirScene) {
    Pool& effects = pools.getPool("Effects");
    Pool& kept = pools.getPool("Persistent", true);
    // The plain references and pointers dangle once their scene ends; the weak ones can still be
    // asked whether the object lives.
    WeakRef<Pool> effectsRef(&effects);
    WeakRef<Pool> keptRef(&kept);
    SceneObject* a = effects.spawn("Sparks", glm::vec3(0.0f));
    SceneObject* b = kept.spawn("Sparks", glm::vec3(0.0f));
    // Returned before the scene change, so that b crosses it as an idle instance.
    kept.despawn(b);
    WeakRef<SceneObject> aRef(a);
    WeakRef<SceneObject> bRef(b);

    ASSERT_TRUE(runtime.loadScene("two"));
    EXPECT_FALSE(effectsRef) << "the scene's pool is gone";
    EXPECT_FALSE(aRef);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(bRef) << "a persistent pool keeps its idle instances";
    EXPECT_EQ(pools.poolCount(), 1u);

    Pool& fresh = pools.getPool("Effects");
    // The same name now leads to a new pool, which belongs to the scene just loaded and starts
    // empty.
    EXPECT_EQ(fresh.rootObject()->scene(), runtime.activeScene());
    EXPECT_EQ(fresh.idleCount(), 0);
    SceneObject* c = fresh.spawn("Sparks", glm::vec3(0.0f));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(kept.spawn("Sparks", glm::vec3(0.0f)), b);
    step(1);
}

TEST_F(PoolTest, ADestroyedRootIsMadeAgain) {
    Pool& effects = pools.getPool("Effects");
    SceneObject* a = effects.spawn("Sparks", glm::vec3(0.0f));
    effects.despawn(a);
    WeakRef<SceneObject> aRef(a);
    // The idle instance is a child of the root and dies with it, so the pool has to notice the
    // loss of both.
    runtime.destroyImmediate(effects.rootObject());
    EXPECT_FALSE(aRef) << "idle instances went with their root";
    EXPECT_EQ(effects.idleCount(), 0);
    SceneObject* b = effects.spawn("Sparks", glm::vec3(0.0f));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(effects.rootObject(), nullptr);
    // The spawn made a new root first and attached the new instance to it.
    EXPECT_EQ(b->transform().parent(), &effects.root());
    step(1);
}

} // namespace
