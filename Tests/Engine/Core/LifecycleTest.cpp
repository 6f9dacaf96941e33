/*
 * Checks when the runtime calls components and systems, mostly by comparing a journal of calls
 * with an exact expected list. Recorder components and the two test systems append to the journal
 * through a global pointer that the fixture sets, and take() cuts it into the stretch since the
 * previous look. Tests then step the runtime with frame(), where a delta of 0 gives no physics
 * step and 0.02 gives one. Awake and enable come at once unless a build scope or an inactive
 * object holds them back, while start waits for the next frame.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using engine::Component;
using engine::Runtime;
using engine::SceneObject;
using engine::WeakRef;

namespace {

// Shared by Recorder and the test systems, which hold no reference to the fixture. Recorder drops
// its notes while this is null, but the systems write without a check, so they may run only while
// a LifecycleTest is alive.
std::vector<std::string>* gJournal = nullptr;

// Writes every lifecycle call into the journal as "<tag>:<call>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    std::function<void(Recorder&)> onUpdate;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    // The note is written before the hook runs, so whatever the hook triggers appears after this
    // component's own "update" entry.
    void update() override {
        note("update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (gJournal) {
            gJournal->push_back(tag_ + ":" + what);
        }
    }
    std::string tag_;
};

// The order of teardown matters: TearDown destroys the runtime while the journal and the global
// pointer are still valid, because that destruction can make components write notes. The
// destructor clears the pointer afterwards, before the journal itself goes.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gJournal = &journal; }
    ~LifecycleTest() override { gJournal = nullptr; }
    // Returns the entries since the last call and empties the journal, so each expectation covers
    // just the steps between two calls. A bare take() discards the setup noise.
    std::vector<std::string> take() {
        auto j = journal;
        journal.clear();
        return j;
    }
    std::vector<std::string> journal;
    std::optional<Runtime> owner{std::in_place};
    // Refers into the optional, so it must not be used once TearDown has reset the owner.
    Runtime& runtime = *owner;
    void TearDown() override { owner.reset(); } // teardown journal entries are not checked
};

using J = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderFromCreationToDestruction) {
    SceneObject* o = runtime.createObject("o");
    o->addComponent<Recorder>("a");
    EXPECT_EQ(take(), (J{"a:awake", "a:enable"}));
    runtime.frame(0.02f); // exactly one physics step
    EXPECT_EQ(take(), (J{"a:start", "a:fixed", "a:update", "a:late"}));
    runtime.destroy(o);
    EXPECT_TRUE(take().empty()) << "destroy waits for the end of the frame";
    // With a zero delta there is no "fixed" entry. The object still gets its update and late
    // update, and only then is it disabled and destroyed.
    runtime.frame(0.0f);
    EXPECT_EQ(take(), (J{"a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    struct Configured : Component {
        int value = 0;
        // The -1 tells two cases apart: it stays if awake has not run, while an awake that ran
        // before the field was set would leave 0.
        int seenAtAwake = -1;
        void awake() override { seenAtAwake = value; }
    };
    Configured* c = nullptr;
    {
        // Awake runs when this scope closes, so value is already 7 by then.
        Runtime::BuildScope scope(runtime);
        c = runtime.createObject("o")->addComponent<Configured>();
        c->value = 7;
        EXPECT_EQ(c->seenAtAwake, -1);
    }
    EXPECT_EQ(c->seenAtAwake, 7);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartInTheNextOne) {
    SceneObject* spawner = runtime.createObject("spawner");
    auto* r = spawner->addComponent<Recorder>("s");
    // The lookup keeps this to a single child, since the hook runs again on the second frame.
    r->onUpdate = [&](Recorder&) {
        if (!runtime.findObject("child")) {
            runtime.createObject("child")->addComponent<Recorder>("c");
        }
    };
    take();
    runtime.frame(0.0f);
    // The child wakes and is enabled inside the spawner's update, but joins neither the running
    // update pass nor the late pass after it.
    EXPECT_EQ(take(), (J{"s:start", "s:update", "c:awake", "c:enable", "s:late"}));
    runtime.frame(0.0f);
    // The frame's starts all run before its first update pass.
    EXPECT_EQ(take(), (J{"c:start", "s:update", "c:update", "s:late", "c:late"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndInactiveObjectsAwakeOnFirstActivation) {
    SceneObject* parent = runtime.createObject("parent");
    SceneObject* child = runtime.createObject("child", &parent->transform());
    child->addComponent<Recorder>("c");
    take();
    // Deactivation reaches the child through the hierarchy without touching its own flag, which is
    // why activeSelf() stays true.
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(take(), (J{"c:disable"}));

    SceneObject* dormant = runtime.createObject("dormant");
    // The object is inactive before the component is added, so nothing is called until the first
    // activation, which then brings awake and enable together.
    dormant->setActive(false);
    dormant->addComponent<Recorder>("d");
    EXPECT_TRUE(take().empty());
    dormant->setActive(true);
    EXPECT_EQ(take(), (J{"d:awake", "d:enable"}));
    // The child woke earlier, so coming back gives it just an enable and no second awake.
    parent->setActive(true);
    EXPECT_EQ(take(), (J{"c:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObject) {
    SceneObject* o = runtime.createObject("o");
    auto* r = o->addComponent<Recorder>("a");
    runtime.frame(0.0f);
    take();
    r->setEnabled(false);
    runtime.frame(0.0f);
    EXPECT_EQ(take(), (J{"a:disable"}));
    // Enabled between frames, the component takes part in the very next one. It started in the
    // first frame, so no second "start" appears.
    r->setEnabled(true);
    runtime.frame(0.0f);
    EXPECT_EQ(take(), (J{"a:enable", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsAtOnceAndWeakHandlesReportAbsent) {
    SceneObject* o = runtime.createObject("o");
    auto* r = o->addComponent<Recorder>("a");
    WeakRef<SceneObject> objectRef(o);
    WeakRef<Recorder> componentRef(r);
    take();
    // Both callbacks have run and both weak handles are empty by the time this returns, unlike
    // destroy(), which waits for the end of the frame.
    runtime.destroyImmediate(o);
    EXPECT_EQ(take(), (J{"a:disable", "a:destroy"}));
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    runtime.frame(0.0f);
    EXPECT_TRUE(take().empty()) << "a destroyed component never updates";
}

TEST_F(LifecycleTest, WeakHandleSurvivesUntilEndOfFrameDestroy) {
    SceneObject* o = runtime.createObject("o");
    WeakRef<SceneObject> ref(o);
    runtime.destroy(o);
    EXPECT_TRUE(ref) << "destroy takes effect at the end of the frame";
    runtime.frame(0.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(runtime.findObject("o"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenFirst) {
    SceneObject* parent = runtime.createObject("parent");
    parent->addComponent<Recorder>("p");
    SceneObject* child = runtime.createObject("child", &parent->transform());
    child->addComponent<Recorder>("c");
    take();
    runtime.destroyImmediate(parent);
    // The two phases go in opposite directions: disabling runs from the parent down, and
    // destruction from the child up. A child's onDestroy therefore runs while its parent's
    // component is not yet destroyed.
    EXPECT_EQ(take(), (J{"p:disable", "c:disable", "c:destroy", "p:destroy"}));
}

TEST_F(LifecycleTest, ComponentDestroyedMidFrameIsNotUpdatedAgain) {
    SceneObject* a = runtime.createObject("a");
    SceneObject* b = runtime.createObject("b");
    auto* killer = a->addComponent<Recorder>("a");
    b->addComponent<Recorder>("b");
    // Object a woke first and so updates first, which means b is gone before its turn in the same
    // pass. The hook keeps a raw pointer to b, so this test can run just one frame with it.
    killer->onUpdate = [&](Recorder&) { runtime.destroyImmediate(b); };
    runtime.frame(0.0f);
    auto j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:update"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:destroy"), 1);
}

TEST_F(LifecycleTest, PassesKeepAwakeOrderThroughDisableAndReEnable) {
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c"}) {
        r.push_back(runtime.createObject(tag)->addComponent<Recorder>(tag));
    }
    runtime.frame(0.0f);
    // Disables one component through its object and another directly, then brings them back in the
    // reverse order. If re-enabled components were simply appended, the next pass would run c, b,
    // a, but the expected order is still a, b, c.
    r[0]->sceneObject().setActive(false);
    r[1]->setEnabled(false);
    runtime.frame(0.0f);
    r[1]->setEnabled(true);
    r[0]->sceneObject().setActive(true);
    take();
    runtime.frame(0.0f);
    EXPECT_EQ(take(), (J{"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}));
}

TEST_F(LifecycleTest, ComponentsEnabledMidFrameRunFromTheNextFrameAndDisabledOnesAtOnceNot) {
    auto* a = runtime.createObject("a")->addComponent<Recorder>("a");
    auto* b = runtime.createObject("b")->addComponent<Recorder>("b");
    auto* c = runtime.createObject("c")->addComponent<Recorder>("c");
    // Disabled before the first frame, so c has woken but not started, and its start is still owed
    // when it is enabled later.
    c->setEnabled(false);
    runtime.frame(0.0f);
    a->onUpdate = [&](Recorder&) {
        b->setEnabled(false);
        c->setEnabled(true);
    };
    take();
    runtime.frame(0.0f);
    // Disabling works at once, so b loses its update and its late update in this frame. Enabling
    // does not: c gets its enable call but no start, update or late update until the next frame.
    EXPECT_EQ(take(), (J{"a:update", "b:disable", "c:enable", "a:late"}));
    a->onUpdate = nullptr;
    runtime.frame(0.0f);
    EXPECT_EQ(take(), (J{"c:start", "a:update", "c:update", "a:late", "c:late"}));
}

TEST_F(LifecycleTest, ComponentsWithoutFrameWorkLeaveThePassesButStillStart) {
    // Overrides just two calls, so a runtime that leaves components out of passes they have no
    // work in must still start this one and keep it in the late pass.
    struct OnlyLate : Component {
        int starts = 0;
        int lates = 0;
        void start() override { ++starts; }
        void lateUpdate() override { ++lates; }
    };
    auto* late = runtime.createObject("o")->addComponent<OnlyLate>();
    // A control that has work in each pass: four frames of 0.02 must give it four fixed steps and
    // four updates.
    runtime.createObject("r")->addComponent<Recorder>("r");
    for (int i = 0; i < 3; ++i) {
        runtime.frame(0.02f);
    }
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(late->lates, 3);
    late->sceneObject().setActive(false);
    late->sceneObject().setActive(true);
    runtime.frame(0.02f);
    EXPECT_EQ(late->lates, 4) << "re-enabled, it rejoins only the pass it has work in";
    EXPECT_EQ(late->starts, 1);
    const auto j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:fixed"), 4);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:update"), 4);
}

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
    auto* a = runtime.createObject("a")->addComponent<Recorder>("a");
    runtime.frame(0.0f);
    // Object b is created and destroyed within one update, so it wakes but is gone before the next
    // frame's start pass, where it would have had its turn. It still gets onDestroy, so cleanup
    // code cannot assume that start ran.
    a->onUpdate = [&](Recorder&) {
        SceneObject* b = runtime.createObject("b");
        b->addComponent<Recorder>("b");
        runtime.destroyImmediate(b);
    };
    take();
    runtime.frame(0.0f);
    // Without this the second frame would create and destroy another b, and the count of one
    // destroy would fail.
    a->onUpdate = nullptr;
    runtime.frame(0.0f);
    const auto j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:update"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:destroy"), 1);
}

TEST_F(LifecycleTest, GetComponentFindsClassesThroughEveryKindOfBase) {
    // Not a Component, so a lookup has to cross from the component to an unrelated base. That base
    // is a separate part of WithInterface, and reading mark through the result shows that the
    // pointer really refers to it.
    struct Interface {
        virtual ~Interface() = default;
        int mark = 7;
    };
    struct Base : Component {};
    struct Derived : Base {};
    struct WithInterface : Component, Interface {};
    struct Other : Component {};
    SceneObject* o = runtime.createObject("o");
    auto* other = o->addComponent<Other>();
    auto* derived = o->addComponent<Derived>();
    auto* withInterface = o->addComponent<WithInterface>();
    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from what the first learned
        EXPECT_EQ(o->getComponent<Other>(), other);
        EXPECT_EQ(o->getComponent<Base>(), derived);
        EXPECT_EQ(o->getComponent<Derived>(), derived);
        EXPECT_EQ(o->getComponent<Interface>(), static_cast<Interface*>(withInterface));
        EXPECT_EQ(o->getComponent<Interface>()->mark, 7);
        EXPECT_EQ(o->getComponent<WithInterface>(), withInterface);
        // Several components match here, and the first one added wins.
        EXPECT_EQ(o->getComponent<Component>(), other);
    }
    // A second object holding only Other shows that what was learned from the first object does
    // not leak into lookups here.
    SceneObject* p = runtime.createObject("p");
    p->addComponent<Other>();
    EXPECT_EQ(p->getComponent<Base>(), nullptr);
    EXPECT_EQ(p->getComponent<Interface>(), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    SceneObject* o = runtime.createObject("o");
    o->addComponent<Recorder>("a");
    // Gets the start out of the way without advancing time, so the next frame's five steps begin
    // from zero.
    runtime.frame(0.0f);
    take();
    runtime.frame(0.1f); // five steps of 0.02
    auto j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:fixed"), 5);
    // Time scale zero stops the fixed steps, but the frame still gives its one update.
    runtime.time().timeScale = 0.0f;
    runtime.frame(0.1f);
    j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:fixed"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:update"), 1);
}

TEST_F(LifecycleTest, TimeScaleSplitsScaledFromRealTime) {
    // At half scale a frame of 0.1 s counts as 0.05 s of scaled time, while the unscaled delta and
    // the real time keep the full 0.1 s.
    runtime.time().timeScale = 0.5f;
    runtime.frame(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::realtimeSinceStartup(), 0.1f);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

} // namespace

namespace {

// A system that does only some of the frame calls, and one that does all of them.
class PartialSystem : public engine::System {
public:
    void beginFrame(Runtime&) override { gJournal->push_back("partial:begin"); }
    void endOfFrame(Runtime&) override { gJournal->push_back("partial:end"); }
};

// Overrides all the frame calls, so its entries show where each call falls within the frame.
class FullSystem : public engine::System {
public:
    void beginFrame(Runtime&) override { gJournal->push_back("full:begin"); }
    void fixedStep(Runtime&, float) override { gJournal->push_back("full:fixed"); }
    void afterLateUpdate(Runtime&) override { gJournal->push_back("full:afterLate"); }
    void endOfFrame(Runtime&) override { gJournal->push_back("full:end"); }
    void render(Runtime&) override { gJournal->push_back("full:render"); }
    int order() const override { return 1; }
};

} // namespace

TEST_F(LifecycleTest, SystemsGetTheFrameCallsTheyOverrideEveryFrameAndNoOthers) {
    PartialSystem& partial = runtime.addSystem<PartialSystem>();
    runtime.addSystem<FullSystem>();
    // The frame goes call by call, not system by system: both systems begin before any fixed step,
    // and both end before rendering. The 0.02 delta matters, since it gives exactly one
    // "full:fixed" entry per frame.
    const J everyFrame{"partial:begin", "full:begin", "full:fixed", "full:afterLate",
                       "partial:end",   "full:end",   "full:render"};
    for (int frame = 0; frame < 3; ++frame) {
        runtime.frame(0.02f);
        EXPECT_EQ(take(), everyFrame) << "frame " << frame;
    }
    // The mask holds exactly the three calls that PartialSystem leaves to its base class.
    EXPECT_EQ(partial.emptyCalls(), engine::System::kFixedStepCall | engine::System::kAfterLateUpdateCall |
                                        engine::System::kRenderCall)
        << "found empty on their first call, and not called since";
}
