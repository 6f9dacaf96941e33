#pragma once

#include "Source/DataControl/BaseDataContainer.h"

#include <string>
#include <vector>

namespace velkora {

// The traffic car templates, by name (each carries a TrafficCar component). One list serves both
// game types: the spawn point decides whether a car drives with the player or towards it.
class TrafficResourcesContainer : public BaseDataContainer {
public:
    static inline TrafficResourcesContainer* instance = nullptr;

    std::vector<std::string> trafficCars;

    TrafficResourcesContainer() = default;
    ~TrafficResourcesContainer() override;
    TrafficResourcesContainer(const TrafficResourcesContainer&) = delete;
    TrafficResourcesContainer& operator=(const TrafficResourcesContainer&) = delete;

    void initializeContainer() override;

    // A template at an index drawn from [0, count); empty when there are none.
    std::string getRandomTrafficCar() const;
};

} // namespace velkora
