#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Immutable PCM sound: float samples in [-1, 1], mono or interleaved stereo. Clips are shared
// read-only between sources, so they are handed around as shared_ptr<const AudioClip>.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // Checks the input and builds the clip; on bad input (channels other than 1 or 2, a sample rate
    // outside 8000..192000, a sample count that is not a whole number of frames, a non-finite
    // sample) logs an error naming the clip and returns nullptr.
    static std::shared_ptr<const AudioClip> create(std::string name, int channels, std::vector<float> samples,
                                                   int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Length in seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    // Interleaved samples (frames() * channels() values).
    std::span<const float> samples() const { return samples_; }
    float sample(std::size_t frame, int channel) const {
        return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
    }

private:
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
