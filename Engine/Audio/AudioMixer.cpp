#include "Engine/Audio/AudioMixer.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float clampUnit(float value, float high) {
    if (!(value > 0.0f)) { // also catches NaN
        return 0.0f;
    }
    return std::min(value, high);
}

// Adds one voice into the stereo buffer and moves its position on. Returns false once a
// non-looping voice has played its last frame.
bool renderVoice(const AudioClip& clip, double& position, double step, bool loop, float gain, float* out,
                 std::size_t frames) {
    const std::size_t count = clip.frames();
    if (count == 0) {
        return false;
    }
    if (step <= 0.0) {
        return true; // pitch 0: held in place, silent
    }
    const double length = static_cast<double>(count);
    if (gain <= 0.0f) {
        // Silent, but time still passes.
        position += step * static_cast<double>(frames);
        if (position < length) {
            return true;
        }
        if (!loop) {
            return false;
        }
        position = std::fmod(position, length);
        return true;
    }

    const float* s = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const auto i0 = static_cast<std::size_t>(position);
        std::size_t i1 = i0 + 1;
        if (i1 >= count) {
            i1 = loop ? 0 : count - 1;
        }
        const auto t = static_cast<float>(position - static_cast<double>(i0));
        float left;
        float right;
        if (stereo) {
            left = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
            right = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
        } else {
            left = s[i0] + (s[i1] - s[i0]) * t;
            right = left;
        }
        out[2 * f] += left * gain;
        out[2 * f + 1] += right * gain;

        position += step;
        if (position >= length) {
            if (!loop) {
                return false;
            }
            position = std::fmod(position, length);
        }
    }
    return true;
}

// Identity up to the knee, then a tanh curve that meets it with slope 1 and never reaches 1.
float softLimit(float x) {
    constexpr float kKnee = 0.8f;
    const float magnitude = std::fabs(x);
    if (magnitude <= kKnee) {
        return x;
    }
    const float over = (magnitude - kKnee) / (1.0f - kKnee);
    return std::copysign(kKnee + (1.0f - kKnee) * std::tanh(over), x);
}

} // namespace

AudioMixer::AudioMixer() : AudioMixer(Limits{}) {}

AudioMixer::AudioMixer(Limits limits) : limits_(limits) {
    if (limits_.maxSources == 0 || limits_.maxOneShots == 0) {
        Log::warning("Audio: mixer limits must be at least 1 source and 1 one-shot voice; using 1");
        limits_.maxSources = std::max<std::size_t>(limits_.maxSources, 1);
        limits_.maxOneShots = std::max<std::size_t>(limits_.maxOneShots, 1);
    }
    sources_.resize(limits_.maxSources);
    oneShots_.resize(limits_.maxOneShots);
    freeSources_.reserve(limits_.maxSources);
    // Hand out low indices first.
    for (std::size_t i = limits_.maxSources; i > 0; --i) {
        freeSources_.push_back(static_cast<std::uint32_t>(i - 1));
    }
}

AudioMixer::Source* AudioMixer::find(SourceId id) {
    if (id.generation == 0 || id.index >= sources_.size()) {
        return nullptr;
    }
    Source& source = sources_[id.index];
    return source.alive && source.generation == id.generation ? &source : nullptr;
}

const AudioMixer::Source* AudioMixer::find(SourceId id) const {
    return const_cast<AudioMixer*>(this)->find(id);
}

SourceId AudioMixer::createSource() {
    if (freeSources_.empty()) {
        Log::error("Audio: cannot create a sound source, all " + std::to_string(limits_.maxSources) +
                   " sources are in use");
        return {};
    }
    const std::uint32_t index = freeSources_.back();
    freeSources_.pop_back();
    Source& source = sources_[index];
    const std::uint32_t generation = source.generation + 1 == 0 ? 1 : source.generation + 1;
    source = Source{};
    source.generation = generation;
    source.alive = true;
    ++liveSources_;
    return SourceId{index, generation};
}

void AudioMixer::destroySource(SourceId id) {
    Source* source = find(id);
    if (!source) {
        return;
    }
    stopOneShots(id.index);
    source->alive = false;
    source->clip.reset();
    source->playing = false;
    freeSources_.push_back(id.index);
    --liveSources_;
}

bool AudioMixer::isValid(SourceId id) const {
    return find(id) != nullptr;
}

void AudioMixer::setClip(SourceId id, AudioClipPtr clip) {
    Source* source = find(id);
    if (!source || source->clip == clip) {
        return;
    }
    source->clip = std::move(clip);
    source->playing = false;
    source->position = 0.0;
}

AudioClipPtr AudioMixer::clip(SourceId id) const {
    const Source* source = find(id);
    return source ? source->clip : nullptr;
}

void AudioMixer::setVolume(SourceId id, float volume) {
    if (Source* source = find(id)) {
        source->volume = clampUnit(volume, 1.0f);
    }
}

float AudioMixer::volume(SourceId id) const {
    const Source* source = find(id);
    return source ? source->volume : 0.0f;
}

void AudioMixer::setPitch(SourceId id, float pitch) {
    if (Source* source = find(id)) {
        source->pitch = clampUnit(pitch, kMaxPitch);
    }
}

