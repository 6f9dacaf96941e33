/*
 * Lays the first tiles end to end, slides them along z and puts passed ones back at the far end.
 * Both modules work on the master's tile list, whose order stands for the ring: a recycled tile
 * changes its position in the world, not its index.
 */
#include "Source/TileControl/TilesModules.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/TileControl/TilesMaster.h"

#include <algorithm>

namespace velkora {

void TilesSpawner::initializeTilesModule(TilesMaster* master) {
    tilesMaster_ = master;
    tilesParent = master ? master->tilesParent : nullptr;
}

void TilesSpawner::spawnFirstTiles(uint8_t amount) {
    engine::Runtime& runtime = engine::Runtime::current();
    for (uint8_t i = 0; i < amount; ++i) {
        const std::string templateName = GameDataContainer::instance->getTile();
        if (templateName.empty()) {
            engine::Log::error("No road tile template for the current world");
            return;
        }
        // The template is not in the scene: its connection marker's world position is the
        // tile's length vector.
        glm::vec3 length(0.0f);
        if (engine::SceneObject* proto = runtime.prototype(templateName)) {
            if (auto* tile = proto->getComponent<BaseTile>(); tile && tile->tileConnectionPoint) {
                length = tile->tileConnectionPoint->position() - proto->transform().position();
            }
        }
        // Tile i starts at i times its own template's length: with a length of 20 along z, the
        // tiles start at 0, 20, 40 and so on. They meet exactly only when the templates share one
        // length.
        spawnTile(templateName, length * static_cast<float>(i), "Tile_" + std::to_string(i));
    }
}

void TilesSpawner::spawnTile(const std::string& templateName, const glm::vec3& position, const std::string& name) {
    engine::SceneObject* copy =
        engine::Runtime::current().instantiate(templateName, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!copy) {
        return;
    }
    copy->setName(name);
    if (tilesParent) {
        copy->transform().setParent(tilesParent, true);
    }
    if (auto* tile = copy->getComponent<BaseTile>()) {
        addTileToList(tile);
    }
}

void TilesSpawner::addTileToList(BaseTile* tile) {
    auto& tiles = tilesMaster_->tiles;
    // A tile listed twice would be moved twice per frame by the motor.
    if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) {
        tiles.push_back(tile);
    }
}

void TilesSpawner::relocateTileToTopStack(BaseTile* tile) {
    auto& tiles = tilesMaster_->tiles;
    const auto it = std::find(tiles.begin(), tiles.end(), tile);
    if (it == tiles.end() || tiles.empty()) {
        return; // not one of this road's tiles
    }
    size_t k = static_cast<size_t>(it - tiles.begin());
    // The tile goes behind its predecessor in the ring, and index 0 wraps to the last one. With
    // five tiles, passing tile 0 places it at the end of tile 4; passing tile 1 next places it at
    // the end of tile 0, which is by then the farthest. This relies on tiles being passed in list
    // order.
    if (k == 0) {
        k = tiles.size();
    }
    engine::Transform* previousEnd = tiles[k - 1]->getTileConnectionPoint();
    if (!previousEnd) {
        return;
    }
    topStackTileSpawnPos = previousEnd->position();
    tile->transform().setPosition(topStackTileSpawnPos);
    if (!tile->sceneObject().activeSelf()) {
        tile->sceneObject().setActive(true);
    }
}

void TilesMotor::moveTiles() {
    deltaTime_ = engine::Time::deltaTime();
    speed_ = GameDataContainer::instance->tilesMoveSpeed;
    // At speed 30 and a frame of 0.02 s each tile moves by -0.6 in z. All tiles get the same
    // vector, so the joints between them stay closed.
    motionDirection.z = -speed_ * deltaTime_;
    for (BaseTile* tile : tilesMaster_->tiles) {
        tile->moveTile(motionDirection);
    }
}

} // namespace velkora
