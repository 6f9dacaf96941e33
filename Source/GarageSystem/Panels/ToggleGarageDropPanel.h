#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

class ToggleSpriteSwap;

// The garage's three drop-downs (paint, wheels, upgrades): each operation opens its panel and
// closes the two others, and pressing the open one again closes it; each panel's toggle button
// shows its pressed sprite while its panel is open.
class ToggleGarageDropPanel : public engine::Component {
public:
    engine::SceneObject* paint = nullptr;
    engine::SceneObject* wheel = nullptr;
    engine::SceneObject* upgrades = nullptr;
    ToggleSpriteSwap* togglePaint = nullptr;
    ToggleSpriteSwap* toggleWheel = nullptr;
    ToggleSpriteSwap* toggleUpgrade = nullptr;

    void TogglePaint();
    void ToggleWheels();
    void ToggleUpgrades();
};

} // namespace velkora
