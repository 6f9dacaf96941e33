/*
 * Passes the player's choices to the settings container and mirrors its state back into the
 * controls. Input type and quality come back through the container's change events, while volumes
 * are polled in update. A quality toggle takes a detour through requestQuality, which shows a
 * notice and starts a delayed routine. The displays set toggles without notifying, so mirroring a
 * value does not trigger the handlers again.
 */
#include "Source/UI/Settings/SettingsPanel.h"

#include "Engine/Core/Routine.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/UI/Settings/UISetExtensions.h"

namespace velkora {

namespace {
SettingsDataContainer* settings() {
    return SettingsDataContainer::instance;
}
} // namespace

void SettingsPanel::wireControls() {
    // Null toggles are skipped. The listener keeps a raw pointer to the panel, so the panel must
    // live as long as the toggles can fire.
    auto bind = [this](engine::Toggle* toggle, void (SettingsPanel::*handler)(bool)) {
        if (toggle) {
            toggle->onValueChanged.addListener([this, handler](bool on) { (this->*handler)(on); });
        }
    };
    bind(toggleControlTypeButton, &SettingsPanel::OnControlTypeButtonToggleChanged);
    bind(toggleControlTypeTilt, &SettingsPanel::OnControlTypeTiltToggleChanged);
    bind(toggleGFXQualityLow, &SettingsPanel::OnGFXQualityLowToggleChanged);
    bind(toggleGFXQualityMedium, &SettingsPanel::OnGFXQualityMediumToggleChanged);
    bind(toggleGFXQualityHigh, &SettingsPanel::OnGFXQualityHighToggleChanged);
}

void SettingsPanel::onEnable() {
    SettingsDataContainer::OnQualityLevelChanged.add(this, &SettingsPanel::UpdateGFXDisplay);
    SettingsDataContainer::OnInputTypeChanged.add(this, &SettingsPanel::UpdateInputTypeDisplay);
    // Changes made while the panel was disabled did not reach it, so the current values are
    // fetched once after subscribing.
    if (SettingsDataContainer* s = settings()) {
        UpdateGFXDisplay(s->QualityLevel());
        UpdateInputTypeDisplay(s->inputType());
    }
}

void SettingsPanel::onDisable() {
    SettingsDataContainer::OnQualityLevelChanged.remove(this, &SettingsPanel::UpdateGFXDisplay);
    SettingsDataContainer::OnInputTypeChanged.remove(this, &SettingsPanel::UpdateInputTypeDisplay);
    // A quality change still waiting stops with the panel; the level stays as it was.
    pending_ = false;
}

void SettingsPanel::start() {
    if (settingsPanel && settingsPanel->activeSelf()) {
        settingsPanel->setActive(false);
    }
    if (SettingsDataContainer* s = settings()) {
        // The level is already the current one, so requestQuality would return without doing
        // anything; it is applied directly instead.
        s->applyQuality(s->QualityLevel());
    }
}

void SettingsPanel::update() {
    SettingsDataContainer* s = settings();
    if (!s) {
        return;
    }
    // These copies are what the rise and lower methods test against their limits.
    currentMusicVolume = s->musicVolume;
    currentSoundFxVolume = s->soundEffectsVolume;
    // Written only on a difference and without notifying, so following the container does not look
    // like a move by the player.
    if (soundLevelSlider && soundLevelSlider->value() != currentSoundFxVolume) {
        soundLevelSlider->setValueWithoutNotify(currentSoundFxVolume);
    }
    if (musicLevelSlider && musicLevelSlider->value() != currentMusicVolume) {
        musicLevelSlider->setValueWithoutNotify(currentMusicVolume);
    }
}

void SettingsPanel::OnControlTypeButtonToggleChanged(bool isNewValueOn) {
    if (isNewValueOn) {
        if (SettingsDataContainer* s = settings()) {
            s->setInputType(INPUT_TYPE::BUTTONS);
        }
    }
    // Runs for both the on and the off report, after any new input type has been stored.
    if (InputMaster* input = InputMaster::instance.get()) {
        input->ReinitButtons();
    }
}

void SettingsPanel::OnControlTypeTiltToggleChanged(bool isNewValueOn) {
    if (isNewValueOn) {
        if (SettingsDataContainer* s = settings()) {
            s->setInputType(INPUT_TYPE::TILT);
        }
    }
    if (InputMaster* input = InputMaster::instance.get()) {
        input->ReinitButtons();
    }
}

void SettingsPanel::requestQuality(bool isNewValueOn, QUALITY_LEVEL level) {
    SettingsDataContainer* s = settings();
    // Switching from LOW to HIGH can bring an off report from one toggle and an on report from the
    // other; only the on report may start a change. Choosing the current level again does nothing.
    if (!isNewValueOn || !s || s->QualityLevel() == level) {
        return;
    }
    // The notice stays up during the wait; UpdateGFXDisplay hides it.
    engine::setShown(applyChangesPanel, true);
    startRoutine(ChangeQualityLevel(level));
}

void SettingsPanel::OnGFXQualityLowToggleChanged(bool isNewValueOn) {
    requestQuality(isNewValueOn, QUALITY_LEVEL::LOW);
}

void SettingsPanel::OnGFXQualityMediumToggleChanged(bool isNewValueOn) {
    requestQuality(isNewValueOn, QUALITY_LEVEL::MID);
}

void SettingsPanel::OnGFXQualityHighToggleChanged(bool isNewValueOn) {
    requestQuality(isNewValueOn, QUALITY_LEVEL::HIGH);
}

engine::Routine SettingsPanel::ChangeQualityLevel(QUALITY_LEVEL level) {
    pending_ = true;
    // Counts real time, not game time.
    co_await engine::waitRealSeconds(kQualityChangeDelay);
    pending_ = false;
    // The container is looked up again after the wait, since it may have gone in the meantime.
    if (SettingsDataContainer* s = settings()) {
        s->setQualityLevel(level);
    }
}

void SettingsPanel::SoundFxRise() {
    if (SettingsDataContainer* s = settings(); s && currentSoundFxVolume < 1.0f) {
        // The step goes into the container, not the slider: 0.5 becomes about 0.6 there, and the
        // next update copies it back and moves the slider.
        s->soundEffectsVolume += soundIncrementValue;
    }
}

void SettingsPanel::SoundFxLower() {
    if (SettingsDataContainer* s = settings(); s && currentSoundFxVolume > 0.0f) {
        s->soundEffectsVolume -= soundIncrementValue;
    }
}

void SettingsPanel::MusicRise() {
    if (SettingsDataContainer* s = settings(); s && currentMusicVolume < 1.0f) {
        s->musicVolume += soundIncrementValue;
    }
}

void SettingsPanel::MusicLower() {
    if (SettingsDataContainer* s = settings(); s && currentMusicVolume > 0.0f) {
        s->musicVolume -= soundIncrementValue;
    }
}

// Cycles LOW, MID, HIGH and back to LOW. Unlike the toggles, it sets the level at once, without
// the notice or the delay.
void SettingsPanel::switchQuality() {
    SettingsDataContainer* s = settings();
    if (!s) {
        return;
    }
    switch (s->QualityLevel()) {
    case QUALITY_LEVEL::LOW:
        s->setQualityLevel(QUALITY_LEVEL::MID);
        break;
    case QUALITY_LEVEL::MID:
        s->setQualityLevel(QUALITY_LEVEL::HIGH);
        break;
    case QUALITY_LEVEL::HIGH:
        s->setQualityLevel(QUALITY_LEVEL::LOW);
        break;
    }
}

void SettingsPanel::switchControl() {
    if (SettingsDataContainer* s = settings()) {
        // Any type other than TILT switches to TILT.
        s->setInputType(s->inputType() == INPUT_TYPE::TILT ? INPUT_TYPE::BUTTONS : INPUT_TYPE::TILT);
    }
}

// Brings the two control toggles in line on request, without waiting for a change event.
void SettingsPanel::UpdateControlDisplay() {
    if (SettingsDataContainer* s = settings()) {
        UpdateInputTypeDisplay(s->inputType());
    }
}

void SettingsPanel::UpdateGFXDisplay(QUALITY_LEVEL newQualityLevel) {
    // The others are turned off too: while the screen is hidden its toggle group does not act.
    UISetExtensions::Set(toggleGFXQualityLow, newQualityLevel == QUALITY_LEVEL::LOW, false);
    UISetExtensions::Set(toggleGFXQualityMedium, newQualityLevel == QUALITY_LEVEL::MID, false);
    UISetExtensions::Set(toggleGFXQualityHigh, newQualityLevel == QUALITY_LEVEL::HIGH, false);
    // Every display update ends the notice, including the one made when the panel is enabled, so a
    // notice left from an abandoned change does not linger.
    engine::setShown(applyChangesPanel, false);
}

// Set silently: a notifying toggle would run its handler, storing the type and reinitialising the
// buttons again.
void SettingsPanel::UpdateInputTypeDisplay(INPUT_TYPE inputType) {
    UISetExtensions::Set(toggleControlTypeTilt, inputType == INPUT_TYPE::TILT, false);
    UISetExtensions::Set(toggleControlTypeButton, inputType == INPUT_TYPE::BUTTONS, false);
}

} // namespace velkora
