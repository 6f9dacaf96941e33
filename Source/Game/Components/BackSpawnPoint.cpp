/*
 * Picks a spawn point's driving direction from the game type; without a game data container it
 * falls back to forward.
 */
#include "Source/Game/Components/BackSpawnPoint.h"

#include "Source/DataControl/GameDataContainer.h"

namespace velkora {

void BackSpawnPoint::decideDirection() {
    const bool twoWays =
        GameDataContainer::instance && GameDataContainer::instance->gameType == GAME_TYPE::TWO_WAYS;
    direction = twoWays ? DIRECTION::BACK : DIRECTION::FORWARD;
}

} // namespace velkora
