#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/UI/Base/BaseSlotButton.h"

namespace velkora {

using onCancel = engine::StaticEvent<const UiObject&>;

// The need-more pop-up's cancel button: a click plays the click sound and raises
// onCancelClose once, with no data.
class CancelButton : public BaseSlotButton {
public:
    // Nobody in the game listens; a raise without listeners is an info line, not a warning.
    static inline onCancel onCancelClose{"CancelButton", "onCancelClose", "onCancel", nullptr};

    void sendSelectionData(const UiObject& param) override;
    using BaseSlotButton::sendSelectionData;

protected:
    void start() override;
};

} // namespace velkora
