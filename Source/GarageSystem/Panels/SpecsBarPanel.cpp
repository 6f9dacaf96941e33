/*
 * Shows the garage's current car scores on three bars and its top speed as text. Missing speed or
 * handling elements are only logged on awake. The bars are filled once at start, then bars and top
 * speed are both read afresh from GarageMaster, the single source of the numbers, once a
 * half-second countdown has run out.
 */
#include "Source/GarageSystem/Panels/SpecsBarPanel.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/GameData.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageUi.h"

#include <cstdio>

namespace velkora {

namespace {

void updateBar(engine::Slider* fill, engine::Slider* marker, engine::Text* value, uint16_t current,
               uint16_t limit) {
    // Scores are hundredths of the bar: 80 gives 0.8, and a limit of 95 puts the marker at 0.95.
    // Equal scores give equal floats, so the exact comparison skips unchanged writes.
    const float v = float(current) * 0.01f;
    if (fill && fill->value() != v) {
        fill->setValue(v);
    }
    if (marker) {
        marker->setValue(float(limit) / 100.0f);
    }
    garage_ui::setNumber(value, current);
}

} // namespace

void SpecsBarPanel::awake() {
    if (txtMaxSpeed) {
        garage_ui::setActive(&txtMaxSpeed->sceneObject(), true);
    }
    initializePanel();
}

void SpecsBarPanel::initializePanel() {
    if (!speedBarParent || !speedFillSlider || !speedBarValueText) {
        engine::Log::error("Some Speed bar UI element is null");
    }
    if (!handlingBarParent || !handlingFillSlider || !handlingBarValueText) {
        engine::Log::error("Some Handling bar UI element is null");
    }
}

void SpecsBarPanel::update() {
    _counter -= engine::Time::deltaTime();
    if (_counter <= 0.0f) {
        // Held at zero, not restarted, so after the first half second the refresh runs every
        // frame.
        _counter = 0.0f;
        updateBars();
        updateMaxSpeed();
    }
}

void SpecsBarPanel::updateBars() {
    const GarageMaster* master = GarageMaster::instance.get();
    if (!master) {
        return;
    }
    updateBar(speedFillSlider, speedMarkerSlider, speedBarValueText, master->speed, master->speedLimitVal);
    updateBar(handlingFillSlider, handlingMarkerSlider, handlingBarValueText, master->handling,
              master->handlingLimitVal);
    updateBar(brakingFillSlider, brakingMarkerSlider, brakingBarValueText, master->braking,
              master->brakingLimitVal);
}

void SpecsBarPanel::updateMaxSpeed() {
    const GarageMaster* master = GarageMaster::instance.get();
    if (!master) {
        return;
    }
    const float shown = float(master->speedLimitVal) * GameData::rawToRealSpeedMultiplier;
    char buffer[32];
    // Up to seven significant digits without trailing zeros: 250.0 prints as 250 and 187.5 as
    // 187.5.
    std::snprintf(buffer, sizeof buffer, "%.7g", double(shown));
    garage_ui::setText(txtMaxSpeed, buffer);
}

} // namespace velkora
