// The SceneRenderer's 3D part drawn into a real window (under Xvfb in CI): meshes from the
// registry, shadows, effects, the camera's pose and mirroring, the environment.
#include "Engine/Scene/SceneRenderer.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Effects/EffectRegistry.h"
#include "Engine/Effects/LineRenderer.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Environment.h"
#include "Engine/Scene/GraphicsQuality.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Engine/Scene/SceneCamera.h"
#include "Tests/Engine/Scene/SceneDrawHarness.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Pixels;
using test::SceneDrawHarness;

// Compares red, green and blue separately and ignores alpha; a difference equal to the tolerance
// still passes.
bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 6) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string str(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

constexpr glm::u8vec4 kRed{255, 0, 0, 255};

// One window serves the whole suite, while each test gets its own runtime and camera. SetUp
// attaches the runtime to the window and TearDown takes it off again, so nothing in the shared
// harness refers to a runtime that is gone.
class RenderSceneTest : public ::testing::Test {
protected:
    // When no window can be opened, harness_ stays null and skipReason_ holds the reason, which
    // SetUp reports for each test.
    static void SetUpTestSuite() { harness_ = SceneDrawHarness::open(skipReason_); }
    static void TearDownTestSuite() { harness_.reset(); }

    void SetUp() override {
        if (!harness_) {
            // Skipping here keeps the test body from running, but TearDown still runs, which is
            // why it checks harness_ again.
            GTEST_SKIP() << skipReason_;
        }
        SceneRenderer& renderer = harness_->attach(runtime);
        FrameSettings& d = renderer.defaults();
        // Without fog, an unlit box keeps its exact colour at any distance. The sky colours set
        // below are blue, white and grey, so no background pixel can pass for the red the tests
        // look for.
        d.fog.enabled = false;
        d.sky.zenith = {0, 0, 1};
        d.sky.horizon = {1, 1, 1};
        d.sky.ground = {0.5f, 0.5f, 0.5f};
        camera = runtime.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<SceneCamera>();
        camera->transform().setPosition({0.0f, 1.0f, -6.0f}); // looking along +z
    }
    void TearDown() override {
        if (harness_) {
            // The runtime is a member of the fixture and is destroyed after TearDown, so this is
            // the last point at which detaching is in time.
            harness_->detach();
        }
    }

    // Boxes share one mesh and differ in place and colour. They are unlit so that a pixel can be
    // compared directly with the colour given here.
    MeshRenderer* addBox(const std::string& name, const glm::vec3& position, const glm::vec4& colour) {
        SceneObject* o = runtime.createObject(name);
        o->transform().setPosition(position);
        auto* m = o->addComponent<MeshRenderer>();
        m->mesh = box_;
        m->material.colour = colour;
        m->material.unlit = true;
        return m;
    }
    // Pixels of the picture's left and right thirds at mid height that are near the colour.
    static std::pair<int, int> countLeftRight(const Pixels& p, glm::u8vec4 colour) {
        // The middle third counts for neither side: at 320 pixels, columns 0 to 105 are left and
        // 213 to 319 are right. A box near the centre therefore gives {0, 0}.
        int left = 0, right = 0;
        for (int x = 0; x < p.width; ++x) {
            if (!near(p.at(x, p.height / 2), colour)) {
                continue;
            }
            if (x < p.width / 3) {
                ++left;
            } else if (x >= 2 * p.width / 3) {
                ++right;
            }
        }
        return {left, right};
    }

    static inline std::unique_ptr<SceneDrawHarness> harness_;
    static inline std::string skipReason_;
    Runtime runtime;
    SceneObject* camera = nullptr;
    std::shared_ptr<const Mesh> box_ = std::make_shared<Mesh>(Mesh::box({1.0f, 1.0f, 1.0f}));
};

TEST_F(RenderSceneTest, EnabledMeshRenderersAreDrawnWherePlacedAndDisabledOnesAreNot) {
    MeshRenderer* box = addBox("Box", {2.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    auto [left, right] = countLeftRight(harness_->frame(runtime), kRed);
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 10) << "world +x is on the right of the picture";

    box->setEnabled(false);
    std::tie(left, right) = countLeftRight(harness_->frame(runtime), kRed);
    EXPECT_EQ(left + right, 0);

    box->setEnabled(true);
    box->sceneObject().transform().setPosition({-2.0f, 1.0f, 0.0f}); // moves with its object
    std::tie(left, right) = countLeftRight(harness_->frame(runtime), kRed);
    EXPECT_GT(left, 10);
    EXPECT_EQ(right, 0);
}

TEST_F(RenderSceneTest, ASuspendedRendererDrawsNothingUntilResumed) {
    addBox("Box", {0.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    SceneRenderer& renderer = *runtime.findSystem<SceneRenderer>();
    harness_->frame(runtime);
    // Counted after one ordinary frame, so the checks below measure only what suspending and
    // resuming change. The runtime's frame still runs while suspended, but the count must stand
    // still.
    const std::uint64_t drawn = renderer.framesDrawn();
    renderer.setSuspended(true);
    harness_->frame(runtime);
    EXPECT_EQ(renderer.framesDrawn(), drawn);
    renderer.setSuspended(false);
    const Pixels p = harness_->frame(runtime);
    EXPECT_EQ(renderer.framesDrawn(), drawn + 1);
    EXPECT_TRUE(near(p.at(p.width / 2, p.height / 2), kRed)) << str(p.at(p.width / 2, p.height / 2));
}

TEST_F(RenderSceneTest, AMirroredCameraSwapsLeftAndRight) {
    addBox("Box", {2.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    // Finds the first and last red column at mid height. Both are -1 when there is no red, which
    // the assertion below also catches.
    const auto redColumns = [](const Pixels& p) {
        int first = -1, last = -1;
        for (int x = 0; x < p.width; ++x) {
            if (near(p.at(x, p.height / 2), kRed)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return std::pair{first, last};
    };
    const auto [first, last] = redColumns(harness_->frame(runtime));
    // The whole box must lie right of the centre, or a picture that was not mirrored could pass
    // for a mirrored one.
    ASSERT_GT(first, SceneDrawHarness::kWidth / 2);

    // What the game's camera projection component does: the projection mirrored left to right.
    SceneCamera* cam = camera->getComponent<SceneCamera>();
    const float aspect = float(SceneDrawHarness::kWidth) / float(SceneDrawHarness::kHeight);
    // The matrix is built from the camera's own projection at the window's aspect, so mirroring is
    // the only difference between the two pictures.
    cam->projectionMatrix = Camera::mirroredX(cam->projection(aspect));
    const auto [mirroredFirst, mirroredLast] = redColumns(harness_->frame(runtime));
    // Column x moves to width - 1 - x, so the old last column becomes the new first one. A box on
    // columns 200 to 230 would move to 89 to 119. One pixel of slack allows for rounding at the
    // edges.
    EXPECT_NEAR(mirroredFirst, SceneDrawHarness::kWidth - 1 - last, 1);
    EXPECT_NEAR(mirroredLast, SceneDrawHarness::kWidth - 1 - first, 1);
}

TEST_F(RenderSceneTest, TheCameraPoseComesFromItsTransform) {
    addBox("Box", {0.0f, 1.0f, 0.0f}, {1, 0, 0, 1});
    EXPECT_TRUE(
        near(harness_->frame(runtime).at(SceneDrawHarness::kWidth / 2, SceneDrawHarness::kHeight / 2), kRed));
    camera->transform().setEulerAngles({0.0f, 180.0f, 0.0f}); // now looking away from the box
    const Pixels away = harness_->frame(runtime);
    const auto [left, right] = countLeftRight(away, kRed);
    EXPECT_EQ(left + right, 0);
    EXPECT_FALSE(near(away.at(SceneDrawHarness::kWidth / 2, SceneDrawHarness::kHeight / 2), kRed));
}

TEST_F(RenderSceneTest, TheEnvironmentEnabledLastColoursTheSky) {
    // The top row looks 30 degrees up: the default sky's blue zenith mixed with its white horizon.
    const Pixels plain = harness_->frame(runtime);
    const glm::u8vec4 blue = plain.at(SceneDrawHarness::kWidth / 2, 0);
    EXPECT_GT(blue.b, 240) << str(blue);
    // Blue is full in both the zenith and the horizon colour, so it stays high in any mix of them.
    // Only red shows how much of the zenith is in the pixel.
    EXPECT_LT(blue.r, 160) << str(blue);

    auto* desert = runtime.createObject("Desert")->addComponent<Environment>();
    desert->sky.zenith = {1.0f, 0.5f, 0.0f};
    desert->sky.horizon = {1.0f, 0.9f, 0.7f};
    const Pixels orange = harness_->frame(runtime);
    const glm::u8vec4 top = orange.at(SceneDrawHarness::kWidth / 2, 0);
    EXPECT_GT(top.r, 200) << str(top);
    // Here red is full in both colours, and blue tells them apart: 0 at the zenith, about 178 at
    // the horizon.
    EXPECT_LT(top.b, 100) << str(top);

    // With the only environment disabled, the sky must go back to the renderer's defaults, the
    // same colours as in the first picture.
    desert->setEnabled(false);
    EXPECT_TRUE(near(harness_->frame(runtime).at(SceneDrawHarness::kWidth / 2, 0), plain.at(160, 0), 3));
}

TEST_F(RenderSceneTest, BlobShadowsDarkenTheGroundUnderTheirObject) {
    SceneObject* ground = runtime.createObject("Ground");
    auto* g = ground->addComponent<MeshRenderer>();
    g->mesh = std::make_shared<Mesh>(Mesh::plane({40.0f, 40.0f}));
    g->material.unlit = true;
    g->material.colour = {0.8f, 0.8f, 0.8f, 1.0f};
    // Six up and six back with a pitch of 45 degrees puts the origin, where the car stands, at the
    // centre of the picture.
    camera->transform().setPosition({0.0f, 6.0f, -6.0f});
    camera->transform().setEulerAngles({45.0f, 0.0f, 0.0f}); // looking down at the origin

    SceneObject* car = runtime.createObject("Car");
    car->transform().setPosition({0.0f, 0.5f, 0.0f});
    auto* shadowOnly = car->addComponent<MeshRenderer>(); // no mesh: the shadow alone
    shadowOnly->castsBlobShadow = true;
    shadowOnly->shadowSize = {3.0f, 3.0f};
    shadowOnly->shadowAlpha = 0.8f;

    const int cx = SceneDrawHarness::kWidth / 2, cy = SceneDrawHarness::kHeight / 2;
    const Pixels shaded = harness_->frame(runtime);
    const glm::u8vec4 under = shaded.at(cx, cy);
    // Taken from the same row, so it shows the same ground, but far to the left of a shadow only 3
    // units wide.
    const glm::u8vec4 beside = shaded.at(10, cy);
    EXPECT_LT(int(under.r) + 60, int(beside.r)) << "under " << str(under) << ", beside " << str(beside);

    shadowOnly->castsBlobShadow = false;
    // The ground is unlit and evenly coloured, so without the shadow the centre must match the
    // pixel beside it.
    EXPECT_TRUE(near(harness_->frame(runtime).at(cx, cy), beside, 4));
}

// The preset is read at every frame drawn, so a change shows in the very next one, also with the
// game's time scale at 0 (a paused settings screen).
TEST_F(RenderSceneTest, QualityPresetsAndTheSceneResolutionChangeWhatIsDrawnAtOnce) {
    FrameSettings& d = harness_->attach(runtime).defaults();
    // SetUp switched the fog off; this test needs it, because its end decides which distant meshes
    // are culled. The camera stands at z = -6, so the boxes at z = 30 and z = 60 are 36 and 66
    // away, one inside and one outside an end of 40.
    d.fog.enabled = true;
    d.fog.start = 10.0f;
    d.fog.end = 40.0f;
    SceneObject* ground = runtime.createObject("Ground");
    auto* g = ground->addComponent<MeshRenderer>();
    g->mesh = std::make_shared<Mesh>(Mesh::plane({20.0f, 20.0f}));
    g->material.unlit = true;
    MeshRenderer* car = addBox("Car", {0.0f, 0.5f, 0.0f}, {1, 0, 0, 1});
    car->castsBlobShadow = true;
    addBox("InTheFogAtLowPresets", {0.0f, 1.0f, 30.0f}, {0, 1, 0, 1}); // fog end 40, or 24 at preset 0
    addBox("BeyondTheFog", {0.0f, 1.0f, 60.0f}, {0, 0, 1, 1});
    MeshRenderer* pebble = addBox("Pebble", {3.0f, 0.0f, 20.0f}, {1, 1, 0, 1});
    pebble->sceneObject().transform().setLocalScale(glm::vec3(0.2f)); // small and far: a detail
    runtime.time().timeScale = 0.0f;

    struct Case {
        int preset;
        float renderScale; // the scene's resolution, set apart from the preset
        int shadows;
        int culled; // of the five meshes
    };
    // The cases share one runtime, so each also checks that the settings of the one before are
    // fully replaced. The last two keep the preset and change only the resolution, which must
    // leave shadows and culling as they were.
    const Case cases[] = {
        {5, 1.0f, 1, 1}, // only what lies beyond the fog
        {2, 1.0f, 1, 2}, // view distance 0.8: the fog ends at 32; and the pebble
        {0, 1.0f, 0, 3}, // the fog ends at 24: the box in it goes too
        {5, 0.5f, 1, 1}, {5, 1.0f, 1, 1},
    };
    for (const Case& c : cases) {
        runtime.system<GraphicsQuality>().setPreset(c.preset);
        d.renderScale = c.renderScale;
        const Pixels picture = harness_->frame(runtime);
        const FrameStats& stats = harness_->renderer().lastFrameStats();
        // The statistics give the size the scene was drawn at, not the window's: at a scale of 0.5
        // that is 160 x 90.
        EXPECT_EQ(stats.sceneHeight, int(SceneDrawHarness::kHeight * c.renderScale)) << "preset " << c.preset;
        EXPECT_EQ(stats.sceneWidth, int(SceneDrawHarness::kWidth * c.renderScale)) << "preset " << c.preset;
        EXPECT_EQ(stats.shadows, c.shadows) << "preset " << c.preset;
        EXPECT_EQ(stats.culledMeshes, c.culled) << "preset " << c.preset;
        // Whatever the scene's resolution, it fills the window: the red box stands in the middle.
        int red = 0, redInMiddle = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // The wide tolerance leaves room for box edges that change colour when a smaller
                // scene is stretched to the window.
                if (near(picture.at(x, y), kRed, 60)) {
                    ++red;
                    // Adds 1 for a red pixel less than 40 columns from the centre, which is
                    // columns 121 to 199. If the scene filled only part of the window, the box
                    // would fall outside them.
                    redInMiddle += std::abs(x - picture.width / 2) < picture.width / 8;
                }
            }
        }
        EXPECT_GT(red, 400) << "preset " << c.preset;
        EXPECT_GT(redInMiddle, red * 9 / 10) << "preset " << c.preset;
    }
}

TEST_F(RenderSceneTest, LineRenderersOfTheEffectRegistryAreDrawn) {
    runtime.system<EffectRegistry>();
    SceneObject* o = runtime.createObject("Line");
    auto* line = o->addComponent<LineRenderer>();
    // The line runs at the camera's own height and straight across its view, so it must cover the
    // centre pixel.
    const glm::vec3 points[] = {{-3.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 0.0f}};
    line->setPositions(points);
    line->setWidth(0.5f, 0.5f);
    line->setColours({0, 1, 0, 1}, {0, 1, 0, 1});
    const Pixels p = harness_->frame(runtime);
    const glm::u8vec4 mid = p.at(SceneDrawHarness::kWidth / 2, SceneDrawHarness::kHeight / 2);
    EXPECT_GT(mid.g, 200) << str(mid);
    // The background at the horizon is bright in green as well, so only the low red proves that
    // the pixel shows the line.
    EXPECT_LT(mid.r, 60) << str(mid);

    line->setEnabled(false);
    const glm::u8vec4 gone =
        harness_->frame(runtime).at(SceneDrawHarness::kWidth / 2, SceneDrawHarness::kHeight / 2);
    EXPECT_FALSE(near(gone, mid, 30)) << str(gone);
}

} // namespace
} // namespace engine
