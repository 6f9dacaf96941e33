#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Button;
class Runtime;
} // namespace engine

namespace velkora {

class GarageMaster;
class MenuScreensLayout;

// Templates registered by registerGarageLayouts. The three slot buttons are the ones the UI
// resources container names (Content/Data/Ui.json).
inline constexpr const char* kGarageScreenTemplate = "GarageScreen";
inline constexpr const char* kShowroomTemplate = "Showroom";
inline constexpr const char* kPaintSlotButtonTemplate = "PaintSlotButton";
inline constexpr const char* kWheelSlotButtonTemplate = "WheelSlotButton";
inline constexpr const char* kUpgradeButtonTemplate = "UpgradeButton";

// On the root of the garage screen: the buttons its scene wires.
class GarageScreenLayout : public engine::Component {
public:
    engine::Button* play = nullptr;
    engine::Button* settings = nullptr;
    engine::Button* prevCar = nullptr;
    engine::Button* nextCar = nullptr;
};

// On the root of the showroom: the garage master standing on the turntable.
class ShowroomLayout : public engine::Component {
public:
    GarageMaster* master = nullptr;
};

// Registers the garage screen, the showroom (turntable, lights, orbital camera, garage master)
// and the slot button templates.
void registerGarageLayouts(engine::Runtime& runtime);

// Puts the showroom into the scene and the garage screen into the menus' garage layer, and wires
// the screen: play opens the game type panel, settings the settings window, the arrows switch
// cars through the menus' UiMaster. Returns the screen.
engine::SceneObject* buildGarageScreen(engine::Runtime& runtime, MenuScreensLayout& menus);

} // namespace velkora
