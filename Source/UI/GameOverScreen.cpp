/*
 * Logs an error at creation when the panel object is not set.
 */
#include "Source/UI/GameOverScreen.h"

#include "Engine/Core/Log.h"

namespace velkora {

void GameOverScreen::awake() {
    if (!gameOverPanel) {
        engine::Log::error("Game over panel is null");
    }
}

} // namespace velkora
