#pragma once

#include "Engine/Core/Component.h"
#include "Source/UI/Base/UiEventTypes.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace velkora {

// The upgrade drop-down with hand-placed buttons: for each track the price of the next step and
// the points it adds, every frame; a full track shows the localized "MAINMENU/MAX" in place of
// its price and its button can't be pressed.
class UpgradePanelNew : public engine::Component {
public:
    // `onEnable` of the event registry (the C++ name is taken by the component's enable call).
    static inline onPanel onEnableEvent{"UpgradePanelNew", "onEnable", "onPanel",
                                        "No listeners found for event 'onEnable'"};

    engine::Text* txtSpeedUpgradePrice = nullptr;
    engine::Text* txtHandlingUpgradePrice = nullptr;
    engine::Text* txtBrakingUpgradePrice = nullptr;
    engine::Text* txtSpeedIncrement = nullptr;
    engine::Text* txtHandlingIncrement = nullptr;
    engine::Text* txtBrakingIncrement = nullptr;
    engine::Button* btnSpeedUpgrade = nullptr;
    engine::Button* btnHandlingUpgrade = nullptr;
    engine::Button* btnBrakingUpgrade = nullptr;

protected:
    void onEnable() override { onEnableEvent.raise(UiObject{}); }
    void update() override;
};

} // namespace velkora
