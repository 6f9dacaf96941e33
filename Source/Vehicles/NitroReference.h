#pragma once

#include "Engine/Core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Image;
class TweenAnimation;
} // namespace engine

namespace velkora {

// On the nitro button of a controls layout: the bar image, its three colours and the pulse
// played when the nitro runs low. Read by the race master.
class NitroReference : public engine::Component {
public:
    engine::Image* nitroProgressBarImage = nullptr;   // a child of the same layout
    engine::TweenAnimation* endingEffect = nullptr;   // a child of the same layout
    glm::vec4 nitroReadyColor{0.2f, 0.9f, 1.0f, 1.0f};
    glm::vec4 nitroOnColor{1.0f, 0.55f, 0.0f, 1.0f};
    glm::vec4 nitroCoolingDownColor{0.45f, 0.45f, 0.5f, 1.0f};
};

} // namespace velkora
