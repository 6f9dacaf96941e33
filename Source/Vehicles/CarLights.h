#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The brake lights of the player's car: an object whose children mark the lights, switched on
// while the car brakes.
class CarLights : public engine::Component {
public:
    engine::SceneObject* carStopLights = nullptr; // a descendant of the car

protected:
    void awake() override;
};

} // namespace velkora
