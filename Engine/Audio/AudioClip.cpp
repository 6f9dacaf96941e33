/*
 * Builds sound clips that either have checked samples from the start or get them on first need.
 * For a deferred clip, Pending's `started` flag decides who runs produce: the first caller of
 * makeSamples or the background worker. Any other caller waits until ready_ is set. Samples that
 * fail the check are replaced by silence, and the message is kept until a samples() call logs it.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Core/Log.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// Empty when the format is one the mixer plays, else why not (after "Audio: clip 'NAME' ").
std::string formatProblem(int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        return "has " + std::to_string(channels) + " channels; only mono and stereo are supported";
    }
    if (sampleRate < 8000 || sampleRate > 192000) {
        return "has an unsupported sample rate of " + std::to_string(sampleRate) + " Hz";
    }
    return {};
}

std::string sampleProblem(const std::vector<float>& samples, int channels) {
    // Five samples in stereo leave a remainder of 1 and are refused; an empty vector passes as a
    // clip of zero frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return "has " + std::to_string(samples.size()) + " samples, not a whole number of " +
               std::to_string(channels) + "-channel frames";
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i])) {
            return "has a non-finite sample at index " + std::to_string(i);
        }
    }
    return {};
}

} // namespace

struct AudioClip::Pending {
    std::mutex mutex;
    std::condition_variable made;
    // Guarded by the mutex and never reset, so the maker runs at most once.
    bool started = false;
    SampleMaker make;
    std::thread worker;
    std::string problem;
};

// frames_ is declared before samples_, so the size is read before the move empties the vector. The
// division needs a channel count that create has already checked.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate),
      frames_(samples.size() / static_cast<std::size_t>(channels)), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, SampleMaker make, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames), ready_(false),
      pending_(std::make_unique<Pending>()) {
    pending_->make = std::move(make);
}

// The worker uses this clip's members, so it must finish before they are destroyed; destroying a
// joinable std::thread would also end the program.
AudioClip::~AudioClip() {
    if (pending_ && pending_->worker.joinable()) {
        pending_->worker.join();
    }
}

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, int channels, std::vector<float> samples,
                                                   int sampleRate) {
    std::string problem = formatProblem(channels, sampleRate);
    // sampleProblem divides by the channel count, so it may run only after the format has passed.
    if (problem.empty()) {
        problem = sampleProblem(samples, channels);
    }
    if (!problem.empty()) {
        Log::error("Audio: clip '" + name + "' " + problem);
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, std::move(samples), sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::createDeferred(std::string name, int channels, std::size_t frames,
                                                           SampleMaker make, int sampleRate) {
    if (const std::string problem = formatProblem(channels, sampleRate); !problem.empty()) {
        Log::error("Audio: clip '" + name + "' " + problem);
        return nullptr;
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, frames, std::move(make), sampleRate));
}

// Runs the maker without holding the lock, so the caller must not hold it either: the mutex is
// taken below to store the result.
void AudioClip::produce() const {
    std::vector<float> made = pending_->make ? pending_->make() : std::vector<float>{};
    std::string problem = sampleProblem(made, channels_);
    if (problem.empty() && made.size() != frames_ * static_cast<std::size_t>(channels_)) {
        problem = "was made with " + std::to_string(made.size() / static_cast<std::size_t>(channels_)) +
                  " frames instead of " + std::to_string(frames_);
    }
    if (!problem.empty()) {
        // Keeps the promised length: 100 stereo frames become 200 zeros.
        made.assign(frames_ * static_cast<std::size_t>(channels_), 0.0f);
    }
    {
        std::lock_guard lock(pending_->mutex);
        samples_ = std::move(made);
        pending_->make = nullptr;
        pending_->problem = std::move(problem);
        problemUnreported_.store(!pending_->problem.empty(), std::memory_order_release);
        // Set last, with release order: a reader that sees ready_ also sees the finished samples
        // and the problem flag.
        ready_.store(true, std::memory_order_release);
    }
    pending_->made.notify_all();
}

void AudioClip::makeSamples() const {
    if (!pending_) {
        return;
    }
    std::unique_lock lock(pending_->mutex);
    if (!ready_.load(std::memory_order_acquire)) {
        if (!pending_->started) {
            pending_->started = true;
            // produce locks this same mutex, which is not recursive, so keeping it here would
            // deadlock.
            lock.unlock();
            produce();
            lock.lock();
        } else {
            pending_->made.wait(lock, [this] { return ready_.load(std::memory_order_acquire); });
        }
    }
    // The exchange lets exactly one caller log the problem, however many arrive.
    if (problemUnreported_.exchange(false)) {
        Log::error("Audio: clip '" + name_ + "' " + pending_->problem + "; it stays silent");
    }
}

void AudioClip::prepareInBackground() const {
    if (!pending_ || ready_.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard lock(pending_->mutex);
    if (pending_->started) {
        return;
    }
    try {
        pending_->worker = std::thread([this] { produce(); });
        // Set only once the thread exists, so a failed start leaves the work to samples(). The
        // lock is still held, so the worker cannot publish before this.
        pending_->started = true;
    } catch (const std::system_error&) {
        // No thread to be had: samples() makes them when they are needed.
    }
}

} // namespace engine
