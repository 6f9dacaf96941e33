#pragma once

#include "Source/GarageSystem/Panels/WheelsPanel.h"
#include "Source/UI/Base/BasePanel.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace velkora {

// The upgrade drop-down built from slot buttons: three upgrade buttons spawned from the upgrade
// button template (speed, handling, braking), each showing the price of its next step and, once
// the track is full, its full mark. Refreshes every 10th frame.
class UpgradesPanel : public BasePanel {
public:
    // `onEnable` of the event registry (the C++ name is taken by the component's enable call).
    static inline onPanel onEnableEvent{"UpgradesPanel", "onEnable", "onPanel",
                                        "No listeners found for event 'onEnable'"};

    std::vector<engine::Button*> upgradesButtons;
    engine::Button* speedUpgradeButton = nullptr;
    engine::Button* handlingUpgradeButton = nullptr;
    engine::Button* brakingUpgradeButton = nullptr;
    uint32_t speedUpgradePrice = 0, handlingUpgradePrice = 0, brakingUpgradePrice = 0;
    engine::Text* speedPriceText = nullptr;
    engine::Text* handlingPriceText = nullptr;
    engine::Text* brakingPriceText = nullptr;
    int counter = 0;
    int counterMax = 10;
    garage_ui::SlotGrid slotGrid;
    SpriteSource sprites; // the track icons

    void initializePanel() override;
    void spawnSlotButtons() override;
    void setButtonsAppearance();

protected:
    void onEnable() override { onEnableEvent.raise(UiObject(panelType)); }
    void start() override;
    void update() override;

private:
    void refresh();
};

} // namespace velkora
