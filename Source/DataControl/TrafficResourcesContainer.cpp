/*
 * Publishes the container through a shared pointer and hands out randomly drawn traffic template
 * names.
 */
#include "Source/DataControl/TrafficResourcesContainer.h"

#include "Engine/Core/Random.h"

namespace velkora {

TrafficResourcesContainer::~TrafficResourcesContainer() {
    if (instance == this) {
        instance = nullptr;
    }
}

void TrafficResourcesContainer::initializeContainer() {
    instance = this;
}

std::string TrafficResourcesContainer::getRandomTrafficCar() const {
    if (trafficCars.empty()) {
        return {};
    }
    // The upper bound is exclusive: three cars give index 0, 1 or 2.
    return trafficCars[static_cast<size_t>(engine::Random::range(0, static_cast<int>(trafficCars.size())))];
}

} // namespace velkora
