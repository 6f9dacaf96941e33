#pragma once

#include "Source/TileControl/TilesModules.h"
#include "Source/Utilities/CustomMono.h"
#include "Source/Utilities/IMessaging.h"

#include <array>
#include <memory>
#include <vector>

namespace velkora {

class ITilesMaster {
public:
    virtual ~ITilesMaster() = default;
    virtual TilesSpawner* tilesSpawner() const = 0;
    virtual TilesMotor* tilesMotor() const = 0;
    virtual void createTileModules() = 0;
};

// The endless road: a short ring of tiles that slide towards the player and are moved, one
// at a time, from behind the car to the far end of the road.
class TilesMaster : public CustomMono, public ITilesMaster, public IMessaging {
public:
    engine::Transform* tilesParent = nullptr;
    std::array<ITilesModule*, 2> modules{};
    std::vector<BaseTile*> tiles; // ring order; tiles live as long as the race scene

    TilesSpawner* tilesSpawner() const override { return spawner_.get(); }
    TilesMotor* tilesMotor() const override { return motor_.get(); }
    void createTileModules() override;
    void createTiles();
    void updateModules(const std::array<ITilesModule*, 2>& list);
    void recycleTiles(BaseTile* tile);
    void subscribe() override;
    void unsubscribe() override;

protected:
    void awake() override;
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override;
    void update() override;

private:
    std::unique_ptr<TilesSpawner> spawner_;
    std::unique_ptr<TilesMotor> motor_;
};

} // namespace velkora
