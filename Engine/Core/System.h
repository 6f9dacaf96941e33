#pragma once

namespace engine {

class Runtime;

// An engine subsystem plugged into the frame loop (physics, tweens, audio, UI, ...).
// Frame order: beginFrame (input) -> [fixedStep]* -> components' update -> timed sequences
// -> lateUpdate -> afterLateUpdate (tweens) -> endOfFrame -> render.
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame(Runtime&) {}
    // After every component's fixedUpdate of one physics step.
    virtual void fixedStep(Runtime&, float fixedDeltaTime) {}
    virtual void afterLateUpdate(Runtime&) {}
    virtual void endOfFrame(Runtime&) {}
    virtual void render(Runtime&) {}
    // Called when a scene's objects are about to be destroyed by a scene change.
    virtual void sceneUnloading(Runtime&, int sceneId) {}
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
};

} // namespace engine
