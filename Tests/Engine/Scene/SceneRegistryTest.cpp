/*
 * Checks that the registry's mesh renderers, cameras and environment follow the state of their
 * components, and how the main camera and a blob shadow are derived. Tests change objects through
 * the runtime and then read the registry straight away, with no frame in between, so the lists
 * have to be up to date as soon as a call returns. The exception is destroy(), which takes effect
 * when a frame ends. SceneCamera::main() takes no runtime and is compared with the cameras just
 * created.
 */
#include "Engine/Scene/SceneRegistry.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Scene/Environment.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Engine/Scene/SceneCamera.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

struct SceneRegistryTest : ::testing::Test {
    Runtime runtime;
    // The reference is kept for the whole test, scene changes included, and relies on runtime
    // being declared above it.
    SceneRegistry& registry = runtime.system<SceneRegistry>();

    MeshRenderer* addRenderer(const std::string& name, Transform* parent = nullptr) {
        return runtime.createObject(name, parent)->addComponent<MeshRenderer>();
    }
    SceneCamera* addCamera(const std::string& name, const std::string& tag = {}) {
        SceneObject* o = runtime.createObject(name);
        o->setTag(tag);
        return o->addComponent<SceneCamera>();
    }
    // Searches by pointer because a removal reorders the list, so a renderer's index says nothing
    // lasting about it.
    bool listed(const MeshRenderer* m) const {
        const auto& list = registry.meshRenderers();
        return std::find(list.begin(), list.end(), m) != list.end();
    }
};

TEST_F(SceneRegistryTest, MeshRenderersAreListedExactlyWhileEnabledAndActive) {
    MeshRenderer* a = addRenderer("A");
    MeshRenderer* b = addRenderer("B");
    SceneObject* parent = runtime.createObject("Parent");
    MeshRenderer* child = addRenderer("Child", &parent->transform());
    // Adding a component to an active object enables it at once; no frame is needed before it is
    // listed.
    EXPECT_EQ(registry.meshRenderers().size(), 3u);

    a->setEnabled(false);
    EXPECT_FALSE(listed(a));
    EXPECT_FALSE(a->listed());
    a->setEnabled(false); // disabling twice leaves the list alone
    EXPECT_EQ(registry.meshRenderers().size(), 2u);

    parent->setActive(false); // deactivating an ancestor disables the child's renderer
    EXPECT_FALSE(listed(child));
    // The child's own enabled flag was not touched, so reactivating the parent is enough to list
    // it again.
    parent->setActive(true);
    EXPECT_TRUE(listed(child));

    a->setEnabled(true);
    EXPECT_TRUE(listed(a));
    EXPECT_EQ(registry.meshRenderers().size(), 3u);

    runtime.destroyImmediate(&b->sceneObject());
    EXPECT_EQ(registry.meshRenderers().size(), 2u);
    runtime.destroy(parent); // at the end of the frame
    EXPECT_TRUE(listed(child));
    // The child goes with its parent when the frame ends, which leaves A alone because B was
    // destroyed above.
    runtime.frame(1.0f / 60.0f);
    ASSERT_EQ(registry.meshRenderers().size(), 1u);
    EXPECT_EQ(registry.meshRenderers()[0], a);
}

TEST_F(SceneRegistryTest, RemovingFromTheMiddleKeepsEveryOtherEntryRemovable) {
    // Removal swaps the last entry into the gap: the moved entry must still be found later.
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 5; ++i) {
        all.push_back(addRenderer("R" + std::to_string(i)));
    }
    // The list goes from R0 R1 R2 R3 R4 to R0 R4 R2 R3. If R4 still remembered slot 4, its own
    // removal would reach past the end of the four entries.
    all[1]->setEnabled(false); // R4 moves into slot 1
    all[4]->setEnabled(false); // ... and must leave from there
    // Removing R4 moved R3 into slot 1, giving R0 R3 R2; removing R0 now moves R2 to the front,
    // giving R2 R3. Both survivors have changed slots, which makes the last two removals worth
    // checking.
    all[0]->setEnabled(false);
    ASSERT_EQ(registry.meshRenderers().size(), 2u);
    EXPECT_TRUE(listed(all[2]));
    EXPECT_TRUE(listed(all[3]));
    all[2]->setEnabled(false);
    all[3]->setEnabled(false);
    EXPECT_TRUE(registry.meshRenderers().empty());
}

