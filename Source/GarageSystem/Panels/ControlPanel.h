#pragma once

#include "Source/UI/Base/BasePanel.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace velkora {

// The garage's control panel: play, buy (a locked paint or wheel set), previous and next car, and
// the unlock panel of a locked car. Every frame it shows what the shown composition allows.
class ControlPanel : public BasePanel {
public:
    engine::Button* playButton = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Image* playButtonImage = nullptr;
    engine::Image* prevCarButtonImage = nullptr;
    engine::Image* nextCarButtonImage = nullptr;
    engine::Button* prevCarButton = nullptr;
    engine::Button* nextCarButton = nullptr;
    glm::vec4 availableColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 unavailableColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::SceneObject* navigationPanel = nullptr;
    engine::SceneObject* unlockPanel = nullptr; // holds the car's buy button
    engine::Text* txtUnlockPrice = nullptr;     // the price of the locked paint or wheel set
    uint32_t wheelPrice = 0;
    uint32_t paintPrice = 0;
    bool _isCarUnlocked = false;
    int counter = 0;
    int counterMax = 0;

    // Reports each missing reference.
    void initializePanel() override;

protected:
    void start() override { initializePanel(); }
    void update() override;
};

} // namespace velkora
