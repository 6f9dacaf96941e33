#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

namespace velkora {

// The delegate of the traffic cars' events: no arguments.
using onTrafficCar = engine::StaticEvent<>;

// A computer-driven car of the traffic.
class TrafficCar : public CustomMono {
public:
    // The crash is final (continue refused or missed).
    static inline onTrafficCar onAccident{"TrafficCar", "onAccident", "onTrafficCar",
                                          "No listeners found for event 'onAccident'"};
    // A damaging hit.
    static inline onTrafficCar onHit{"TrafficCar", "onHit", "onTrafficCar", "No listeners found for event 'onHit'"};
};

} // namespace velkora
