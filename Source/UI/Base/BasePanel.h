#pragma once

#include "Engine/Core/Component.h"
#include "Source/UI/Base/UiEventTypes.h"

#include <cstdint>
#include <string>

namespace velkora {

enum class PANEL_TYPE : std::int32_t { PAINT = 0, WHEELS = 1, UPGRADES = 2, MISC = 3 };

// Base of every screen panel. The three operations are hooks for the concrete panels and do
// nothing here.
class BasePanel : public engine::Component {
public:
    PANEL_TYPE panelType = PANEL_TYPE::PAINT;
    // The object the panel shows and hides and under which it places its slot buttons.
    engine::SceneObject* panel = nullptr;
    // Template name of the slot buttons the panel spawns.
    std::string slotButton;

    // Checks or prepares the panel's references.
    virtual void initializePanel() {}
    // Creates the panel's slot buttons from `slotButton`.
    virtual void spawnSlotButtons() {}
    // Tells listeners that the panel became active.
    virtual void reportActive(const UiObject& val) { (void)val; }
};

} // namespace velkora
