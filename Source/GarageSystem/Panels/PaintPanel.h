#pragma once

#include "Source/DataControl/CarRecords.h"
#include "Source/GarageSystem/GarageUi.h"
#include "Source/UI/Base/BasePanel.h"

#include <vector>

namespace engine {
class Button;
}

namespace velkora {

class PaintButton;

// The paint drop-down: one slot button per paint of the catalogue (spawned from the paint slot
// button template), each in its paint's colour and with a lock while the paint is locked.
// Enabling it raises onEnable (the garage drops a locked preview); every 30th frame it reports
// itself with onActive (the buy button learns it sells a paint).
class PaintPanel : public BasePanel {
public:
    // `onEnable` of the event registry (the C++ name is taken by the component's enable call).
    static inline onPanel onEnableEvent{"PaintPanel", "onEnable", "onPanel",
                                        "No listeners found for event 'onEnable'"};
    static inline onPanel onActive{"PaintPanel", "onActive", "onPanel", nullptr};

    std::vector<PaintDataSlot>* paintSlotsObjects = nullptr;
    std::vector<engine::Button*> paintButtonsObjs;
    std::vector<PaintButton*> paintButtons;
    int counter = 0;
    int counterMax = 10;
    int repeatCounter = 0;
    int repeatCounterMax = 30;
    bool useSpawnButtons = false;
    bool useUpdateLockedButton = false;
    garage_ui::SlotGrid slotGrid; // where the spawned buttons go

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
