/*
 * Guards the creation of sound clips: create runs its checks in order, logs the first failure and
 * returns null, and reaches the private constructor only when all of them pass.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Core/Log.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, int channels, std::vector<float> samples,
                                                   int sampleRate) {
    const std::string prefix = "Audio: clip '" + name + "' ";
    if (channels != 1 && channels != 2) {
        Log::error(prefix + "has " + std::to_string(channels) +
                   " channels; only mono and stereo are supported");
        return nullptr;
    }
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::error(prefix + "has an unsupported sample rate of " + std::to_string(sampleRate) + " Hz");
        return nullptr;
    }
    // The channel check has to come first, since a remainder by zero is undefined. Five stereo
    // samples leave 1 and are refused; an empty list passes and gives a clip of zero frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::error(prefix + "has " + std::to_string(samples.size()) + " samples, not a whole number of " +
                   std::to_string(channels) + "-channel frames");
        return nullptr;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A single NaN would spread into the mixer's summed output. Finite values beyond [-1, 1]
        // are accepted unchanged.
        if (!std::isfinite(samples[i])) {
            Log::error(prefix + "has a non-finite sample at index " + std::to_string(i));
            return nullptr;
        }
    }
    // The constructor is private, which std::make_shared cannot reach.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, std::move(samples), sampleRate));
}

} // namespace engine
