#pragma once

#include "Engine/UI/UiEvent.h"
#include "Source/UI/Base/BaseSlotButton.h"

namespace engine {
class Image;
}

namespace velkora {

// A wheel-set slot of the wheels panel: a click selects the wheel set whose boxed 8-bit index it
// was set up with.
class WheelButton : public BaseSlotButton {
public:
    static inline onButton onWheelSelect{"WheelButton", "onWheelSelect", "onButton",
                                         "No Listeners found for event 'onWheelSelect'"};

    engine::SceneObject* lockImage = nullptr; // shown by the panel while the wheel set is locked
    engine::Image* mainImage = nullptr;       // the wheel set's icon
    engine::Image* overlayImage = nullptr;

    using BaseSlotButton::initializeButton;
    using BaseSlotButton::sendSelectionData;
    // Reports missing references, then stores the index.
    void initializeButton(const UiObject& initData) override;
    void sendSelectionData(const UiObject& param) override { onWheelSelect.raise(param); }

private:
    engine::UiEvent<>::ListenerId clickSound_ = 0;
};

} // namespace velkora
