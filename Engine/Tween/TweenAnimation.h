#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

#include <string>

#include <glm/glm.hpp>

namespace engine {

enum class TweenAnimationKind {
    PunchScale, // local scale swings around its home value by up to `amount` and settles
    PulseScale, // local scale grows by `amount` and comes back
    PopScale,   // local scale grows from `popFrom` to its home value
    MoveBy,     // local position from home to home + `amount`
    RotateBy,   // local Euler angles from home to home + `amount` (degrees)
    Fade,       // alpha of the object's IFadeable component from `fadeFrom` to `fadeTo`
};

// An animation authored on an object (HUD pulses and pops, countdown digits, banners). The
// home values (local scale, position and rotation) are the object's values at creation. The
// tween is built on first use, kept (never killed on completion) and reused by every restart.
// Disabling the object finishes a running animation at its end state, so a hidden element never
// keeps a half-played look; with `autoplay` it plays again from the start at every enable.
class TweenAnimation : public Component {
public:
    // Authored settings; they are read when the tween is built (call rebuild() after a change).
    TweenAnimationKind kind = TweenAnimationKind::PulseScale;
    float duration = 0.3f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1 loops forever
    LoopType loopType = LoopType::Restart;
    bool autoplay = true;
    bool realTime = false; // run on unscaled time (plays while the game is paused)
    std::string id;        // tween id for the id queries; empty: none
    glm::vec3 amount{0.2f};
    glm::vec3 popFrom{0.0f};
    float fadeFrom = 0.0f;
    float fadeTo = 1.0f;
    int vibrato = 4;         // PunchScale: oscillations over the animation
    float elasticity = 1.0f; // PunchScale: 0..1, how far it swings back past the home value

    void play(); // resumes a paused animation; starts it from the beginning when not running
    void pause();
    void restart(); // from the beginning (delay included)
    void rewind();  // back to the start, paused
    void complete();
    bool isPlaying() const { return tween_.isPlaying(); }
    bool isComplete() const { return tween_.isComplete(); }
    // The animation's tween, built (paused) if it does not exist yet; absent if it cannot be built.
    TweenHandle tween();
    // Drops the tween so that the next use builds it from the current settings.
    void rebuild();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void recordHome();
    TweenHandle build();

    bool homeRecorded_ = false;
    glm::vec3 homeScale_{1.0f};
    glm::vec3 homePosition_{0.0f};
    glm::vec3 homeEuler_{0.0f};
    TweenHandle tween_;
};

} // namespace engine
