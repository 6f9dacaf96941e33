#pragma once

#include "Source/Utilities/CustomMono.h"

namespace velkora {

// A trigger volume that reacts to traffic cars reaching it: when it starts it makes its box
// collider a trigger, and a collider tagged "TrafficCarTag" entering it is passed to
// `trafficCarEntered`; colliders with other tags are ignored.
class TrafficCarTrigger : public CustomMono {
public:
    void triggerEnter(engine::BoxCollider& other) final;

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;

    // `trafficCar` is the scene object of the traffic car's collider.
    virtual void trafficCarEntered(engine::SceneObject& trafficCar) = 0;
};

} // namespace velkora
