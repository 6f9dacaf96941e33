#include "Source/Game/Components/BaseSpawnPoint.h"

namespace velkora {

void BaseSpawnPoint::awake() {
    initializeCustomMono();
    childObject = this;
    // Decided at creation as well as at start: the traffic master may place its first cars in
    // a frame in which it runs before this spawn point's start.
    decideDirection();
}

} // namespace velkora
