#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Immutable PCM sound: float samples in [-1, 1], mono or interleaved stereo. Clips are shared
// read-only between sources, so they are handed around as shared_ptr<const AudioClip>.
//
// A deferred clip knows its length up front and makes its samples only when they are first
// needed: a run that never mixes it (headless) never pays for them. samples() makes them on the
// calling thread, or waits for the worker that prepareInBackground() started.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    using SampleMaker = std::function<std::vector<float>()>;

    // Checks the input and builds the clip; on bad input (channels other than 1 or 2, a sample rate
    // outside 8000..192000, a sample count that is not a whole number of frames, a non-finite
    // sample) logs an error naming the clip and returns nullptr.
    static std::shared_ptr<const AudioClip> create(std::string name, int channels, std::vector<float> samples,
                                                   int sampleRate = kDefaultSampleRate);
    // Checks the format as create does; the samples come from `make` on first need. Samples
    // that turn out not to match (a wrong count, a non-finite value) log an error and the clip
    // stays silent, with the length it was given.
    static std::shared_ptr<const AudioClip> createDeferred(std::string name, int channels, std::size_t frames,
                                                           SampleMaker make,
                                                           int sampleRate = kDefaultSampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    // Length in seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    // Interleaved samples (frames() * channels() values); a deferred clip makes them first.
    std::span<const float> samples() const {
        if (!ready_.load(std::memory_order_acquire) || problemUnreported_.load(std::memory_order_acquire)) {
            makeSamples();
        }
        return samples_;
    }
    float sample(std::size_t frame, int channel) const {
        return samples()[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
    }
    // Whether samples() would answer without making or waiting.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Starts making a deferred clip's samples on a worker thread (once; nothing for a clip that
    // is ready or being made). Without a thread to be had, samples() makes them later.
    void prepareInBackground() const;

private:
    struct Pending;
    AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate);
    AudioClip(std::string name, int channels, std::size_t frames, SampleMaker make, int sampleRate);
    void makeSamples() const;
    void produce() const;

    std::string name_;
    int channels_;
    int sampleRate_;
    std::size_t frames_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> ready_{true};
    // A worker found the made samples wrong; the error is logged by the next samples() call,
    // on the thread that uses the clip (the log is not for worker threads).
    mutable std::atomic<bool> problemUnreported_{false};
    std::unique_ptr<Pending> pending_; // deferred clips only
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