float AudioMixer::pitch(SourceId id) const {
    const Source* source = find(id);
    return source ? source->pitch : 1.0f;
}

void AudioMixer::setLoop(SourceId id, bool loop) {
    if (Source* source = find(id)) {
        source->loop = loop;
    }
}

bool AudioMixer::loop(SourceId id) const {
    const Source* source = find(id);
    return source && source->loop;
}

void AudioMixer::setIgnoreListenerPause(SourceId id, bool ignore) {
    if (Source* source = find(id)) {
        source->ignoreListenerPause = ignore;
    }
}

bool AudioMixer::ignoreListenerPause(SourceId id) const {
    const Source* source = find(id);
    return source && source->ignoreListenerPause;
}

void AudioMixer::play(SourceId id) {
    Source* source = find(id);
    if (!source) {
        return;
    }
    const bool resuming = source->paused && source->playing;
    source->paused = false;
    if (resuming) {
        return;
    }
    if (!source->clip || source->clip->frames() == 0) {
        source->playing = false;
        return;
    }
    if (source->playing) {
        source->position = 0.0;
    }
    source->playing = true;
}

void AudioMixer::stop(SourceId id) {
    Source* source = find(id);
    if (!source) {
        return;
    }
    source->playing = false;
    source->paused = false;
    source->position = 0.0;
    stopOneShots(id.index);
}

void AudioMixer::pause(SourceId id) {
    if (Source* source = find(id)) {
        source->paused = true;
    }
}

void AudioMixer::unpause(SourceId id) {
    if (Source* source = find(id)) {
        source->paused = false;
    }
}

bool AudioMixer::isPlaying(SourceId id) const {
    const Source* source = find(id);
    return source && source->playing && !source->paused;
}

bool AudioMixer::isPaused(SourceId id) const {
    const Source* source = find(id);
    return source && source->paused;
}

double AudioMixer::time(SourceId id) const {
    const Source* source = find(id);
    if (!source || !source->clip) {
        return 0.0;
    }
    return source->position / source->clip->sampleRate();
}

void AudioMixer::setTime(SourceId id, double seconds) {
    Source* source = find(id);
    if (!source || !source->clip || source->clip->frames() == 0 || !std::isfinite(seconds)) {
        return;
    }
    const double last = static_cast<double>(source->clip->frames() - 1);
    double position = seconds * source->clip->sampleRate();
    // Seconds that name a frame should land on it, not a hair before it.
    if (std::fabs(position - std::round(position)) < 1e-6) {
        position = std::round(position);
    }
    source->position = std::clamp(position, 0.0, last);
}

void AudioMixer::playOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale) {
    if (!find(id)) {
        return;
    }
    if (!clip) {
        Log::warning("Audio: playOneShot was called without a clip");
        return;
    }
    if (clip->frames() == 0) {
        return;
    }
    OneShot* slot = nullptr;
    for (OneShot& candidate : oneShots_) {
        if (!candidate.active) {
            slot = &candidate;
            break;
        }
    }
    if (!slot) {
        // Every voice is busy: the oldest one-shot gives way to the new one.
        slot = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                                  [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
    }
    slot->active = true;
    slot->source = id.index;
    slot->clip = clip;
    slot->position = 0.0;
    slot->volumeScale = clampUnit(volumeScale, 1.0f);
    slot->serial = nextSerial_++;
}

std::size_t AudioMixer::oneShotCount(SourceId id) const {
    if (!find(id)) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(),
                      [&](const OneShot& shot) { return shot.active && shot.source == id.index; }));
}

std::size_t AudioMixer::activeOneShots() const {
    return static_cast<std::size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& shot) { return shot.active; }));
}

void AudioMixer::stopOneShots(std::uint32_t sourceIndex) {
    for (OneShot& shot : oneShots_) {
        if (shot.active && shot.source == sourceIndex) {
            shot.active = false;
            shot.clip.reset();
        }
    }
}

void AudioMixer::setListenerVolume(float volume) {
    listenerVolume_ = clampUnit(volume, 1.0f);
}

bool AudioMixer::audible(const Source& source) const {
    return !source.paused && (!listenerPaused_ || source.ignoreListenerPause);
}

void AudioMixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);

    for (Source& source : sources_) {
        if (!source.alive || !source.playing || !source.clip || !audible(source)) {
            continue;
        }
        const double step = source.pitch * source.clip->sampleRate() / static_cast<double>(kSampleRate);
        const float gain = source.volume * listenerVolume_;
        if (!renderVoice(*source.clip, source.position, step, source.loop, gain, out, frames)) {
            source.playing = false;
            source.position = 0.0;
        }
    }

    for (OneShot& shot : oneShots_) {
        if (!shot.active) {
            continue;
        }
        const Source& source = sources_[shot.source];
        if (!audible(source)) {
            continue;
        }
        const double step = source.pitch * shot.clip->sampleRate() / static_cast<double>(kSampleRate);
        const float gain = source.volume * shot.volumeScale * listenerVolume_;
        if (!renderVoice(*shot.clip, shot.position, step, false, gain, out, frames)) {
            shot.active = false;
        }
    }

    for (std::size_t i = 0; i < frames * kChannels; ++i) {
        out[i] = softLimit(out[i]);
    }
    framesMixed_ += frames;
}

} // namespace engine
