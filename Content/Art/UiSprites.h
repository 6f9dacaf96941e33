#pragma once

#include "Engine/Render/Bitmap.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace velkora::art {

struct SpriteInfo {
    std::string_view name;
    int width;
    int height;
    glm::vec4 border{0.0f}; // 9-slice borders in pixels (left, top, right, bottom)
    glm::vec2 pivot{0.5f,
                    0.5f}; // share of the size from the top-left corner (the needle turns about its hub)
};

// The HUD and menu sprites.
// White, for tinting: PanelRounded, Button, ButtonOutline, BarFill (9-slice), Circle, Ring, Dot,
// IconPause, IconPlay, ArrowLeft, ArrowRight, IconCheck, IconClose, IconHome, IconRestart,
// IconSettings, IconUpgradeSpeed, IconUpgradeHandling, IconUpgradeBraking.
// Coloured: SpeedometerDial, SpeedometerArc (the dial's scale alone), SpeedometerNeedle (points
// up, turns about its pivot), PanelShadow (9-slice), IconNitro, IconCash, IconDiamond, IconLock,
// IconStar, IconGift, SteerLeft, SteerRight, PedalGas, PedalBrake, and one icon per wheel set:
// IconWheelStock, IconWheelSpoke, IconWheelTurbine, IconWheelMesh, IconWheelBlade, IconWheelForged.
std::span<const SpriteInfo> spriteCatalogue();
std::optional<SpriteInfo> findSprite(std::string_view name);

// The pixels of a catalogue sprite; nothing for an unknown name.
std::optional<engine::Bitmap> buildSpriteImage(std::string_view name);

} // namespace velkora::art