TEST_F(SceneRegistryTest, InactiveObjectsAndTemplatePrototypesAreNotListed) {
    runtime.registerTemplate("Prop", [](Runtime& r) {
        SceneObject* o = r.createObject("Prop");
        o->addComponent<MeshRenderer>();
        o->addComponent<SceneCamera>();
        return o;
    });
    // The prototype carries a renderer and a camera of its own, but it only serves as the source
    // for copies and must stay out of both lists.
    runtime.prototype("Prop");
    EXPECT_TRUE(registry.meshRenderers().empty());
    EXPECT_TRUE(registry.cameras().empty());

    SceneObject* hidden = runtime.createObject("Hidden");
    // The object is deactivated before the component is added, so the renderer first becomes
    // listed through setActive.
    hidden->setActive(false);
    auto* m = hidden->addComponent<MeshRenderer>();
    EXPECT_FALSE(listed(m));
    hidden->setActive(true);
    EXPECT_TRUE(listed(m));

    // The copy has to come out active although its prototype is not listed.
    SceneObject* copy = runtime.instantiate("Prop");
    EXPECT_TRUE(listed(copy->getComponent<MeshRenderer>()));
}

TEST_F(SceneRegistryTest, BuildScopesListRenderersWhenTheScopeCloses) {
    MeshRenderer* m = nullptr;
    {
        // While the scope is alive, added components are not yet enabled. The inner braces end it
        // before the last check, and m is declared outside them so that it can still be used
        // there.
        Runtime::BuildScope scope(runtime);
        m = addRenderer("Built");
        EXPECT_FALSE(listed(m));
    }
    EXPECT_TRUE(listed(m));
}

// An enabled camera tagged MainCamera comes first, the earliest one if there are several; failing
// that, the earliest enabled camera is taken whatever its tag.
TEST(SceneCameraMainTest, PicksTheTaggedCameraElseTheFirstEnabled) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> cameras; // name, tag
        std::vector<const char*> disabled;
        const char* expected; // nullptr: no main camera
    };
    const Case cases[] = {
        {"no camera", {}, {}, nullptr},
        {"one untagged", {{"A", ""}}, {}, "A"},
        {"first enabled wins among untagged", {{"A", ""}, {"B", ""}}, {}, "A"},
        {"tagged wins over earlier", {{"A", ""}, {"B", "MainCamera"}}, {}, "B"},
        {"first of two tagged", {{"A", "MainCamera"}, {"B", "MainCamera"}}, {}, "A"},
        {"disabled tagged is passed over", {{"A", ""}, {"B", "MainCamera"}}, {"B"}, "A"},
        {"all disabled", {{"A", "MainCamera"}}, {"A"}, nullptr},
        {"other tags do not count", {{"A", "Player"}, {"B", ""}}, {}, "A"},
    };
    for (const Case& c : cases) {
        // Each case gets a new runtime, so no camera from an earlier row can be picked.
        Runtime runtime;
        for (const auto& [name, tag] : c.cameras) {
            SceneObject* o = runtime.createObject(name);
            o->setTag(tag);
            o->addComponent<SceneCamera>();
        }
        // Cameras are disabled only after all have been created, so a row such as A, B with B
        // tagged and disabled has to fall back from B to A. The names must match cameras of the
        // same row, since the lookup result is used unchecked.
        for (const char* name : c.disabled) {
            runtime.findObject(name)->getComponent<SceneCamera>()->setEnabled(false);
        }
        SceneCamera* main = SceneCamera::main();
        if (!c.expected) {
            EXPECT_EQ(main, nullptr) << c.name;
        } else {
            // The next line dereferences main, so a null result has to end the test here.
            ASSERT_NE(main, nullptr) << c.name;
            EXPECT_EQ(main->name(), c.expected) << c.name;
        }
    }
}

