/*
 * Checks the ring of road tiles: how it is laid out, when a tile that has been passed moves to the
 * far end, and when the road stands still. The templates are built in code, each a tile with a
 * connection point 40 units on, an edge marker and a trigger that names the tile as its root.
 * build() registers them, creates the tiles master and runs two frames at speed 0, so the tests
 * start from a ring that has been laid but has not rolled.
 */
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/TileControl/TilesMaster.h"
#include "Source/TileControl/TilesTrigger.h"
#include "Tests/Support/RaceFixture.h"

#include <gtest/gtest.h>

using namespace velkora;
using velkora::test::RaceFixture;

namespace {

constexpr float kLength = 40.0f;

void registerTile(engine::Runtime& r, const std::string& name, float triggerZ) {
    // The lambda keeps its own copy of triggerZ, since it can be called after registerTile has
    // returned.
    r.registerTemplate(name, [triggerZ](engine::Runtime& rt) {
        engine::SceneObject* root = rt.createObject("tile");
        auto* tile = root->addComponent<GrassTile>();
        engine::SceneObject* end = rt.createObject("Connection", &root->transform());
        end->transform().setLocalPosition({0, 0, kLength});
        engine::SceneObject* edge = rt.createObject("Edge", &root->transform());
        edge->transform().setLocalPosition({7, 0, 0});
        tile->tileConnectionPoint = &end->transform();
        tile->edgePoint = &edge->transform();
        engine::SceneObject* trig = rt.createObject("Trigger", &root->transform());
        trig->transform().setLocalPosition({0, 0, triggerZ});
        trig->addComponent<engine::BoxCollider>();
        trig->addComponent<TilesTrigger>()->rootGameObject = root;
        return root;
    });
}

class RoadTilesTest : public ::testing::Test {
protected:
    void build(std::vector<std::string> templates, float triggerZ = kLength) {
        for (const auto& t : templates) {
            registerTile(f.runtime, t, triggerZ);
        }
        // The list is moved out only after the loop above has read it; from here on templates must
        // not be relied on.
        f.gameData.tilesWorldA_Templates = std::move(templates);
        f.gameData.tilesPoolSize = 3;
        {
            engine::Runtime::BuildScope scope(f.runtime);
            engine::SceneObject* o = f.runtime.createObject("Road");
            master = o->addComponent<TilesMaster>();
            master->tilesParent = &f.runtime.createObject("Tiles")->transform();
        }
        f.car->setRawDrivingSpeed(0.0f);
        f.frames(2);
    }
    std::vector<float> tileZ() const {
        std::vector<float> z;
        for (auto* t : master->tiles) {
            z.push_back(t->transform().position().z);
        }
        return z;
    }
    RaceFixture f;
    TilesMaster* master = nullptr;
};

TEST_F(RoadTilesTest, RingStartsAtTheOriginInTileLengths) {
    build({"GrassA", "GrassB"});
    ASSERT_EQ(master->tiles.size(), 3u);
    EXPECT_EQ(tileZ(), (std::vector<float>{0, kLength, 2 * kLength}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(master->tiles[i]->sceneObject().name(), "Tile_" + std::to_string(i));
        EXPECT_EQ(master->tiles[i]->sceneObject().transform().parent(), master->tilesParent);
    }
}

TEST_F(RoadTilesTest, PassedTilesMoveToTheFarEndInRingOrder) {
    build({"GrassA"});
    // 20 units a second for 2.02 s is 40.4, just past the first trigger at 40, and 2 s more make
    // 80.4, past the second at 80. The tiles are compared with each other because the z of each
    // changes as the road moves.
    f.car->setRawDrivingSpeed(20.0f);
    // Tile_0's trigger is at its far end: after 40 units the car has passed it.
    f.seconds(2.02f);
    std::vector<float> z = tileZ();
    EXPECT_NEAR(z[0], z[2] + kLength, 1e-3f) << "Tile_0 now follows Tile_2";
    f.seconds(2.0f);
    z = tileZ();
    EXPECT_NEAR(z[1], z[0] + kLength, 1e-3f) << "then Tile_1 follows Tile_0";
}

TEST_F(RoadTilesTest, RoadStandsStillAtSpeedZeroAndWhenTheRaceIsNotOn) {
    build({"GrassA"});
    f.seconds(1.0f);
    EXPECT_EQ(tileZ(), (std::vector<float>{0, kLength, 2 * kLength}));
    f.race->setIsGameOn(false);
    // At speed 30 this second would carry the road 30 units, so if it stands still that is due to
    // the race being off.
    f.car->setRawDrivingSpeed(30.0f);
    f.seconds(1.0f);
    EXPECT_EQ(tileZ(), (std::vector<float>{0, kLength, 2 * kLength}));
}

TEST_F(RoadTilesTest, OnlyTheFirstOfTwoTemplatesIsEverUsed) {
    build({"GrassA", "GrassB"});
    // Templates are named after themselves; the spawned copies are renamed, so check what was built.
    for (int i = 0; i < 50; ++i) {
        // Fifty calls, so that a choice that varied from call to call would show.
        EXPECT_EQ(f.gameData.getTile(), "GrassA");
    }
}

TEST_F(RoadTilesTest, TriggerReportsOnlyOnceTheCarIsPastIt) {
    build({"GrassA"}, 0.0f); // trigger at the tile's origin, the car at z = 0
    EXPECT_EQ(tileZ()[0], 0.0f) << "equal z does not report";
    f.car->transform().setPosition({0, 0, 0.00005f});
    f.frames(1);
    EXPECT_EQ(tileZ()[0], 0.0f) << "less than 0.0001 ahead does not report";
    f.car->transform().setPosition({0, 0, 0.01f});
    f.frames(1);
    // The last tile lies at 80, so the passed one goes one length beyond it, to 120.
    EXPECT_EQ(tileZ()[0], 3 * kLength);
}

TEST_F(RoadTilesTest, EdgeMarkerIsAnnouncedWhenTilesStart) {
    // The capture has to be open before build(), because the event is raised while the tiles
    // start.
    engine::LogCapture log;
    f.car->sceneObject().setActive(false); // no listener
    build({"GrassA"});
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "No listeners found for event 'onTileEdgeRef'"));
}

} // namespace
