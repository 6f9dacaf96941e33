#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// Holds the game-over panel object of the race scene; it only checks that the panel is set.
class GameOverScreen : public engine::Component {
public:
    engine::SceneObject* gameOverPanel = nullptr; // UI of the race scene

protected:
    void awake() override;
};

} // namespace velkora
