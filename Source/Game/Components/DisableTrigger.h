#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

namespace velkora {

// The delegate of the disable trigger: the traffic car's scene object.
using onDisableTrigger = engine::StaticEvent<engine::SceneObject*>;

// A trigger volume that reports every traffic car reaching it, so the traffic master takes the
// car back.
class DisableTrigger : public CustomMono {
public:
    static inline onDisableTrigger onTouchDisable{"DisableTrigger", "onTouchDisable", "onDisableTrigger",
                                                  "No listeners found for event 'onTouchDisable'"};

    void triggerEnter(engine::BoxCollider& other) override;

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
};

} // namespace velkora