TEST_F(SceneRegistryTest, MainCameraFollowsTagsAndActivationAsTheyChange) {
    SceneCamera* a = addCamera("A");
    SceneCamera* b = addCamera("B");
    EXPECT_EQ(SceneCamera::main(), a);
    // Setting a tag does not re-enable the camera, so the choice must depend on the tag as it is
    // now and not as it was when the camera was listed.
    b->sceneObject().setTag("MainCamera");
    EXPECT_EQ(SceneCamera::main(), b);
    b->sceneObject().setActive(false);
    EXPECT_EQ(SceneCamera::main(), a);
    // B is still inactive at this point, so destroying A leaves no candidate.
    runtime.destroyImmediate(&a->sceneObject());
    EXPECT_EQ(SceneCamera::main(), nullptr);
    b->sceneObject().setActive(true);
    EXPECT_EQ(SceneCamera::main(), b);
}

TEST_F(SceneRegistryTest, SceneChangesDropTheOldScenesCameraAndRenderers) {
    runtime.registerScene("one", [](Runtime& r) {
        r.createObject("Cam1")->addComponent<SceneCamera>();
        r.createObject("Mesh1")->addComponent<MeshRenderer>();
    });
    runtime.registerScene("two", [](Runtime& r) { r.createObject("Cam2")->addComponent<SceneCamera>(); });
    runtime.loadScene("one");
    ASSERT_NE(SceneCamera::main(), nullptr);
    EXPECT_EQ(SceneCamera::main()->name(), "Cam1");
    EXPECT_EQ(registry.meshRenderers().size(), 1u);
    // Loading replaces the scene within the call: Cam1 must no longer win as the earlier camera,
    // and Mesh1 must be gone without a frame being run.
    runtime.loadScene("two");
    ASSERT_NE(SceneCamera::main(), nullptr);
    EXPECT_EQ(SceneCamera::main()->name(), "Cam2");
    EXPECT_TRUE(registry.meshRenderers().empty());
}

TEST_F(SceneRegistryTest, TheEnvironmentEnabledLastIsTheOneInUse) {
    EXPECT_EQ(registry.environment(), nullptr);
    auto* first = runtime.createObject("Grass")->addComponent<Environment>();
    auto* second = runtime.createObject("Desert")->addComponent<Environment>();
    EXPECT_EQ(registry.environment(), second);
    // Disabling the current environment falls back to the one enabled before it. Enabling it again
    // puts it last once more, and disabling Grass, which is not in use, then changes nothing.
    second->setEnabled(false);
    EXPECT_EQ(registry.environment(), first);
    second->setEnabled(true);
    EXPECT_EQ(registry.environment(), second);
    first->setEnabled(false);
    EXPECT_EQ(registry.environment(), second);
}

TEST(MeshRendererTest, BlobShadowFollowsPositionHeadingAndScale) {
    Runtime runtime;
    SceneObject* o = runtime.createObject("Car");
    auto* m = o->addComponent<MeshRenderer>();
    m->shadowSize = {2.0f, 4.0f};
    m->shadowAlpha = 0.6f;
    o->transform().setPosition({1.75f, 0.3f, 12.0f});
    o->transform().setLocalScale({1.5f, 1.0f, 0.5f});
    o->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // The shadow's size is scaled by the object's x and z scale: 2 * 1.5 = 3 across and 4 * 0.5 =
    // 2 along.
    const BlobShadow s = m->blobShadow();
    EXPECT_FLOAT_EQ(s.position.x, 1.75f);
    EXPECT_FLOAT_EQ(s.position.z, 12.0f);
    EXPECT_FLOAT_EQ(s.size.x, 3.0f);
    EXPECT_FLOAT_EQ(s.size.y, 2.0f);
    EXPECT_FLOAT_EQ(s.alpha, 0.6f);
    // The shadow's across axis (cos yaw, 0, -sin yaw) is the object's right vector.
    const glm::vec3 right = o->transform().right();
    // Comparing cosine and sine rather than the angle accepts a yaw that differs by a full turn.
    // For the heading of 90 degrees the right vector is about (0, 0, -1).
    EXPECT_NEAR(std::cos(s.yaw), right.x, 1e-5f);
    EXPECT_NEAR(-std::sin(s.yaw), right.z, 1e-5f);
}

} // namespace
} // namespace engine
