#pragma once

#include "Engine/Core/System.h"
#include "Engine/Render/QualityPreset.h"

namespace engine {

// The graphics quality preset of a runtime (QualityPreset, 0..5; the highest until set). The
// SceneRenderer reads it at every frame it draws, so a change shows in the next frame drawn,
// whatever the time scale. Headless runs keep it too (nothing draws), so what a run chose is on
// record there as well.
class GraphicsQuality : public System {
public:
    // Clamped into 0..5; a change is logged ("Graphics quality: preset N").
    void setPreset(int preset);
    int preset() const { return preset_; }
    const QualityPreset& settings() const { return QualityPreset::of(preset_); }
    // How many times the preset changed (for tests and the run's record).
    int changes() const { return changes_; }

private:
    int preset_ = QualityPreset::kHighest;
    int changes_ = 0;
};

} // namespace engine
