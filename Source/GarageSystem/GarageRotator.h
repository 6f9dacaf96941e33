#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The garage turntable: turns its own node about its local vertical axis.
class GarageRotator : public engine::Component {
public:
    float ratationSpeed = 5.0f; // degrees per second

protected:
    void start() override { turned_ = &transform(); }
    void update() override;

private:
    engine::Transform* turned_ = nullptr; // its own node
};

} // namespace velkora
