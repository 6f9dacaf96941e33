#pragma once

#include "Engine/Core/Component.h"

#include <cstdint>

namespace engine {

class UiSystem;

// A step of a UI element's life, as its UiSystem hears of it.
enum class UiLifecycle : std::uint8_t { Awake, Enable, Disable, Destroy };

// Base of the UI components the UiSystem keeps track of (rect transforms, canvases, touch
// receivers, canvas groups, graphics, selectables). Their awake, onEnable, onDisable and
// onDestroy are passed to `tellUi` when the runtime has a UiSystem; by default each of them
// builds the kept tree anew. A subclass overriding one of the four calls the base version.
class UiElement : public Component {
protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // What the UiSystem hears of this element's coming, enabling, disabling and going.
    virtual void tellUi(UiSystem& ui, UiLifecycle step);

    // The runtime's UiSystem, or nullptr while none runs (changes then have no one to tell).
    UiSystem* uiSystem() const;

private:
    void tell(UiLifecycle step);
};

} // namespace engine
