#pragma once

#include "Source/Game/Components/BaseSpawnPoint.h"

namespace velkora {

// A spawn point of the oncoming side: its cars drive towards the player in a two-way game and
// with the player in a one-way game.
class BackSpawnPoint : public BaseSpawnPoint {
protected:
    void decideDirection() override;
};

} // namespace velkora
