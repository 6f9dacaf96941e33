/*
 * Fades in two stages: the routine begun in start samples the colour, waits and sets fading_, and
 * from then on update lowers the alpha. With the defaults, 1.0 alpha at 2.0 per second, the fade
 * lasts about 0.5 s.
 */
#include "Source/UI/Behaviours/FadeInScreen.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Image.h"

namespace velkora {

void FadeInScreen::awake() {
    if (!imageToFade) {
        engine::Log::error("Image to fade is null");
        return;
    }
    imageToFade->sceneObject().setActive(true);
}

void FadeInScreen::start() {
    startRoutine(holdThenFade());
}

engine::Routine FadeInScreen::holdThenFade() {
    if (imageToFade) {
        colour_ = imageToFade->colour();
    }
    alpha_ = alphaStart;
    co_await engine::waitSeconds(1.0f);
    fading_ = true;
}

void FadeInScreen::update() {
    if (!fading_) {
        return;
    }
    alpha_ -= fadeSpeed * engine::Time::deltaTime();
    if (imageToFade) {
        imageToFade->setColour({colour_.r, colour_.g, colour_.b, alpha_});
    }
    // Reached without an image too, so the object is still removed.
    if (alpha_ <= 0.0f) {
        fading_ = false;
        runtime().destroy(&sceneObject());
    }
}

} // namespace velkora
