/*
 * Gives a tile's centre line the mesh for the current game type; without a GameDataContainer the
 * road counts as not two-way, and without a MeshRenderer nothing is set.
 */
#include "Content/Templates/Tiles/CentreLine.h"

#include "Content/Art/ArtAssets.h"
#include "Content/Art/RoadTiles.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Source/DataControl/GameDataContainer.h"

namespace velkora {

void CentreLine::awake() {
    auto* renderer = getComponent<engine::MeshRenderer>();
    if (!renderer) {
        return;
    }
    const GameDataContainer* data = GameDataContainer::instance;
    const bool twoWays = data && data->gameType == GAME_TYPE::TWO_WAYS;
    renderer->mesh = art::ArtAssets::of(runtime()).mesh(art::centreLineMeshName(twoWays));
}

} // namespace velkora
