#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

namespace velkora::components {
// The race components' trigger delegate: no arguments.
using onTrigger = engine::StaticEvent<>;
} // namespace velkora::components

namespace velkora {

// The trigger volume of the opposite lane of a two-way road. Active only in two-way games.
class OppositeDirectionTrigger : public CustomMono {
public:
    static inline components::onTrigger onEnter{"OppositeDirectionTrigger", "onEnter", "onTrigger",
                                                "No listeners found for event 'onEnter'"};
    static inline components::onTrigger onExit{"OppositeDirectionTrigger", "onExit", "onTrigger",
                                               "No listeners found for event 'onExit'"};

    void sendEventEnter() { onEnter.raise(); }
    void sendEventExit() { onExit.raise(); }

    void triggerEnter(engine::BoxCollider& other) override { sendEventEnter(); }
    void triggerExit(engine::BoxCollider& other) override { sendEventExit(); }

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
};

} // namespace velkora
