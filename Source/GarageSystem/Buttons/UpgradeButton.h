#pragma once

#include "Engine/UI/UiEvent.h"
#include "Source/UI/Base/BaseSlotButton.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace velkora {

// The three upgrade tracks of a car.
enum class UPGRADE_TYPE : std::int32_t { SPEED = 0, HANDLING = 1, BRAKING = 2 };

// One upgrade track of the upgrade panel: a click buys the next step of the track whose boxed
// UPGRADE_TYPE it was set up with.
class UpgradeButton : public BaseSlotButton {
public:
    static inline onButton onUpgradeSelect{"UpgradeButton", "onUpgradeSelect", "onButton",
                                           "No Listeners found for event 'onUpgradeSelect'"};

    engine::Image* mainImage = nullptr; // the track's icon
    engine::Image* overlayImage = nullptr;
    engine::Image* upgradeFullImage = nullptr; // shown by the panel once the track is full
    engine::Text* upgradePrice = nullptr;

    // Reports missing references, then stores the track.
    void initializeButton(const UiObject& initData) override;
    void initializeButton(const UiObjects& initDatas) override { selectionDatas = initDatas; }
    void sendSelectionData(const UiObject& param) override { onUpgradeSelect.raise(param); }
    void sendSelectionData(const UiObjects& args) override { (void)args; }

private:
    engine::UiEvent<>::ListenerId clickSound_ = 0;
};

} // namespace velkora
