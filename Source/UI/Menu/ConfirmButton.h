#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/UI/Base/BaseSlotButton.h"

namespace velkora {

using onConfirm = engine::StaticEvent<const UiObject&>;

// The need-more pop-up's confirm button: a click plays the click sound and raises
// onConfirmAddCash once, with no data.
class ConfirmButton : public BaseSlotButton {
public:
    // Nobody in the game listens; a raise without listeners is an info line, not a warning.
    static inline onConfirm onConfirmAddCash{"ConfirmButton", "onConfirmAddCash", "onConfirm", nullptr};

    void sendSelectionData(const UiObject& param) override;
    using BaseSlotButton::sendSelectionData;

protected:
    void start() override;
};

} // namespace velkora
