/*
 * Checks a road tile's connection marker and announces its edge marker to listeners when the tile
 * starts. The three tile kinds run the same two steps.
 */
#include "Source/TileControl/BaseTile.h"

#include "Engine/Core/Log.h"

namespace velkora {

void BaseTile::initializeConnectionPoint() {
    // A missing marker is only logged; TilesSpawner tests for null before it places a tile by it.
    if (!tileConnectionPoint) {
        engine::Log::error("Tile Connection Point is null");
    }
}

void BaseTile::moveTile(const glm::vec3& direction) { transform().translate(direction); }

void BaseTile::sendReference(engine::Transform* point) {
    if (onTileEdgeRef.hasListeners()) {
        onTileEdgeRef.raise(point);
    } else {
        engine::Log::info("No listeners found for event 'onTileEdgeRef'");
    }
}

void GrassTile::initializeTile() {
    initializeConnectionPoint();
    sendReference(edgePoint);
}

void DesertTile::initializeTile() {
    initializeConnectionPoint();
    sendReference(edgePoint);
}

void SpecificTile::initializeTile() {
    initializeConnectionPoint();
    sendReference(edgePoint);
}

} // namespace velkora
