#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

#include <glm/vec4.hpp>

namespace engine {
class Image;
}

namespace velkora {

// Holds a splash image unchanged for a second, fades it out and then destroys its own object.
class FadeInScreen : public engine::Component {
public:
    engine::Image* imageToFade = nullptr;
    float alphaStart = 1.0f;
    float fadeSpeed = 2.0f;   // alpha per second
    float alphaTarget = 0.0f; // not used

    float currentAlpha() const { return alpha_; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine holdThenFade();

    glm::vec4 colour_{1.0f};
    float alpha_ = 1.0f;
    bool fading_ = false;
};

} // namespace velkora
