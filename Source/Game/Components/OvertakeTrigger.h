#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

namespace velkora {

// A trigger on a traffic car that reports a close overtake of the player's car. Its box is made
// narrower than the car and much longer, and after each overtake it stays locked for a while so
// one pass scores once.
class OvertakeTrigger : public CustomMono {
public:
    static inline engine::StaticEvent<> onOvertakeTrigger{"OvertakeTrigger", "onOvertakeTrigger",
                                                          "onOvertake",
                                                          "No listeners found for event 'onOvertakeTrigger'"};

    static constexpr float kLockSeconds = 3.0f;
    static constexpr float kWidthScale = 0.8f;
    static constexpr float kLengthScale = 2.5f;

    bool _wasTriggered = false;
    float _delayTimer = kLockSeconds;

    void triggerEnter(engine::BoxCollider& other) override;

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
    void update() override;
};

} // namespace velkora
