#pragma once

#include "Engine/Core/Routine.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/UI/Base/BasePanel.h"

namespace engine {
class Slider;
class Toggle;
} // namespace engine

namespace velkora {

// The settings screen: control type, graphics quality and the two volumes. It keeps no settings
// of its own: every change goes into the settings container, and the controls mirror it.
class SettingsPanel : public BasePanel {
public:
    // Real seconds the apply-changes notice shows before a quality change takes effect.
    static constexpr float kQualityChangeDelay = 0.3f;

    engine::Slider* musicLevelSlider = nullptr;
    engine::Slider* soundLevelSlider = nullptr;
    float soundIncrementValue = 0.1f;
    float currentMusicVolume = 0.0f;
    float currentSoundFxVolume = 0.0f;
    engine::Toggle* toggleControlTypeButton = nullptr;
    engine::Toggle* toggleControlTypeTilt = nullptr;
    engine::Toggle* toggleGFXQualityLow = nullptr;
    engine::Toggle* toggleGFXQualityMedium = nullptr;
    engine::Toggle* toggleGFXQualityHigh = nullptr;
    engine::SceneObject* applyChangesPanel = nullptr;
    engine::SceneObject* settingsPanel = nullptr;

    void OnControlTypeButtonToggleChanged(bool isNewValueOn);
    void OnControlTypeTiltToggleChanged(bool isNewValueOn);
    void OnGFXQualityLowToggleChanged(bool isNewValueOn);
    void OnGFXQualityMediumToggleChanged(bool isNewValueOn);
    void OnGFXQualityHighToggleChanged(bool isNewValueOn);
    void SoundFxRise();
    void SoundFxLower();
    void MusicRise();
    void MusicLower();
    void switchQuality();
    void switchControl();
    void UpdateControlDisplay();

    void UpdateGFXDisplay(QUALITY_LEVEL newQualityLevel);
    void UpdateInputTypeDisplay(INPUT_TYPE inputType);

    // Binds the controls' change and click events to the handlers above.
    void wireControls();

    bool qualityChangePending() const { return pending_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void requestQuality(bool isNewValueOn, QUALITY_LEVEL level);
    engine::Routine ChangeQualityLevel(QUALITY_LEVEL level);

    bool pending_ = false;
};

} // namespace velkora
