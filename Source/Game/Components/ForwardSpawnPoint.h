#pragma once

#include "Source/Game/Components/BaseSpawnPoint.h"

namespace velkora {

// A spawn point whose cars always drive with the player.
class ForwardSpawnPoint : public BaseSpawnPoint {
protected:
    void decideDirection() override { direction = DIRECTION::FORWARD; }
};

} // namespace velkora
