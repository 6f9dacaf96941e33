#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class ParticleEmitter;
}

namespace velkora {

// Shows the slow smoke below a raw speed of 20 and the fast smoke from there on.
class SmokeSpeedChooser : public engine::Component {
public:
    static constexpr float kFastFromRawSpeed = 20.0f;

    engine::ParticleEmitter* pfast = nullptr;
    engine::ParticleEmitter* pslow = nullptr;

    static void SetParticleEmission(engine::ParticleEmitter* emitter, bool active);

protected:
    void start() override;
    void update() override;
};

} // namespace velkora
