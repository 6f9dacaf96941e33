/*
 * Draws a random direction sign from the engine's float generator.
 */
#include "Source/DataControl/UtilityMethods.h"

#include "Engine/Core/Random.h"

namespace velkora {

int HelperMethods::getRandomSign() {
    return engine::Random::range(-10.0f, 10.0f) > 0.0f ? 1 : -1;
}

} // namespace velkora
