/*
 * Builds small scene components in a private Runtime and checks their state, their lifetime and
 * what they log. Components whose creation step needs fields set first are made inside a
 * BuildScope: that step runs when the scope closes, so it sees the fields. Time passes through
 * explicit frame calls, and a WeakRef tells whether an object still exists. The singleton instance
 * and the identifier lookup are static, so they are shared beyond one Runtime.
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Source/Utilities/ContainerMaster.h"
#include "Source/Utilities/DisableAfter.h"
#include "Source/Utilities/OnlyOneOfThisObject.h"
#include "Source/Utilities/TimeMaster.h"
#include "Source/Utilities/TransformConstraint.h"

#include <gtest/gtest.h>

using namespace velkora;
using engine::LogCapture;
using engine::Runtime;
using engine::SceneObject;

namespace {

// The return value is taken before the scope closes, so the caller may receive a component that
// its own creation step has already destroyed.
ContainerMaster* addContainerMaster(Runtime& r, bool withContainers) {
    Runtime::BuildScope scope(r);
    SceneObject* o = r.createObject("Containers");
    auto* cm = o->addComponent<ContainerMaster>();
    if (withContainers) {
        // One child node serves as all four containers, which is enough for checks that look for
        // null.
        cm->triggersContainer = cm->spawnPointsContainer = cm->trafficContainer = cm->tilesContainer =
            &r.createObject("node", &o->transform())->transform();
    }
    return cm;
}

TEST(SingletonTest, SecondInstanceIsDestroyedAtOnceAndReloadTakesOver) {
    Runtime r;
    r.registerScene("race", [](Runtime& rt) { addContainerMaster(rt, true); });
    ASSERT_TRUE(r.loadScene("race"));
    ContainerMaster* first = ContainerMaster::instance.get();
    ASSERT_NE(first, nullptr);

    // Capturing starts after the first scene has loaded, so the error found below must come from
    // the duplicate.
    LogCapture log;
    ContainerMaster* second = addContainerMaster(r, false);
    EXPECT_TRUE(second->isDestroyed()) << "destroyed immediately, not at the end of the frame";
    EXPECT_EQ(ContainerMaster::instance.get(), first);
    // The duplicate's creation step still ran its checks.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Triggers container is null"));

    ASSERT_TRUE(r.loadScene("race"));
    EXPECT_NE(ContainerMaster::instance.get(), nullptr);
    EXPECT_NE(ContainerMaster::instance.get(), first) << "the new scene's master takes over";
}

TEST(ContainerMasterTest, ReportsEveryMissingContainerInOrder) {
    Runtime r;
    // The capture has to exist before the call, because the checks run as the build scope closes
    // and no frame follows.
    LogCapture log;
    addContainerMaster(r, false);
    std::vector<std::string> errors;
    for (const auto& l : log.lines()) {
        if (l.level == engine::LogLevel::Error) {
            errors.push_back(l.text);
        }
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"Triggers container is null", "Spawn points container is null",
                                                "Traffic container is null", "Tiles container is null"}));
}

TEST(TimeMasterTest, OnlyAcceptsValuesFromZeroToOne) {
    Runtime r;
    TimeMaster* tm = r.createObject("time")->addComponent<TimeMaster>();
    tm->setTimeFlow(0.5f);
    EXPECT_FLOAT_EQ(tm->TimeFlow(), 0.5f);
    // Values outside the range are ignored rather than clamped: clamping would leave 1 after the
    // first call and 0 after the second, but 0.5 stays.
    tm->setTimeFlow(1.5f);
    tm->setTimeFlow(-0.1f);
    EXPECT_FLOAT_EQ(tm->TimeFlow(), 0.5f);
    // Zero belongs to the range and stops game time: a 0.1 s frame then adds 0.1 * 0 = 0.
    tm->setTimeFlow(0.0f);
    r.frame(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::time(), 0.0f);
}

TEST(TransformConstraintTest, FollowsUntilTargetGoesThenDestroysAfterItsLifespan) {
    Runtime r;
    SceneObject* target = r.createObject("target");
    SceneObject* fx = nullptr;
    TransformConstraint* tc = nullptr;
    {
        Runtime::BuildScope scope(r);
        fx = r.createObject("fx");
        tc = fx->addComponent<TransformConstraint>();
        tc->persistLifespan = 0.5f;
    }
    tc->setTarget(&target->transform());
    tc->offset = {0, 0.5f, -1.6f};
    // Position plus offset gives the expected place: (2, 0, 10) + (0, 0.5, -1.6) = (2, 0.5, 8.4).
    target->transform().setPosition({2, 0, 10});
    r.frame(0.1f);
    EXPECT_EQ(fx->transform().position(), glm::vec3(2, 0.5f, 8.4f));
    // Deactivating the target counts as losing it. Were it still followed, the move below would
    // pull the effect to (9, 9.5, 7.4).
    target->setActive(false);
    target->transform().setPosition({9, 9, 9});
    engine::WeakRef<SceneObject> ref(fx);
    // Four frames make 0.4 s, short of the 0.5 s lifespan; the two frames further down bring it to
    // 0.6 s.
    for (int i = 0; i < 4; ++i) {
        r.frame(0.1f);
    }
    EXPECT_EQ(fx->transform().position(), glm::vec3(2, 0.5f, 8.4f)) << "stops following at once";
    EXPECT_TRUE(ref);
    r.frame(0.1f);
    r.frame(0.1f);
    EXPECT_FALSE(ref) << "destroyed once the lifespan ran out";
}

TEST(OnlyOneOfThisObjectTest, EveryLaterObjectWithAKnownIdentifierIsDestroyed) {
    // The lookup is static and outlives the Runtime, so a key left by another test would destroy
    // the first object here.
    OnlyOneOfThisObject::InstanceLookup().clear();
    Runtime r;
    auto make = [&](const char* id) {
        Runtime::BuildScope scope(r);
        SceneObject* o = r.createObject("music");
        o->addComponent<OnlyOneOfThisObject>()->objectIdentifier = id;
        return engine::WeakRef<SceneObject>(o);
    };
    auto first = make("bgm");
    LogCapture log;
    auto second = make("bgm");
    EXPECT_TRUE(second) << "destroyed at the end of the frame";
    EXPECT_TRUE(log.contains("Only one of this object allow: bgm Destroying... music"));
    // A frame of zero length is enough to carry out pending destruction without letting time pass.
    r.frame(0.0f);
    EXPECT_FALSE(second);
    r.destroy(first.get());
    r.frame(0.0f);
    auto third = make("bgm");
    r.frame(0.0f);
    EXPECT_FALSE(third) << "the key alone decides, even after the first object is gone";
    OnlyOneOfThisObject::InstanceLookup().clear();
}

TEST(DisableAfterTest, DeactivatesOnceAfterItsScaledDelay) {
    Runtime r;
    SceneObject* o = r.createObject("flash");
    o->addComponent<DisableAfter>()->timeInSec = 0.25f; // started in the first frame (t = 0.1)
    r.frame(0.1f);
    r.frame(0.1f);
    EXPECT_TRUE(o->activeSelf());
    // Started at 0.1 s, the delay is due at 0.35 s: the object is still active at 0.2 s and off by
    // 0.4 s.
    r.frame(0.1f);
    r.frame(0.1f);
    EXPECT_FALSE(o->activeSelf());
    o->setActive(true);
    for (int i = 0; i < 10; ++i) {
        r.frame(0.1f);
    }
    EXPECT_TRUE(o->activeSelf()) << "runs once per object";
}

} // namespace
