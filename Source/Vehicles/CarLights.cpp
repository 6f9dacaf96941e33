/*
 * Checks at awake that the stop lights were assigned beforehand, and only logs an error if not.
 */
#include "Source/Vehicles/CarLights.h"

#include "Engine/Core/Log.h"

namespace velkora {

void CarLights::awake() {
    if (!carStopLights) {
        engine::Log::error("Stop lights are null");
    }
}

} // namespace velkora
