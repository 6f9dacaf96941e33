#pragma once

#include "Source/Utilities/CustomMono.h"

namespace velkora {

// The way a car placed at a spawn point drives: with the player, or towards the player.
enum class DIRECTION { FORWARD = 0, BACK = 1 };

// A lane's spawn point. The concrete spawn point (forward or back) sets `childObject` to itself
// at creation and decides `direction` from the game type.
class BaseSpawnPoint : public CustomMono {
public:
    DIRECTION direction = DIRECTION::FORWARD;
    BaseSpawnPoint* childObject = nullptr; // this component itself once created

protected:
    void awake() override;
    void start() override { decideDirection(); }
    // Sets `direction` for the current game type.
    virtual void decideDirection() {}
};

} // namespace velkora
