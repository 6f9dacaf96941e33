#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// Keeps a screen-size-scaled canvas at least its reference resolution in both directions: on a
// screen narrower than the reference (4:3, portrait) the canvas follows the width and grows
// taller, on a wider one (21:9) it follows the height and grows wider. Controls anchored to
// different corners and edges then only move apart from where the layout put them, so a HUD
// laid out without overlaps at the reference keeps its controls apart at any window shape.
class CanvasExpand : public engine::Component {
public:
    // The match (0 width, 1 height) for a screen of that size and a reference resolution.
    static float matchFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight);

protected:
    void awake() override { apply(); }
    void update() override { apply(); }

private:
    void apply();
};

} // namespace velkora
