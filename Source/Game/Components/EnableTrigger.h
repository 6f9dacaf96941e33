#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

namespace velkora {

// The delegate of the enable trigger: no arguments.
using onEnableTrigger = engine::StaticEvent<>;

// A trigger volume that reports traffic cars reaching it. Nothing in the game listens, so every
// touch only logs the event's warning.
class EnableTrigger : public CustomMono {
public:
    static inline onEnableTrigger onTouchEnable{"EnableTrigger", "onTouchEnable", "onEnableTrigger",
                                                "No listeners found for event 'onTouchEnable'"};

    void triggerEnter(engine::BoxCollider& other) override;

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
};

} // namespace velkora
