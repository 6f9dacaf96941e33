#pragma once

#include "Source/DataControl/BaseDataContainer.h"

#include <string>

namespace velkora {

// Templates and icons of the garage panels, by name.
class UiDataContainer : public BaseDataContainer {
public:
    static inline UiDataContainer* instance = nullptr;

    std::string paintSlotButton;
    std::string wheelSlotButton;
    std::string upgradeButton;
    std::string speedUpgradeSprite;
    std::string handlingUpgradeSprite;
    std::string brakingUpgradeSprite;

    UiDataContainer() = default;
    ~UiDataContainer() override;
    UiDataContainer(const UiDataContainer&) = delete;
    UiDataContainer& operator=(const UiDataContainer&) = delete;

    // Registers and reports missing button templates.
    void initializeContainer() override;
};

} // namespace velkora
