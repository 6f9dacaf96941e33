#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Game/Components/TrafficCarTrigger.h"

namespace velkora {

// The delegate of the enable trigger: no arguments.
using onEnableTrigger = engine::StaticEvent<>;

// A trigger volume that reports traffic cars reaching it. Nothing in the game listens, so every
// touch only logs the event's warning.
class EnableTrigger : public TrafficCarTrigger {
public:
    static inline onEnableTrigger onTouchEnable{"EnableTrigger", "onTouchEnable", "onEnableTrigger",
                                                "No listeners found for event 'onTouchEnable'"};

protected:
    void trafficCarEntered(engine::SceneObject&) override { onTouchEnable.raise(); }
};

} // namespace velkora
