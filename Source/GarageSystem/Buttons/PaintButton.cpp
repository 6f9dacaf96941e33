/*
 * Stores the boxed index a click will send and attaches the click sound.
 */
#include "Source/GarageSystem/Buttons/PaintButton.h"

#include "Source/GarageSystem/Buttons/SlotButtonSound.h"

namespace velkora {

void PaintButton::initializeButton(const UiObject& initData) {
    selectionData = initData;
    addClickSound(*this, clickSound_);
}

} // namespace velkora
