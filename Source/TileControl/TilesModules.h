/*
 * Declares the two parts of the road that TilesMaster drives through one interface.
 * initializeTilesModule has to run before any other work, because the spawner and the motor reach
 * the shared tile list through the master pointer without checking it.
 */
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Transform;
}

namespace velkora {

class TilesMaster;
class BaseTile;

class ITilesModule {
public:
    virtual ~ITilesModule() = default;
    virtual TilesMaster* tilesMaster() const = 0;
    virtual void initializeTilesModule(TilesMaster* master) = 0;
    virtual void updateTilesModule() = 0;
};

// Builds the ring of tiles at start and moves a passed tile to the far end.
class TilesSpawner : public ITilesModule {
public:
    TilesMaster* tilesMaster() const override { return tilesMaster_; }
    void initializeTilesModule(TilesMaster* master) override;
    // Nothing to do per frame: the spawner acts at start and when a passed tile is reported.
    void updateTilesModule() override {}

    void spawnFirstTiles(uint8_t amount);
    void spawnTile(const std::string& templateName, const glm::vec3& position, const std::string& name);
    void addTileToList(BaseTile* tile);
    void relocateTileToTopStack(BaseTile* tile);

    engine::Transform* tilesParent = nullptr;
    // Where the last recycled tile was put, in world space.
    glm::vec3 topStackTileSpawnPos{0.0f};

private:
    // Not owned; the master owns its modules.
    TilesMaster* tilesMaster_ = nullptr;
};

// Moves every tile towards the player by the driving speed.
class TilesMotor : public ITilesModule {
public:
    TilesMaster* tilesMaster() const override { return tilesMaster_; }
    void initializeTilesModule(TilesMaster* master) override { tilesMaster_ = master; }
    void updateTilesModule() override { moveTiles(); }
    void moveTiles();

    // moveTiles writes only z, so the road keeps its x and y.
    glm::vec3 motionDirection{0.0f};

private:
    TilesMaster* tilesMaster_ = nullptr;
    float deltaTime_ = 0.0f;
    float speed_ = 0.0f;
};

} // namespace velkora
