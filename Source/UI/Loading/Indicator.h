#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Image;
}

namespace velkora {

// The spinning, breathing wait indicator: shown for `loadingScreenDuration` seconds, then it
// hides itself until shown again.
class Indicator : public engine::Component {
public:
    engine::Image* loadingIndicator = nullptr;      // radial fill
    engine::SceneObject* anchorIndicator = nullptr; // shown while loading
    engine::Transform* loadingPanel = nullptr;      // spins
    float loadingScreenDuration = 3.0f;
    float fillSpeed = 2.0f;
    float rotationSpeed = 30.0f; // degrees per second
    float fillAmount = 0.0f;
    bool isFilled = false;
    bool isLoadingShown = true;
    // The turning sense of the fill: clockwise while it empties. The engine's radial fill draws
    // clockwise only, so this is kept for the look rather than drawn.
    bool fillClockwise = false;

    void showLoading(bool isOn) { isLoadingShown = isOn; }

protected:
    void start() override { isLoadingShown = true; }
    void update() override;
};

} // namespace velkora
