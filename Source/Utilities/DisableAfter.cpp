/*
 * Starts one routine that waits, then deactivates the object; enabling it again starts no new
 * wait.
 */
#include "Source/Utilities/DisableAfter.h"

namespace velkora {

void DisableAfter::start() { startRoutine(disableLater()); }

engine::Routine DisableAfter::disableLater() {
    co_await engine::waitSeconds(timeInSec);
    sceneObject().setActive(false);
}

} // namespace velkora
