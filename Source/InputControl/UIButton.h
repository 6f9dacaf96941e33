#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/UI/PointerEvents.h"

namespace engine {
class RectTransform;
class Selectable;
} // namespace engine

namespace velkora {

class ClickableRegion;

// One on-screen control button: held while a pointer is down on it; a click raises a flag
// for 0.02 s and flips the toggle.
class UIButton : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
public:
    float inputSensitivity = 1.5f;
    bool buttonPressed = false;
    bool buttonClicked = false;
    bool buttonToggled = false;

    bool getButtonDown() const { return buttonClicked; }
    bool getButton() const { return buttonPressed; }
    bool getButtonToggle() const { return buttonToggled; }

    void OnPointerDown(engine::PointerEventData&) override { buttonPressed = true; }
    void OnPointerUp(engine::PointerEventData&) override { buttonPressed = false; }
    void OnPointerClick(engine::PointerEventData&) override;
    // The effect of a click from code (a key standing in for the button): the click flag for
    // 0.02 s and a flip of the toggle. Nothing while the button is hidden or disabled.
    void click();
    // The layout of the button's touch region (the first ClickableRegion below it, inactive ones
    // included), or nullptr. Found once and kept while that region stays below the button.
    const engine::RectTransform* clickableRegionRect() const;
    // The button's Selectable (the first on its object), or nullptr. Kept while it lives:
    // components come after it, so none can take its place as the first.
    engine::Selectable* look() const;

protected:
    void start() override;
    void onEnable() override { clearState(); }
    void onDisable() override { clearState(); }

private:
    void clearState() {
        buttonPressed = false;
        buttonClicked = false;
    }
    engine::Routine releaseButton();
    mutable engine::WeakRef<ClickableRegion> region_;
    mutable engine::WeakRef<engine::RectTransform> regionRect_;
    mutable engine::WeakRef<engine::Selectable> look_;
};

} // namespace velkora
