#pragma once

#include "Source/UI/Base/BaseSlotButton.h"

namespace velkora {

// Plays the interface click for every click of the object's button, or for every change of its
// toggle when it has no button.
class ButtonSounds : public BaseSlotButton {
protected:
    void start() override;
};

} // namespace velkora
