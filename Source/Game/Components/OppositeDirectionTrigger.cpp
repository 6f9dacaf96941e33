/*
 * Decides at start whether the opposite-lane volume takes part in the race: outside two-way games
 * it deactivates its own scene object, otherwise it sets up the trigger and layer. The game data
 * container must exist by then.
 */
#include "Source/Game/Components/OppositeDirectionTrigger.h"

#include "Engine/Physics/BoxCollider.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/GameDataContainer.h"

namespace velkora {

void OppositeDirectionTrigger::start() {
    if (GameDataContainer::instance->gameType != GAME_TYPE::TWO_WAYS) {
        sceneObject().setActive(false);
        return;
    }
    if (cBoxCollider) {
        cBoxCollider->setIsTrigger(true);
    }
    if (sceneObject().layer() != Constants::LAYER_OPP_DIR_NUM) {
        sceneObject().setLayer(Constants::LAYER_OPP_DIR_NUM);
    }
}

} // namespace velkora
