#include "Source/UI/CanvasExpand.h"

#include "Engine/UI/Canvas.h"

namespace velkora {

float CanvasExpand::matchFor(float screenWidth, float screenHeight, float referenceWidth,
                             float referenceHeight) {
    // Narrower than the reference: the width ratio is the smaller one and sets the scale.
    return screenWidth * referenceHeight < screenHeight * referenceWidth ? 0.0f : 1.0f;
}

void CanvasExpand::apply() {
    auto* canvas = getComponent<engine::Canvas>();
    if (!canvas) {
        return;
    }
    const glm::vec2 screen = canvas->screenSize();
    const glm::vec2 reference = canvas->referenceResolution();
    if (!(screen.x > 0.0f && screen.y > 0.0f)) {
        return; // a minimised window keeps its last layout
    }
    canvas->setMatchWidthOrHeight(matchFor(screen.x, screen.y, reference.x, reference.y));
}

} // namespace velkora
