#pragma once

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioOutput.h"

#include <cstdint>

namespace engine {

// Moves the mix on at the pace of the (virtual) clock without rendering it, so playing state and
// positions move on in headless runs exactly as they would with a device. Whoever needs the samples
// calls AudioMixer::mix directly.
class HeadlessAudioOutput final : public AudioOutput {
public:
    explicit HeadlessAudioOutput(AudioMixer& mixer) : mixer_(&mixer) {}

    void update(double frameSeconds) override { advance(frameSeconds); }
    bool isSilent() const override { return true; }

    // Advances the mixer by `seconds` worth of frames. Fractions of a frame carry over to the next
    // call, so many short steps add up to the same frame count as one long one. Negative or
    // non-finite times are ignored.
    void advance(double seconds);
    std::uint64_t framesPulled() const { return framesPulled_; }

private:
    AudioMixer* mixer_;
    double pendingFrames_ = 0.0;
    std::uint64_t framesPulled_ = 0;
};

} // namespace engine
