#pragma once

#include "Source/UI/Base/BasePanel.h"

namespace engine {
class RectTransform;
class Slider;
class Text;
} // namespace engine

namespace velkora {

// The shown car's three performance bars (values 0 to 100, with a marker at the limit) and its
// top speed as shown on the speedometer.
class SpecsBarPanel : public BasePanel {
public:
    engine::RectTransform* speedBarParent = nullptr;
    engine::Slider* speedFillSlider = nullptr;
    engine::Slider* speedMarkerSlider = nullptr;
    engine::Text* speedBarValueText = nullptr;
    engine::RectTransform* handlingBarParent = nullptr;
    engine::Slider* handlingFillSlider = nullptr;
    engine::Slider* handlingMarkerSlider = nullptr;
    engine::Text* handlingBarValueText = nullptr;
    engine::RectTransform* brakingBarParent = nullptr;
    engine::Slider* brakingFillSlider = nullptr;
    engine::Slider* brakingMarkerSlider = nullptr;
    engine::Text* brakingBarValueText = nullptr;
    float _counter = 0.5f;
    engine::Text* txtMaxSpeed = nullptr;

    // Reports missing bar elements.
    void initializePanel() override;

protected:
    void awake() override;
    void start() override { updateBars(); }
    void update() override;

private:
    void updateBars();
    void updateMaxSpeed();
};

} // namespace velkora
