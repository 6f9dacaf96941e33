/*
 * Builds the road tiles of both worlds as object trees and registers one template per world and
 * variant. Each registered callback carries just its variant number and runs buildTile, which ties
 * the markers and the pass trigger to the tile component, then hangs the road, its centre line and
 * the scenery below the root. Road meshes are chosen by world alone, so the variants of one world
 * differ in their scenery layout.
 */
#include "Content/Templates/Tiles/TileTemplates.h"

#include "Content/Art/ArtAssets.h"
#include "Content/Art/RoadTiles.h"
#include "Content/Templates/Tiles/CentreLine.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Source/DataControl/Constants.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/TileControl/TilesTrigger.h"

#include <glm/gtx/matrix_decompose.hpp>

#include <string>

namespace velkora {

namespace {

// One tile: its root with the tile component, the two markers and the pass trigger. The
// road surface and scenery are dressed on by the art (children named "Road" and "Scenery").
template <class TileKind> engine::SceneObject* buildTile(engine::Runtime& r, art::World world, int variant) {
    // Default marker values, the same for both worlds and each variant, so tiles of different
    // kinds have their connection point, edge and trigger in the same places.
    const art::TileMarkers markers;
    engine::SceneObject* root = r.createObject("tile");
    auto* tile = root->addComponent<TileKind>();

    engine::SceneObject* connection = r.createObject("ConnectionPoint", &root->transform());
    connection->transform().setLocalPosition(markers.connectionPoint);
    tile->tileConnectionPoint = &connection->transform();

    engine::SceneObject* edge = r.createObject("EdgePoint", &root->transform());
    edge->transform().setLocalPosition(markers.edgePoint);
    tile->edgePoint = &edge->transform();

    engine::SceneObject* trigger = r.createObject("TilesTrigger", &root->transform());
    trigger->setLayer(Constants::LAYER_TILE_TRIGGER_NUM);
    trigger->transform().setLocalPosition(markers.triggerCentre);
    auto* box = trigger->addComponent<engine::BoxCollider>();
    box->setSize(markers.triggerSize);
    box->setIsTrigger(true);
    trigger->addComponent<TilesTrigger>()->rootGameObject = root;

    art::ArtLibrary& art = art::ArtAssets::of(r);
    engine::SceneObject* road = r.createObject("Road", &root->transform());
    road->setLayer(8); // the road layer (Constants::LAYER_ROAD_MASK = 1 << 8)
    road->addComponent<engine::MeshRenderer>()->mesh = art.mesh(art::roadMeshName(world));
    engine::SceneObject* centre = r.createObject("CentreLine", &road->transform());
    centre->setLayer(8);
    // Starts without a mesh. CentreLine::awake looks for this renderer on its own object and gives
    // up if there is none, so the two belong together.
    centre->addComponent<engine::MeshRenderer>();
    centre->addComponent<CentreLine>(); // its mesh follows the game type

    engine::SceneObject* scenery = r.createObject("Scenery", &root->transform());
    // The seed is the variant plus one, so "TileGrassC" (variant 2) passes 3, and each build of a
    // template passes the same seed.
    const art::TileLayout layout = art::buildTileLayout(world, variant, static_cast<uint64_t>(variant) + 1);
    for (const art::ScenePlacement& p : layout.scenery) {
        engine::SceneObject* piece = r.createObject(p.mesh, &scenery->transform());
        glm::vec3 scale, translation, skew;
        glm::quat rotation;
        glm::vec4 perspective;
        // The transform takes position, rotation and scale separately, so the placement matrix is
        // split. Skew and perspective are dropped: a placement that had them would look different
        // here.
        glm::decompose(p.transform, scale, rotation, translation, skew, perspective);
        piece->transform().setLocalPosition(translation);
        piece->transform().setLocalRotation(rotation);
        piece->transform().setLocalScale(scale);
        piece->addComponent<engine::MeshRenderer>()->mesh = art.mesh(p.mesh);
    }
    return root;
}

} // namespace

void registerTileTemplates(engine::Runtime& runtime) {
    // Indexed by variant, so art::kTileVariants must not exceed the four letters; a fifth variant
    // needs a fifth letter first.
    const char* letters[] = {"A", "B", "C", "D"};
    for (int v = 0; v < art::kTileVariants; ++v) {
        runtime.registerTemplate(std::string("TileGrass") + letters[v], [v](engine::Runtime& r) {
            return buildTile<GrassTile>(r, art::World::Grass, v);
        });
        runtime.registerTemplate(std::string("TileDesert") + letters[v], [v](engine::Runtime& r) {
            return buildTile<DesertTile>(r, art::World::Desert, v);
        });
    }
}

} // namespace velkora
