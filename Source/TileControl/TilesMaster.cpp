/*
 * Runs the road: builds the spawner and the motor, lays the first tiles, then updates both modules
 * while the race is on. Passed tiles arrive through the TilesTrigger event and go to the spawner,
 * independently of the frame update.
 */
#include "Source/TileControl/TilesMaster.h"

#include "Engine/Core/Log.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/TileControl/TilesTrigger.h"

namespace velkora {

void TilesMaster::awake() {
    initializeCustomMono();
    if (!tilesParent) {
        engine::Log::error("Tiles Parent is null");
    }
}

void TilesMaster::subscribe() { TilesTrigger::onTriggerEnter.add(this, &TilesMaster::recycleTiles); }

void TilesMaster::unsubscribe() { TilesTrigger::onTriggerEnter.remove(this, &TilesMaster::recycleTiles); }

void TilesMaster::start() {
    // The modules must exist first, since createTiles uses the spawner without a null check.
    createTileModules();
    createTiles();
}

void TilesMaster::createTileModules() {
    spawner_ = std::make_unique<TilesSpawner>();
    motor_ = std::make_unique<TilesMotor>();
    spawner_->initializeTilesModule(this);
    motor_->initializeTilesModule(this);
    // The list only borrows the modules; the two unique_ptr members own them.
    modules = {spawner_.get(), motor_.get()};
}

void TilesMaster::createTiles() { spawner_->spawnFirstTiles(GameDataContainer::instance->tilesPoolSize); }

void TilesMaster::updateModules(const std::array<ITilesModule*, 2>& list) {
    for (ITilesModule* m : list) {
        if (m) {
            m->updateTilesModule();
        }
    }
}

void TilesMaster::update() {
    RaceMaster* race = RaceMaster::instance.get();
    if (race && race->IsGameOn()) {
        updateModules(modules);
    }
}

void TilesMaster::recycleTiles(BaseTile* tile) {
    // The subscription starts on enable, but the spawner is made in start, so an event may come
    // before there is one.
    if (spawner_) {
        spawner_->relocateTileToTopStack(tile);
    }
}

} // namespace velkora
