#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Game/Components/TrafficCarTrigger.h"

namespace velkora {

// The delegate of the disable trigger: the traffic car's scene object.
using onDisableTrigger = engine::StaticEvent<engine::SceneObject*>;

// A trigger volume that reports every traffic car reaching it, so the traffic master takes the
// car back.
class DisableTrigger : public TrafficCarTrigger {
public:
    static inline onDisableTrigger onTouchDisable{"DisableTrigger", "onTouchDisable", "onDisableTrigger",
                                                  "No listeners found for event 'onTouchDisable'"};

protected:
    void trafficCarEntered(engine::SceneObject& trafficCar) override { onTouchDisable.raise(&trafficCar); }
};

} // namespace velkora
