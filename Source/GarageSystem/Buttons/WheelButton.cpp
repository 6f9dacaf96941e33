/*
 * Sets up the button of one wheel set. A missing reference is logged but does not stop the boxed
 * index from being stored or the click sound from being added.
 */
#include "Source/GarageSystem/Buttons/WheelButton.h"

#include "Engine/Core/Log.h"
#include "Source/GarageSystem/Buttons/SlotButtonSound.h"

namespace velkora {

void WheelButton::initializeButton(const UiObject& initData) {
    if (!lockImage) {
        engine::Log::error("Lock image is null");
    }
    if (!mainImage) {
        engine::Log::error("Main image is null");
    }
    if (!overlayImage) {
        engine::Log::error("Overlay image is null");
    }
    selectionData = initData;
    addClickSound(*this, clickSound_);
}

} // namespace velkora
