#pragma once

#include "Engine/UI/Selectable.h"

namespace velkora {

// The tint every styled garage button shares: white at rest and under the pointer, grey when
// pressed, half-transparent grey when disabled.
inline engine::ColourBlock garageButtonColours() {
    engine::ColourBlock c;
    c.normal = glm::vec4(1.0f);
    c.highlighted = glm::vec4(1.0f);
    c.pressed = glm::vec4(0.75f, 0.75f, 0.75f, 1.0f);
    c.disabled = glm::vec4(0.75f, 0.75f, 0.75f, 0.5f);
    c.colourMultiplier = 1.0f;
    return c;
}

} // namespace velkora
