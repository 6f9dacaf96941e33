#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/Sprite.h"

#include <optional>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace velkora {

// Swaps its image between the button's pressed sprite and its own (the garage's drop panels).
class ToggleSpriteSwap : public engine::Component {
public:
    engine::Image* target = nullptr;
    engine::Button* targetBtn = nullptr;
    std::optional<engine::Sprite> activeSprite;
    std::optional<engine::Sprite> normalSprite;

    void ToggleOn();
    void ToggleOff();

protected:
    void awake() override;
};

} // namespace velkora
