#include "Engine/Audio/HeadlessAudioOutput.h"

#include <cmath>

namespace engine {

void HeadlessAudioOutput::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return;
    }
    pendingFrames_ += seconds * AudioMixer::kSampleRate;
    // The tolerance keeps 1/60 s from counting as 734.99999 frames.
    const double whole = std::floor(pendingFrames_ + 1e-6);
    pendingFrames_ -= whole;
    const auto frames = static_cast<std::uint64_t>(whole);
    framesPulled_ += frames;
    // Nobody hears this mix, so the voices are only moved on, exactly as rendering them would.
    mixer_->advance(static_cast<std::size_t>(frames));
}

} // namespace engine
