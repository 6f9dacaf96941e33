/*
 * Publishes the container through a shared pointer, then reports button templates that are not
 * set. The checks only log, so the container stays registered even when names are empty.
 */
#include "Source/DataControl/UiDataContainer.h"

#include "Engine/Core/Log.h"

namespace velkora {

UiDataContainer::~UiDataContainer() {
    // Only the registered container clears the pointer, so a newer one keeps its registration.
    if (instance == this) {
        instance = nullptr;
    }
}

void UiDataContainer::initializeContainer() {
    instance = this;
    if (paintSlotButton.empty()) {
        engine::Log::error("Paint slot button prefab is null");
    }
    if (wheelSlotButton.empty()) {
        engine::Log::info(
            "Wheel slot button prefab is null, but this is only needed if we use WheelPanel, but we "
            "are using WheelPanelNew");
    }
    if (upgradeButton.empty()) {
        engine::Log::error("Upgrade slot button prefab is null");
    }
}

} // namespace velkora
