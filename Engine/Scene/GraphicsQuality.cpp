/*
 * Switches the quality preset, counting and logging real changes only.
 */
#include "Engine/Scene/GraphicsQuality.h"

#include "Engine/Core/Log.h"

#include <string>

namespace engine {

void GraphicsQuality::setPreset(int preset) {
    // Clamped before the comparison, so an out-of-range request that lands on the current preset
    // is no change.
    preset = QualityPreset::clamp(preset);
    if (preset == preset_) {
        return;
    }
    preset_ = preset;
    ++changes_;
    const QualityPreset& p = settings();
    // Adding 0.5 rounds to whole percent: 0.625 prints as 63.
    Log::info("Graphics quality: preset " + std::to_string(preset) + " (view distance " +
              std::to_string(int(p.viewDistance * 100.0f + 0.5f)) + " %, shadows " +
              (p.blobShadows ? "on" : "off") + ", particles " +
              std::to_string(int(p.particleShare * 100.0f + 0.5f)) + " %)");
}

} // namespace engine
