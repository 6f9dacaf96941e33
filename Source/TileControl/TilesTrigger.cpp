/*
 * Reports a tile as passed, either by comparing z positions each frame or by a collider overlap,
 * as one game setting decides. Setup waits for the first update, and the report goes out as a
 * static event, so the trigger needs no link to the road master.
 */
#include "Source/TileControl/TilesTrigger.h"

#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/GameData.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/TileControl/BaseTile.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

void TilesTrigger::initializeTile() {
    // Set before the checks, so setup runs once even when the root object is missing and the error
    // is not logged every frame.
    tileInit = true;
    if (!rootGameObject) {
        engine::Log::error("Root Game Object is null");
    } else {
        tile = rootGameObject->getComponent<BaseTile>();
    }
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(true);
    }
    UseCollider = GameData::useCollisionToTriggerTileSpawn;
    if (RaceMaster* race = RaceMaster::instance.get()) {
        playerCar = race->playerCarReference;
    }
}

void TilesTrigger::update() {
    if (!tileInit) {
        initializeTile();
    }
    if (!UseCollider) {
        monitorPosition();
    }
}

void TilesTrigger::monitorPosition() {
    BasePlayerCar* car = playerCar.get();
    if (!car) {
        // The car may announce itself after this trigger's first frame; without it the
        // tile could never be recycled, so keep asking the race master.
        if (RaceMaster* race = RaceMaster::instance.get()) {
            playerCar = race->playerCarReference;
        }
        car = playerCar.get();
        if (!car) {
            return;
        }
    }
    playerPosition = car->transform().position();
    triggerPosition = transform().position();
    // The car is past once its z exceeds the trigger's: car at 0, trigger at -0.5 gives 0.5 and a
    // report. The test holds no memory, so it reports every frame until the trigger is ahead
    // again.
    if (playerPosition.z - triggerPosition.z > 0.0001f) {
        reportToMaster(tile);
    }
}

void TilesTrigger::triggerEnter(engine::BoxCollider& other) {
    // UseCollider stays false until the first update has read the setting, so earlier overlaps are
    // ignored.
    if (UseCollider && other.sceneObject().compareTag(Constants::TAG_PLAYER)) {
        reportToMaster(tile);
    }
}

} // namespace velkora
