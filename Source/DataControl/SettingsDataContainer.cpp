/*
 * Holds the settings and moves them to and from the preference store. Input type and quality go
 * through setters that ignore an unchanged value and otherwise store it, then notify listeners; a
 * load uses the same setters, so it can raise events too. Volumes are plain fields, written
 * directly and without an event.
 */
#include "Source/DataControl/SettingsDataContainer.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/PreferenceKeys.h"

#include <cmath>

namespace velkora {

namespace {
// Stored values outside the enumerations (a hand-edited store) fall back to the defaults.
INPUT_TYPE toInputType(int v) {
    // Everything but TILT becomes BUTTONS, so a stored 7 does too. Keep this in step with
    // INPUT_TYPE_DEFAULT.
    return v == static_cast<int>(INPUT_TYPE::TILT) ? INPUT_TYPE::TILT : INPUT_TYPE::BUTTONS;
}
QUALITY_LEVEL toQualityLevel(int v) {
    switch (v) {
    case static_cast<int>(QUALITY_LEVEL::MID):
        return QUALITY_LEVEL::MID;
    case static_cast<int>(QUALITY_LEVEL::HIGH):
        return QUALITY_LEVEL::HIGH;
    // LOW takes this path as well, together with unknown values such as -1 or 9.
    default:
        return QUALITY_LEVEL::LOW;
    }
}
// A volume that is not a number (a hand-edited store) would silence or break the mixer.
float finiteOr(float v, float fallback) {
    // Rejects NaN and both infinities; a finite value passes unchanged.
    return std::isfinite(v) ? v : fallback;
}
} // namespace

SettingsDataContainer::~SettingsDataContainer() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SettingsDataContainer::setInputType(INPUT_TYPE value) {
    if (value == inputType_) {
        return;
    }
    // Stored before the raise, so a listener that reads inputType() sees the new value, and one
    // that sets the same value again returns at the check above.
    inputType_ = value;
    OnInputTypeChanged.raise(value);
}

void SettingsDataContainer::setQualityLevel(QUALITY_LEVEL value) {
    // For an unchanged level the preset isn't applied again.
    if (value == _qualityLevel) {
        return;
    }
    _qualityLevel = value;
    // Applied before the raise, so listeners find the new preset already recorded.
    applyQuality(value);
    OnQualityLevelChanged.raise(value);
}

int SettingsDataContainer::qualityPreset(QUALITY_LEVEL level) {
    switch (level) {
    case QUALITY_LEVEL::LOW:
        return 0;
    case QUALITY_LEVEL::MID:
        return 2;
    case QUALITY_LEVEL::HIGH:
        return 5;
    }
    // Reached only by a value cast from outside the enumeration, which gets the LOW preset.
    return 0;
}

void SettingsDataContainer::applyQuality(QUALITY_LEVEL level) {
    appliedQualityPreset_ = qualityPreset(level);
    // Calling an empty std::function throws, so the applier is optional and the preset is recorded
    // first either way.
    if (qualityPresetApplier) {
        qualityPresetApplier(appliedQualityPreset_);
    }
}

void SettingsDataContainer::initializeContainer() {
    instance = this;
}

void SettingsDataContainer::saveContainer() {
    engine::Log::info("Settings Saved");
    engine::Preferences::setFloat(PreferenceKeys::MUSIC_VOLUME, musicVolume);
    engine::Preferences::setFloat(PreferenceKeys::SFX_VOLUME, soundEffectsVolume);
    // Enumerators are stored as numbers, so renumbering them would change the meaning of existing
    // stores: a saved 2 is HIGH.
    engine::Preferences::setInt(PreferenceKeys::QUALITY, static_cast<int>(_qualityLevel));
    engine::Preferences::setInt(PreferenceKeys::INPUT_TYPE, static_cast<int>(inputType_));
    engine::Preferences::save();
}

void SettingsDataContainer::loadContainer() {
    engine::Log::info("Settings Loaded");
    musicVolume = finiteOr(
        engine::Preferences::getFloat(PreferenceKeys::MUSIC_VOLUME, PreferenceKeys::MUSIC_VOLUME_DEFAULT),
        PreferenceKeys::MUSIC_VOLUME_DEFAULT);
    soundEffectsVolume = finiteOr(
        engine::Preferences::getFloat(PreferenceKeys::SFX_VOLUME, PreferenceKeys::SFX_VOLUME_DEFAULT),
        PreferenceKeys::SFX_VOLUME_DEFAULT);
    setQualityLevel(toQualityLevel(
        engine::Preferences::getInt(PreferenceKeys::QUALITY, PreferenceKeys::QUALITY_DEFAULT)));
    setInputType(toInputType(
        engine::Preferences::getInt(PreferenceKeys::INPUT_TYPE, PreferenceKeys::INPUT_TYPE_DEFAULT)));
}

// Writes nothing: absent keys simply load as their defaults.
void SettingsDataContainer::createContainerData() {
    loadContainer();
}

} // namespace velkora
