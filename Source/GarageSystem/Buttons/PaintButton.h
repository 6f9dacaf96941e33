#pragma once

#include "Engine/UI/UiEvent.h"
#include "Source/UI/Base/BaseSlotButton.h"

namespace engine {
class Image;
}

namespace velkora {

// A paint slot of the paint panel: a click selects the paint whose boxed 8-bit index it was set
// up with.
class PaintButton : public BaseSlotButton {
public:
    static inline onButton onPaintSelect{"PaintButton", "onPaintSelect", "onButton",
                                         "No Listeners found for event 'onPaintSelect'"};

    engine::SceneObject* lockImage = nullptr; // shown by the panel while the paint is locked
    engine::Image* paintImage = nullptr;      // takes the paint's colour

    using BaseSlotButton::initializeButton;
    using BaseSlotButton::sendSelectionData;
    void initializeButton(const UiObject& initData) override;
    void sendSelectionData(const UiObject& param) override { onPaintSelect.raise(param); }

private:
    engine::UiEvent<>::ListenerId clickSound_ = 0;
};

} // namespace velkora
