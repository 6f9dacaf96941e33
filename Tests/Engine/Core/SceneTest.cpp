/*
 * Covers scene loading, templates and transform placement. The fixture registers two builder
 * functions, and loading a scene by name runs its builder and destroys the previous scene's
 * objects, apart from those marked to survive. An asynchronous load spreads this over frames and
 * can be held back before activation. Templates work in a similar way, but their prototype is
 * built without ever waking its components.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

using engine::Component;
using engine::Runtime;
using engine::SceneObject;
using engine::WeakRef;

namespace {

// The callbacks write through these pointers without a check, so both must be set before the
// component is enabled. The scene builder can set them after addComponent because enabling is held
// back while a scene is being built.
struct Counter : Component {
    int* enables = nullptr;
    int* disables = nullptr;
    void onEnable() override { ++*enables; }
    void onDisable() override { ++*disables; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.registerScene("one", [this](Runtime& r) {
            auto* c = r.createObject("first")->addComponent<Counter>();
            c->enables = &enables;
            c->disables = &disables;
        });
        runtime.registerScene("two", [](Runtime& r) { r.createObject("second"); });
    }
    Runtime runtime;
    int enables = 0;
    int disables = 0;
};

TEST_F(SceneTest, LeavingASceneDestroysAllButSurvivingObjects) {
    ASSERT_TRUE(runtime.loadScene("one"));
    SceneObject* keeper = runtime.createObject("keeper");
    runtime.dontDestroyOnLoad(keeper);
    WeakRef<SceneObject> first(runtime.findObject("first"));
    ASSERT_TRUE(first);
    EXPECT_EQ(enables, 1);
    // The swap is complete when the call returns, with no frame needed in between.
    ASSERT_TRUE(runtime.loadScene("two"));
    EXPECT_FALSE(first);
    EXPECT_EQ(disables, 1);
    EXPECT_NE(runtime.findObject("keeper"), nullptr);
    EXPECT_NE(runtime.findObject("second"), nullptr);
    EXPECT_EQ(runtime.activeSceneName(), "two");
}

TEST_F(SceneTest, AsyncLoadHoldsActivationBackUntilAllowed) {
    ASSERT_TRUE(runtime.loadScene("two"));
    auto load = runtime.loadSceneAsync("one");
    ASSERT_TRUE(load);
    load->setAllowSceneActivation(false);
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        runtime.frame(0.016f);
        EXPECT_GE(load->progress(), last);
        last = load->progress();
    }
    // Progress never falls and stops at 0.9 while activation is withheld. The old scene stays in
    // place until then, and one frame after the release finishes the load.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(enables, 0) << "a held-back scene does not run";
    EXPECT_NE(runtime.findObject("second"), nullptr);
    load->setAllowSceneActivation(true);
    runtime.frame(0.016f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(enables, 1);
    EXPECT_EQ(runtime.findObject("second"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(runtime.loadScene("nowhere"));
    EXPECT_EQ(runtime.loadSceneAsync("nowhere"), nullptr);
}

TEST_F(SceneTest, TemplatesBuildCopiesAndPrototypesNeverRun) {
    int awakes = 0;
    struct Awaker : Component {
        int* n = nullptr;
        void awake() override { ++*n; }
    };
    runtime.registerTemplate("thing", [&](Runtime& r) {
        SceneObject* o = r.createObject("x");
        r.createObject("marker", &o->transform())->transform().setLocalPosition({0, 0, 3});
        // The pointer is set after addComponent, which works because awake is deferred for both
        // prototypes and copies.
        o->addComponent<Awaker>()->n = &awakes;
        return o;
    });
    SceneObject* proto = runtime.prototype("thing");
    ASSERT_NE(proto, nullptr);
    // The registered name replaces the "x" that the builder gave the object.
    EXPECT_EQ(proto->name(), "thing");
    EXPECT_FLOAT_EQ(proto->transform().find("marker")->localPosition().z, 3.0f);
    EXPECT_EQ(awakes, 0);
    EXPECT_EQ(runtime.prototype("thing"), proto) << "built once";
    SceneObject* copy = runtime.instantiate("thing", {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(awakes, 1);
    // The copy stands at z = 3 and its marker 3 further along, which makes 6.
    EXPECT_FLOAT_EQ(copy->transform().find("marker")->position().z, 6.0f);
}

TEST(TransformTest, WorldPlacementFollowsParentChain) {
    Runtime runtime;
    SceneObject* parent = runtime.createObject("p");
    SceneObject* child = runtime.createObject("c", &parent->transform());
    child->transform().setLocalPosition({0, 0, 2});
    parent->transform().setPosition({1, 0, 0});
    // A turn of 90 degrees about y swings the child's offset from +z to +x, so it ends at x = 1 +
    // 2 = 3.
    parent->transform().setEulerAngles({0, 90, 0});
    const glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child->transform().forward().x, 1.0f, 1e-5f);
    // Re-parenting keeps the world placement.
    child->transform().setParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(child->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 0, 5), glm::vec3(0, 270, 0), glm::vec3(45, 135, 300)}) {
        const glm::vec3 back = engine::Transform::toEuler(engine::Transform::fromEuler(e));
        const glm::quat a = engine::Transform::fromEuler(e), b = engine::Transform::fromEuler(back);
        // Compares rotations, not angles, because different angle triples can describe the same
        // turn. The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

} // namespace
