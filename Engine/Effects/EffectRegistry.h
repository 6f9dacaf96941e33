#pragma once

#include "Engine/Core/System.h"

#include <cstddef>
#include <vector>

namespace engine {

class LineRenderer;
class ParticleEmitter;

// Every enabled line renderer and particle emitter of a runtime, so the renderer can draw them
// without searching the scene. Components join when enabled and leave when disabled (destroying
// disables first), so the pointers are always live.
class EffectRegistry : public System {
public:
    // Room for this many of each from the start: effects enabled mid-game seldom allocate.
    static constexpr std::size_t kReserved = 64;
    EffectRegistry() {
        lines_.reserve(kReserved);
        emitters_.reserve(kReserved);
    }

    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

    void add(LineRenderer& line);
    void remove(LineRenderer& line);
    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);

private:
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleEmitter*> emitters_;
};

} // namespace engine
