#include "App/CommandLine.h"
#include "App/GameRunner.h"
#include "Content/ContentRegistry.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Button.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/TileControl/TilesMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velkora;

namespace {

class RaceSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RunOptions options;
        options.headless = true;
        options.ads = "off";
        app::installEngineSystems(runtime, options);
        registerContent(runtime);
        ASSERT_TRUE(runtime.loadScene("race"));
    }
    void TearDown() override { runtime.shutdown(); }
    // Whole frames only, with the fraction dropped: run(0.1f) gives 6 frames and run(60.0f) gives
    // 3600.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            runtime.frame(1.0f / 60.0f);
        }
    }
    // Declared before the runtime so that it is destroyed after it, since members are destroyed in
    // reverse order.
    test::ScopedServices services;
    engine::Runtime runtime;
};

TEST_F(RaceSceneTest, RoadMovesAtTheDrivingSpeedAndRecyclesInRingOrder) {
    run(0.1f);
    TilesMaster* road = runtime.findComponent<TilesMaster>();
    ASSERT_NE(road, nullptr);
    ASSERT_GE(road->tiles.size(), 3u);
    RaceMaster* race = RaceMaster::instance.get();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->playerCarReference);
    const float z0 = road->tiles[0]->transform().position().z;
    // Read before the frame, because the frame may change the speed. At a speed of 30 the tile
    // should move 0.5 towards -z.
    const float speed = race->playerCarReference->RawDrivingSpeed();
    runtime.frame(1.0f / 60.0f);
    EXPECT_NEAR(road->tiles[0]->transform().position().z, z0 - speed / 60.0f, 1e-3f);

    run(60.0f);
    EXPECT_GT(race->DistanceTraveled(), 600);
    // The ring stays one unbroken strip: each tile starts where the one before it in the ring ends,
    // apart from the single seam at the farthest tile.
    std::vector<float> z;
    for (BaseTile* t : road->tiles) {
        z.push_back(t->transform().position().z);
    }
    // A tile is 60 long. Three tiles at 60, 120 and 0 have gaps of 60, -120 and 60 around the
    // ring, so only the step from 120 back to 0 counts. Tiles recycled out of order would add more
    // seams.
    int seams = 0;
    for (size_t i = 0; i < z.size(); ++i) {
        const float next = z[(i + 1) % z.size()];
        seams += std::abs(next - z[i] - 60.0f) > 0.01f;
    }
    EXPECT_EQ(seams, 1) << "tiles were recycled in ring order";
    const float nearest = *std::min_element(z.begin(), z.end());
    // A tile that starts at -90 ends at -30, so it may lie half a tile length behind the origin
    // before it has to move.
    EXPECT_GT(nearest, -90.0f) << "passed tiles were moved ahead";
    EXPECT_LE(nearest, 0.0f) << "the car stands on the road";
    EXPECT_TRUE(race->IsGameOn());
}

} // namespace

namespace {

// Restart, back to the garage, and leaving a paused race (after the advert that the test
// network, switched off here, does not show): each loads its scene behind the loading bar with
// the race frozen meanwhile, and the next scene starts unfrozen.
TEST_F(RaceSceneTest, HudButtonsLoadTheirSceneThroughTheLoadingBar) {
    using Pick = engine::Button* RaceHudLayout::*;
    const struct {
        Pick button;
        const char* scene;
    } cases[] = {{&RaceHudLayout::restartButton, "race"},
                 {&RaceHudLayout::garageButton, "garage"},
                 {&RaceHudLayout::quitYesButton, "garage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ASSERT_TRUE(runtime.loadScene("race"));
        run(0.1f);
        auto* layout = runtime.findComponent<RaceHudLayout>();
        ASSERT_NE(layout, nullptr);
        engine::Button* b = layout->*c.button;
        ASSERT_NE(b, nullptr);
        const int loads = runtime.sceneLoadCount();
        engine::Time::setTimeScale(0.0f); // as from the pause menu
        b->onClick.invoke();
        run(0.7f);
        EXPECT_EQ(runtime.sceneLoadCount(), loads) << "still loading";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the race stands still behind the bar";
        run(3.0f);
        EXPECT_EQ(runtime.sceneLoadCount(), loads + 1);
        EXPECT_EQ(runtime.activeSceneName(), c.scene);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

} // namespace
