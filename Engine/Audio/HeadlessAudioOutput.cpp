#include "Engine/Audio/HeadlessAudioOutput.h"

#include <algorithm>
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
    auto frames = static_cast<std::uint64_t>(whole);
    framesPulled_ += frames;
    while (frames > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(frames, kChunkFrames));
        mixer_->mix(scratch_.data(), chunk);
        frames -= chunk;
    }
}

} // namespace engine
