#pragma once

#include <algorithm>
#include <array>

namespace engine {

// What a graphics quality preset changes in the drawing, from 0 (lightest) to 5 (the full
// picture). Every step up draws at least as much as the one below it. The scene's resolution is
// not among them: on the software rasteriser desktops without a GPU fall back to, drawing off
// screen and stretching it costs more than the pixels it saves (FrameSettings::renderScale is
// there for a platform where it pays).
struct QualityPreset {
    // Share of the scene's fog distances: the fog comes closer and what lies wholly beyond its
    // end (hidden by it) is not drawn.
    float viewDistance = 1.0f;
    // Meshes whose bounding radius is less than this share of their distance from the camera
    // (small and far: bushes, posts, distant trees) are not drawn.
    float detailCull = 0.0f;
    bool blobShadows = true;
    // Share of each particle emitter's live particles drawn.
    float particleShare = 1.0f;

    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;
    static constexpr int clamp(int preset) { return std::clamp(preset, kLowest, kHighest); }
    static const QualityPreset& of(int preset);
};

inline constexpr std::array<QualityPreset, QualityPreset::kHighest + 1> kQualityPresets = {{
    {0.6f, 0.012f, false, 0.25f},
    {0.7f, 0.008f, false, 0.5f},
    {0.8f, 0.005f, true, 0.5f},
    {0.9f, 0.003f, true, 0.75f},
    {1.0f, 0.0015f, true, 1.0f},
    {1.0f, 0.0f, true, 1.0f},
}};

inline const QualityPreset& QualityPreset::of(int preset) {
    return kQualityPresets[static_cast<std::size_t>(clamp(preset))];
}

} // namespace engine
