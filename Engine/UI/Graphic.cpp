/*
 * Keeps an authored colour and a tint that fades over time, and works out the drawn colour when
 * asked. Nothing advances a fade frame by frame: it is stored as two colours, a start time and a
 * duration, and tint() interpolates from the clock at each read.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UiSystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void Graphic::changed() {
    if (UiSystem* ui = uiSystem()) {
        ui->noteGraphicChanged(*this);
    }
}

void Graphic::setColour(const glm::vec4& colour) {
    if (colour_ != colour) {
        colour_ = colour;
        changed();
    }
}

void Graphic::setAlpha(float alpha) {
    if (!std::isnan(alpha) && colour_.a != alpha) {
        colour_.a = alpha;
        changed();
    }
}

void Graphic::setRaycastTarget(bool on) {
    if (raycastTarget_ != on) {
        raycastTarget_ = on;
        changed();
    }
}

double Graphic::now() const {
    return runtime().time().unscaledTime;
}

glm::vec4 Graphic::tint() const {
    // Answering here also keeps a zero duration out of the division below.
    if (tintDuration_ <= 0.0f) {
        return tintTo_;
    }
    const float t = static_cast<float>(std::clamp((now() - tintStart_) / tintDuration_, 0.0, 1.0));
    return glm::mix(tintFrom_, tintTo_, t);
}

bool Graphic::tintSettled() const {
    return tintDuration_ <= 0.0f || now() - tintStart_ >= tintDuration_;
}

void Graphic::crossFadeColour(const glm::vec4& target, float duration) {
    // Read the tint before the fields it depends on are overwritten, so a fade interrupted halfway
    // continues from the colour showing now instead of jumping.
    tintFrom_ = tint();
    tintTo_ = target;
    tintStart_ = now();
    tintDuration_ = duration > 0.0f ? duration : 0.0f;
    if (UiSystem* ui = uiSystem()) {
        ui->noteGraphicChanged(*this);
        ui->noteLookChanged(); // a Selectable targeting it compares the tint's target
    }
}

void Graphic::crossFadeAlpha(float target, float duration) {
    // Taking the old target, not the current tint, lets an unfinished colour fade still arrive at
    // its red, green and blue.
    glm::vec4 to = tintTo_;
    to.a = target;
    crossFadeColour(to, duration);
}

glm::vec4 Graphic::drawColour() const {
    glm::vec4 c = colour_ * tint();
    c.a *= CanvasGroup::effectOn(sceneObject()).alpha;
    return c;
}

} // namespace engine
