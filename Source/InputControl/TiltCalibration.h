#pragma once

namespace velkora {

// The player's own tilt setup, kept in the preference store: a sideways offset taken as level
// (recentre) and a factor on the tilt gain. Untouched (no offset, factor 1) the steering target
// is exactly acceleration x times the settings' sensitivity.
struct TiltCalibration {
    static constexpr const char* OFFSET_KEY = "tiltoffset";           // float, 0
    static constexpr const char* SENSITIVITY_KEY = "tiltsensitivity"; // float, 1
    static constexpr float kMinSensitivity = 0.25f;
    static constexpr float kMaxSensitivity = 3.0f;
    static constexpr float kSensitivityStep = 0.25f;

    float offset = 0.0f;      // g, subtracted from the sideways acceleration
    float sensitivity = 1.0f; // times the settings' gain

    bool isUntouched() const { return offset == 0.0f && sensitivity == 1.0f; }
    // The steering target for a sideways acceleration `x` (g) and the settings' gain.
    float target(float x, float gain) const;

    // Stored values that are not numbers or lie outside the range fall back to the defaults.
    static TiltCalibration load();
    void save() const;
    static float clampSensitivity(float value);
};

} // namespace velkora
