/*
 * Runs the indicator from one frame update: the anchor's visibility follows isLoadingShown, and
 * only while shown do the panel turn, the fill swing between empty and full, and the countdown
 * run.
 */
#include "Source/UI/Loading/Indicator.h"

#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"

#include <glm/gtc/quaternion.hpp>

namespace velkora {

void Indicator::update() {
    if (anchorIndicator && anchorIndicator->activeSelf() != isLoadingShown) {
        anchorIndicator->setActive(isLoadingShown);
    }
    if (!isLoadingShown) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (loadingPanel) {
        const glm::quat turn = glm::angleAxis(glm::radians(rotationSpeed * dt), glm::vec3(0.0f, 0.0f, 1.0f));
        loadingPanel->setLocalRotation(loadingPanel->localRotation() * turn);
    }
    if (!isFilled) {
        fillAmount += dt * fillSpeed;
        if (fillAmount >= 1.0f) {
            isFilled = true;
            fillClockwise = true;
        }
    }
    // Not an else: the frame that reaches 1 also drains, so 0.98 + 0.04 = 1.02 falls back to 0.98.
    if (isFilled) {
        fillAmount -= dt * fillSpeed;
        if (fillAmount <= 0.0f) {
            isFilled = false;
            fillClockwise = false;
        }
    }
    if (loadingIndicator) {
        loadingIndicator->setFillAmount(fillAmount);
    }
    loadingScreenDuration -= dt;
    if (loadingScreenDuration <= 0.0f) {
        // Rearmed for the next showing; the anchor is hidden by the following update.
        loadingScreenDuration = 3.0f;
        isLoadingShown = false;
    }
}

} // namespace velkora
