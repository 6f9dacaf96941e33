/*
 * Tests for traffic around its position in each update and stores the answer, so a value set
 * through setIsBusy lasts only until the next update.
 */
#include "Source/Game/Components/SpawnZone.h"

#include "Engine/Physics/Physics.h"
#include "Source/DataControl/Constants.h"

namespace velkora {

void SpawnZone::start() {
    sceneObject().setLayer(Constants::LAYER_SPAWN_ZONE_NUM);
}

void SpawnZone::update() {
    _isBusy = engine::Physics::checkSphere(transform().position(), Constants::OVERLAP_SPHERE_RADIUS_10,
                                           Constants::LAYER_TRAFFIC_MASK);
}

} // namespace velkora
