#pragma once

#include "Engine/UI/PointerEvents.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UiElement.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>

namespace engine {

class Graphic;
class Image;

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition : std::uint8_t { None, ColourTint, SpriteSwap };

struct ColourBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.961f, 0.961f, 0.961f, 1.0f};
    glm::vec4 pressed{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 selected{0.961f, 0.961f, 0.961f, 1.0f};
    glm::vec4 disabled{0.784f, 0.784f, 0.784f, 0.502f};
    float colourMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds of unscaled time

    bool operator==(const ColourBlock&) const = default;
};

// Sprites shown by a sprite-swap transition; an empty state shows the image's own sprite.
// The selected state falls back to the highlighted sprite when it has none of its own.
struct SpriteState {
    std::optional<Sprite> highlighted;
    std::optional<Sprite> pressed;
    std::optional<Sprite> selected;
    std::optional<Sprite> disabled;

    bool operator==(const SpriteState&) const = default;
};

// Base of the controls (buttons, toggles, sliders): the interactable flag and the look of its
// state on a target graphic. The state, from first to last that holds:
//   Disabled    - not interactable (own flag or an enclosing canvas group)
//   Pressed     - a pointer that went down on it is down and over it
//   Selected    - it is the UiSystem's selected object
//   Highlighted - a pointer is over it
//   Normal
// The transition is brought in line every frame (lateUpdate) and at once after pointer
// events, so changes of the selection, of canvas groups or of the sprite state show up
// without further calls; on a root canvas the UiSystem tells when none of what the look
// depends on changed, and the frame's check costs nothing more. A non-interactable control
// takes no presses or clicks for any component on its object.
class Selectable : public UiElement,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // The own flag and every enclosing canvas group allow interaction.
    bool isInteractable() const;
    // Reached by keyboard navigation (KeyboardNavigation); controls of the game itself, such as
    // a race's pause button, switch it off so that steering keys never move a focus onto them.
    bool navigable() const { return navigable_; }
    void setNavigable(bool on) { navigable_ = on; }

    SelectableTransition transition() const { return transition_; }
    void setTransition(SelectableTransition transition);
    const ColourBlock& colours() const { return colours_; }
    void setColours(const ColourBlock& colours) {
        colours_ = colours;
        lookDirty_ = true;
    }
    const SpriteState& spriteState() const { return sprites_; }
    void setSpriteState(SpriteState state) {
        sprites_ = std::move(state);
        lookDirty_ = true;
    }
    void setHighlightedSprite(std::optional<Sprite> sprite) {
        sprites_.highlighted = std::move(sprite);
        lookDirty_ = true;
    }
    void setPressedSprite(std::optional<Sprite> sprite) {
        sprites_.pressed = std::move(sprite);
        lookDirty_ = true;
    }
    void setSelectedSprite(std::optional<Sprite> sprite) {
        sprites_.selected = std::move(sprite);
        lookDirty_ = true;
    }
    void setDisabledSprite(std::optional<Sprite> sprite) {
        sprites_.disabled = std::move(sprite);
        lookDirty_ = true;
    }

    // The graphic the transition changes: the one set, else a Graphic on the same object.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Image* image() const; // the target graphic when it is an image

    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool isSelected() const;
    // Makes this object the UiSystem's selected object.
    void select();

    // Brings the target graphic in line with the current state (at once when `instant`).
    void refreshTransition(bool instant = false);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    // Subclasses that override these call the base.
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    // Only enabling changes the UiSystem's kept tree (it gives the control its node there);
    // the tree holds nothing of a control that a disabled or destroyed one would leave behind.
    void tellUi(UiSystem& ui, UiLifecycle step) override;

private:
    friend class UiSystem;

    void applyTransition(bool instant);

    bool interactable_ = true;
    bool navigable_ = true;
    SelectableTransition transition_ = SelectableTransition::ColourTint;
    ColourBlock colours_;
    SpriteState sprites_;
    WeakRef<Graphic> target_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    // What the last refresh saw: own settings unchanged since (lookDirty_ false) and the
    // UiSystem's look revision then; the UiSystem marks the controls of its kept tree with its
    // build (uiGeneration_) and their object's node.
    bool lookDirty_ = true;
    std::uint64_t seenLook_ = 0;
    std::uint64_t uiGeneration_ = ~0ull;
    std::uint32_t uiNode_ = 0;
};

} // namespace engine
