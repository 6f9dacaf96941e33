/*
 * Shows a score for a limited time: receiveScoreCommand stores the value and refills the timer,
 * and update does the display work from those fields. A command that arrives while the text is up
 * replaces the score and starts the 2 s again.
 */
#include "Source/UI/ScorePopUp.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Text.h"

namespace velkora {

void ScorePopUp::awake() {
    initializeCustomMono();
    if (instance) {
        runtime().destroyImmediate(&sceneObject());
        return;
    }
    instance = this;
}

void ScorePopUp::receiveScoreCommand(int score) {
    _isVisible = true;
    _delayTime = 2.0f;
    _score = score;
}

void ScorePopUp::update() {
    if (!scoreTextElement) {
        return;
    }
    engine::SceneObject& textObject = scoreTextElement->sceneObject();
    if (textObject.activeSelf() != _isVisible) {
        textObject.setActive(_isVisible);
    }
    if (!_isVisible) {
        return;
    }
    const std::string shown = "+" + std::to_string(_score);
    if (scoreTextElement->text() != shown) {
        scoreTextElement->setText(shown);
    }
    _delayTime -= engine::Time::deltaTime();
    if (_delayTime <= 0.0f) {
        // Only the flag changes here; the next update hides the object.
        _isVisible = false;
    }
}

} // namespace velkora
