#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// An engine subsystem plugged into the frame loop (physics, tweens, audio, UI, ...).
// Frame order: beginFrame (input) -> [fixedStep]* -> components' update -> timed sequences
// -> lateUpdate -> afterLateUpdate (tweens) -> endOfFrame -> render.
//
// The base versions of the frame calls tell the runtime that this system's class has nothing
// to do there, and the runtime stops calling them: overrides must not call the base version.
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(Runtime&) { emptyCalls_ |= kBeginFrameCall; }
    // After every component's fixedUpdate of one physics step.
    virtual void fixedStep(Runtime&, float fixedDeltaTime) { emptyCalls_ |= kFixedStepCall; }
    virtual void afterLateUpdate(Runtime&) { emptyCalls_ |= kAfterLateUpdateCall; }
    virtual void endOfFrame(Runtime&) { emptyCalls_ |= kEndOfFrameCall; }
    virtual void render(Runtime&) { emptyCalls_ |= kRenderCall; }
    // Called when a scene's objects are about to be destroyed by a scene change.
    virtual void sceneUnloading(Runtime&, int sceneId) {}
    // Lower runs first within a phase.
    virtual int order() const { return 0; }

    static constexpr std::uint8_t kBeginFrameCall = 1u << 0;
    static constexpr std::uint8_t kFixedStepCall = 1u << 1;
    static constexpr std::uint8_t kAfterLateUpdateCall = 1u << 2;
    static constexpr std::uint8_t kEndOfFrameCall = 1u << 3;
    static constexpr std::uint8_t kRenderCall = 1u << 4;
    // The frame calls found empty so far (bits above).
    std::uint8_t emptyCalls() const { return emptyCalls_; }

private:
    std::uint8_t emptyCalls_ = 0;
};

} // namespace engine
