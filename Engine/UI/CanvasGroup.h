#pragma once

#include "Engine/Tween/IFadeable.h"

#include "Engine/UI/UiElement.h"

#include <cstdint>
#include <span>

namespace engine {

// Fades and gates a whole UI subtree. Groups nest: alphas multiply, interactable and
// blocksRaycasts must hold in every enabled group from the object up, stopping after a group
// that ignores its parent groups. interactable = false makes every control below refuse
// pointer presses and clicks (they still block what lies under them); blocksRaycasts = false
// lets pointers pass through the subtree to whatever lies below.
class CanvasGroup : public UiElement, public IFadeable {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    float alpha() const override { return alpha_; }
    void setAlpha(float alpha) override; // clamped to 0..1
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on);

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the groups on `object` and above it.
    static Effect effectOn(const SceneObject& object);
    // `inherited` combined with the groups on `object` itself (used walking down a tree).
    static Effect combine(const Effect& inherited, const SceneObject& object);
    // The same with the object's groups (in component order) at hand.
    static Effect combine(const Effect& inherited, std::span<CanvasGroup* const> groups);

protected:
    // The UiSystem keeps the groups of each object: they come and go with a new build of its
    // tree; enabling changes the effect on the subtree only.
    void tellUi(UiSystem& ui, UiLifecycle step) override;

private:
    friend class UiSystem;

    void changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    std::uint32_t uiNode_ = ~0u; // its object's node in the UiSystem's kept tree (checked there)
};

} // namespace engine
