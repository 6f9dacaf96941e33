/*
 * Sets up the button of one upgrade track. Missing references are only logged, so setup still
 * stores the boxed track and adds the click sound, reusing clickSound_ when the button is set up
 * again.
 */
#include "Source/GarageSystem/Buttons/UpgradeButton.h"

#include "Engine/Core/Log.h"
#include "Source/GarageSystem/Buttons/SlotButtonSound.h"

namespace velkora {

void UpgradeButton::initializeButton(const UiObject& initData) {
    if (!mainImage) {
        engine::Log::error("Main image is null");
    }
    if (!overlayImage) {
        engine::Log::error("Overlay image is null");
    }
    if (!upgradeFullImage) {
        engine::Log::error("Upgrade is full image is null");
    }
    if (!upgradePrice) {
        engine::Log::error("Upgrade price text is null");
    }
    selectionData = initData;
    addClickSound(*this, clickSound_);
}

} // namespace velkora
