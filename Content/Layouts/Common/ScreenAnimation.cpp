/*
 * Sets up the motion that menu screens use when shown and hidden. animateScreen attaches and
 * configures the tween component, and hideScreen later looks for that component to decide how the
 * screen goes away.
 */
#include "Content/Layouts/Common/ScreenAnimation.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Ease.h"
#include "Source/UI/Behaviours/PanelTweenAnimation.h"

#include <glm/vec3.hpp>

namespace velkora::ui {

void animateScreen(engine::SceneObject* screen) {
    auto* a = screen->addComponent<PanelTweenAnimation>();
    a->In = true;
    a->useFadeIn = true;
    a->fadeInDuration = 0.25f;
    a->fadeInEasing = engine::Ease::OutQuad;
    a->useScaleIn = true;
    // Growth starts at 92 percent of full size and outlasts the fade by 0.05.
    a->scaleInFromValue = glm::vec3(0.92f);
    a->scaleInDuration = 0.3f;
    a->Out = true;
    a->useFadeOut = true;
    a->fadeOutDuration = 0.2f;
    a->fadeOutEasing = engine::Ease::InQuad;
}

void hideScreen(engine::SceneObject* screen) {
    if (!screen || !screen->activeSelf()) {
        return;
    }
    if (auto* a = screen->getComponent<PanelTweenAnimation>()) {
        a->DoGameObjectDisable();
    } else {
        screen->setActive(false);
    }
}

} // namespace velkora::ui
