#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/DataControl/BaseDataContainer.h"

#include <functional>
#include <string>

namespace velkora {

enum class INPUT_TYPE { TILT = 0, BUTTONS = 1 };
enum class QUALITY_LEVEL { LOW = 0, MID = 1, HIGH = 2 };

// Controls, graphics quality and volumes, kept in the preference store. There is no reset:
// settings survive a first-launch reset.
class SettingsDataContainer : public BaseDataContainer {
public:
    static inline SettingsDataContainer* instance = nullptr;

    // Raised by the property setters with the new value, only when the value really changes. The
    // container is one per process, so its events are class-level; a raise without listeners is
    // silently skipped.
    static inline engine::StaticEvent<INPUT_TYPE> OnInputTypeChanged{
        "SettingsDataContainer", "OnInputTypeChanged", "OnInputTypeChangedHandler", nullptr};
    static inline engine::StaticEvent<QUALITY_LEVEL> OnQualityLevelChanged{
        "SettingsDataContainer", "OnQualityLevelChanged", "OnQualityLevelChangedHandler", nullptr};

    // Input tuning; nothing changes them at run time.
    float buttonsSensitivity = 1.0f;
    float tiltDelay = 0.05f; // seconds
    // The on-screen control layout templates.
    std::string accelerometerControls;
    std::string buttonsControls;
    float soundEffectsVolume = 0.5f; // 0..1
    float musicVolume = 0.5f;        // 0..1

    // Selects the engine's graphics quality preset. Set by the platform layer that owns the
    // renderer; while unset the chosen preset is only recorded (appliedQualityPreset).
    std::function<void(int preset)> qualityPresetApplier;

    SettingsDataContainer() = default;
    ~SettingsDataContainer() override;
    SettingsDataContainer(const SettingsDataContainer&) = delete;
    SettingsDataContainer& operator=(const SettingsDataContainer&) = delete;

    INPUT_TYPE inputType() const { return inputType_; }
    void setInputType(INPUT_TYPE value);
    QUALITY_LEVEL QualityLevel() const { return _qualityLevel; }
    void setQualityLevel(QUALITY_LEVEL value);

    // Preset 0 for LOW, 2 for MID, 5 for HIGH.
    void applyQuality(QUALITY_LEVEL level);
    static int qualityPreset(QUALITY_LEVEL level);
    // The last preset applied, -1 before the first.
    int appliedQualityPreset() const { return appliedQualityPreset_; }

    void initializeContainer() override;
    // Writes the four keys and flushes the store to disk.
    void saveContainer() override;
    void loadContainer() override;
    void createContainerData() override;

private:
    INPUT_TYPE inputType_ = INPUT_TYPE::TILT;
    QUALITY_LEVEL _qualityLevel = QUALITY_LEVEL::LOW;
    int appliedQualityPreset_ = -1;
};

} // namespace velkora
