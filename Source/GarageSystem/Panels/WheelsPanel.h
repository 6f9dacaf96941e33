#pragma once

#include "Engine/UI/Sprite.h"
#include "Source/DataControl/CarRecords.h"
#include "Source/GarageSystem/GarageUi.h"
#include "Source/UI/Base/BasePanel.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Button;
}

namespace velkora {

class WheelButton;

// Finds a UI sprite by name; set by the layout that builds the panel.
using SpriteSource = std::function<std::optional<engine::Sprite>(std::string_view name)>;

// The wheels drop-down: one slot button per wheel set (spawned from the wheel slot button
// template) showing the set's icon, with a lock while it is locked. Events as the paint panel's.
class WheelsPanel : public BasePanel {
public:
    // `onEnable` of the event registry (the C++ name is taken by the component's enable call).
    static inline onPanel onEnableEvent{"WheelsPanel", "onEnable", "onPanel",
                                        "No listeners found for event 'onEnable'"};
    static inline onPanel onActive{"WheelsPanel", "onActive", "onPanel", nullptr};

    std::vector<WheelDataSlot>* wheelsSlotsObjects = nullptr;
    std::vector<engine::Button*> wheelsButtons;
    std::vector<WheelButton*> wheelButtons; // the slot button of each entry of wheelsButtons
    int counter = 0;
    int counterMax = 10;
    int repeatCounter = 0;
    int repeatCounterMax = 30;
    bool useSpawnButtons = false;
    bool useUpdateLockedButton = false;
    garage_ui::SlotGrid slotGrid;
    SpriteSource sprites; // the wheel icons

    void initializePanel() override;
    void spawnSlotButtons() override;
    void setButtonsAppearance();
    void updateLockedButtons();
    void reportActive(const UiObject& val) override { onActive.raise(val); }

protected:
    void onEnable() override { onEnableEvent.raise(UiObject{}); }
    void start() override;
    void update() override;
};

} // namespace velkora
