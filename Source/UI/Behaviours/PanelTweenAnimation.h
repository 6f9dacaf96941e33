/*
 * Declares a panel animator configured through plain fields: In and Out switch the directions and
 * the use flags choose the parts. awake builds the tweens from these fields, so they must be set
 * before it runs. A show reaches DoIn through onEnable or Enable; a hide has to go through
 * DoGameObjectDisable, since deactivating the object directly skips the exit animation and
 * OnCompleteOut.
 */
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/UiEvent.h"

#include <glm/vec3.hpp>

namespace engine {
class CanvasGroup;
}

namespace velkora {

// Shows a panel by scaling, fading and sliding it in, and hides it the same way out before it
// deactivates; wired calls run when either direction completes. While any panel animates, the
// whole interface takes no touches (for 0.2 s of real time at most).
class PanelTweenAnimation : public engine::Component {
public:
    // One id for every panel's tweens, so a single isTweening query tells whether any panel still
    // animates.
    static constexpr long long PTA_TWEEN_ID = 3333333;
    static constexpr float MAX_RAYCAST_DISABLE_TIME = 0.2f;

    // When true, the tweens run on real time, so a panel still animates while the time scale is 0.
    bool ignoreTimescale = true;
    engine::UiEvent<> OnEnableDo;

    bool In = false;
    bool useScaleIn = false;
    glm::vec3 scaleInFromValue{0.0f};
    glm::vec3 scaleInToValue{1.0f};
    float scaleInDuration = 0.5f;
    float scaleInDelay = 0.0f;
    engine::Ease scaleInEasing = engine::Ease::OutBack;
    bool useFadeIn = false;
    float fadeInFromValue = 0.0f;
    float fadeInToValue = 1.0f;
    float fadeInDuration = 0.5f;
    float fadeInDelay = 0.0f;
    engine::Ease fadeInEasing = engine::Ease::OutBack;
    bool useMoveIn = false;
    // There is no matching target value: the slide ends at the local position the panel had in
    // awake.
    glm::vec3 moveInFromValue{0.0f};
    float moveInDuration = 0.5f;
    float moveInDelay = 0.0f;
    engine::Ease moveInEasing = engine::Ease::OutBounce;
    engine::UiEvent<> OnCompleteIn;

    // When off, hiding deactivates the object at once and OnCompleteOut is not invoked.
    bool Out = false;
    bool useScaleOut = false;
    glm::vec3 scaleOutToValue{0.0f};
    float scaleOutDuration = 0.5f;
    float scaleOutDelay = 0.0f;
    engine::Ease scaleOutEasing = engine::Ease::InBack;
    bool useFadeOut = false;
    float fadeOutToValue = 0.0f;
    float fadeOutDuration = 0.5f;
    float fadeOutDelay = 0.0f;
    engine::Ease fadeOutEasing = engine::Ease::InBack;
    bool useMoveOut = false;
    glm::vec3 moveOutToValue{0.0f};
    float moveOutDuration = 0.5f;
    float moveOutDelay = 0.0f;
    engine::Ease moveOutEasing = engine::Ease::OutBounce;
    engine::UiEvent<> OnCompleteOut;

    // Shared by every panel.
    static inline float lastTweenActivationTime = 0.0f;
    static inline bool raycastDisabled = false;

    void Enable();
    void DoGameObjectDisable();
    void DoIn();
    void DoCompleteIn();
    void DoCompleteOut();
    static void EnableRaycast();
    static void DisableRaycast();
    // Unblocks touches once the block is older than MAX_RAYCAST_DISABLE_TIME.
    static void releaseStaleBlock();

    engine::CanvasGroup* canvasGroup() const { return group_; }
    const engine::TweenHandle& fadeInTween() const { return fadeIn_; }
    const engine::TweenHandle& fadeOutTween() const { return fadeOut_; }

    static void resetRunState();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    bool anyIn() const { return useScaleIn || useFadeIn || useMoveIn; }
    bool anyOut() const { return useScaleOut || useFadeOut || useMoveOut; }
    bool allInComplete() const;
    bool allOutComplete() const;
    void clearFlags();
    engine::TweenHandle finish(engine::TweenHandle tween, float delay, engine::Ease ease, bool& flag,
                               bool in);

    engine::CanvasGroup* group_ = nullptr;
    // Read in awake before the tweens are built; exits start from these values, and rewinding an
    // exit returns to them.
    glm::vec3 homeScale_{1.0f};
    float homeAlpha_ = 1.0f;
    glm::vec3 homePosition_{0.0f};
    engine::TweenHandle fadeIn_, scaleIn_, moveIn_, moveOut_, fadeOut_, scaleOut_;
    // Cleared whenever either direction starts, so completions of an earlier run do not count
    // towards the next.
    bool fadeInDone_ = false, scaleInDone_ = false, moveInDone_ = false;
    bool moveOutDone_ = false, fadeOutDone_ = false, scaleOutDone_ = false;
};

} // namespace velkora
