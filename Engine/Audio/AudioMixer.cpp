#include "Engine/Audio/AudioMixer.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Positions and steps: clip frames in fixed point, 32 fraction bits (see AudioMixer::Position).
constexpr int kFractionBits = 32;
constexpr std::uint64_t kOneFrame = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kOneFrame - 1;
constexpr double kOneFrameAsDouble = 4294967296.0;
constexpr float kFractionToFloat = 1.0f / 4294967296.0f;
// Frames moved in one step of advanceVoice: a step stays under 2^37 (pitch 4 at 192 kHz), so 2^24
// of them plus a position under 2^63 stay inside 64 bits.
constexpr std::size_t kMaxSpan = std::size_t{1} << 24;
// Frames rendered per unrolled block; a fixed count lets the compiler vectorise the block body.
constexpr std::size_t kBlock = 8;

float clampUnit(float value, float high) {
    if (!(value > 0.0f)) { // also catches NaN
        return 0.0f;
    }
    return std::min(value, high);
}

std::uint64_t toPosition(double frames) {
    return static_cast<std::uint64_t>(frames * kOneFrameAsDouble + 0.5);
}

double toFrames(std::uint64_t position) {
    return static_cast<double>(position >> kFractionBits) +
           static_cast<double>(position & kFractionMask) / kOneFrameAsDouble;
}

std::uint64_t clipLength(const AudioClip& clip) {
    return static_cast<std::uint64_t>(clip.frames()) << kFractionBits;
}

// Clip frames per output frame. In double, a pitch played at the mixer's own rate comes out exact.
std::uint64_t stepFor(float pitch, int clipRate) {
    return toPosition(static_cast<double>(pitch) * clipRate / AudioMixer::kSampleRate);
}

// The one place a voice's position moves. Returns false once a non-looping voice has played its
// last frame. Integer steps make this the exact sum of the frame-by-frame steps mix() renders at.
bool advanceVoice(std::uint64_t& position, std::uint64_t step, std::uint64_t length, bool loop,
                  std::size_t frames) {
    if (length == 0) {
        return false;
    }
    if (step == 0) {
        return true; // pitch 0: held in place, silent
    }
    while (frames > 0) {
        const std::size_t span = std::min(frames, kMaxSpan);
        position += step * span;
        if (position >= length) {
            if (!loop) {
                return false;
            }
            position %= length;
        }
        frames -= span;
    }
    return true;
}

// Adds clip frames first, first + stride, ... (a whole-frame step: no interpolation) at gain into
// the stereo buffer; a mono clip feeds both channels.
template <int Channels>
void addFrames(const float* __restrict samples, std::size_t first, std::size_t stride, float gain,
               float* __restrict out, std::size_t frames) {
    const float* s = samples + first * Channels;
    std::size_t f = 0;
    if (stride == 1) {
        for (; f + kBlock <= frames; f += kBlock) {
            for (std::size_t k = 0; k < kBlock; ++k) {
                const float left = s[(f + k) * Channels] * gain;
                const float right = Channels == 2 ? s[(f + k) * Channels + 1] * gain : left;
                out[2 * (f + k)] += left;
                out[2 * (f + k) + 1] += right;
            }
        }
    }
    for (; f < frames; ++f) {
        const float* frame = s + f * stride * Channels;
        out[2 * f] += frame[0] * gain;
        out[2 * f + 1] += frame[Channels - 1] * gain;
    }
}

// Adds frames at positions position, position + step, ... interpolated linearly between a frame
// and its right neighbour, which must lie inside the clip for every one of them.
template <int Channels>
void addInterpolated(const float* __restrict samples, std::uint64_t position, std::uint64_t step, float gain,
                     float* __restrict out, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        const auto i0 = static_cast<std::size_t>(position >> kFractionBits) * Channels;
        const float t = static_cast<float>(static_cast<std::uint32_t>(position)) * kFractionToFloat;
        const float left = samples[i0] + (samples[i0 + Channels] - samples[i0]) * t;
        const float right =
            Channels == 2 ? samples[i0 + 1] + (samples[i0 + 1 + Channels] - samples[i0 + 1]) * t : left;
        out[2 * f] += left * gain;
        out[2 * f + 1] += right * gain;
        position += step;
    }
}

// Adds frames whose position lies within the clip's last frame, interpolated towards `partner`
// (the first frame when looping, else the last frame itself).
template <int Channels>
void addLastFrame(const float* __restrict samples, std::size_t last, std::size_t partner,
                  std::uint64_t position, std::uint64_t step, float gain, float* __restrict out,
                  std::size_t frames) {
    const float* a = samples + last * Channels;
    const float* b = samples + partner * Channels;
    for (std::size_t f = 0; f < frames; ++f) {
        const float t = static_cast<float>(static_cast<std::uint32_t>(position)) * kFractionToFloat;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = Channels == 2 ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * f] += left * gain;
        out[2 * f + 1] += right * gain;
        position += step;
    }
}

// Adds `frames` frames of one voice, from `position` on, into the stereo buffer. Leaves the
// position alone (advanceVoice moves it) and stops where a non-looping voice ends.
template <int Channels>
void renderVoice(const float* samples, std::size_t count, std::uint64_t position, std::uint64_t step,
                 bool loop, float gain, float* out, std::size_t frames) {
    const std::uint64_t length = static_cast<std::uint64_t>(count) << kFractionBits;
    const std::uint64_t lastFrame = length - kOneFrame;
    // Whole positions and steps stay whole through every wrap: no interpolation needed at all.
    const bool whole = ((position | step) & kFractionMask) == 0;
    while (frames > 0) {
        // Frames left before the position reaches the end of the clip (at least 1).
        const std::uint64_t toEnd = (length - position + step - 1) / step;
        const std::size_t run = toEnd < frames ? static_cast<std::size_t>(toEnd) : frames;
        if (whole) {
            addFrames<Channels>(samples, static_cast<std::size_t>(position >> kFractionBits),
                                static_cast<std::size_t>(step >> kFractionBits), gain, out, run);
        } else {
            // Of those, the frames whose right neighbour lies inside the clip.
            std::size_t inner = 0;
            if (position < lastFrame) {
                const std::uint64_t beforeLast = (lastFrame - position + step - 1) / step;
                inner = beforeLast < run ? static_cast<std::size_t>(beforeLast) : run;
            }
            addInterpolated<Channels>(samples, position, step, gain, out, inner);
            addLastFrame<Channels>(samples, count - 1, loop ? 0 : count - 1, position + step * inner, step,
                                   gain, out + 2 * inner, run - inner);
        }
        out += 2 * run;
        frames -= run;
        if (run == toEnd) {
            if (!loop) {
                return;
            }
            position = (position + step * run) % length;
        }
    }
}

void renderVoice(const AudioClip& clip, std::uint64_t position, std::uint64_t step, bool loop, float gain,
                 float* out, std::size_t frames, bool waitForClip) {
    const std::size_t count = clip.frames();
    if (count == 0 || step == 0 || !(gain > 0.0f)) {
        return; // silent; advanceVoice still moves it on
    }
    if (!waitForClip && !clip.ready()) {
        clip.prepareInBackground();
        return;
    }
    const float* samples = clip.samples().data();
    if (clip.channels() == 2) {
        renderVoice<2>(samples, count, position, step, loop, gain, out, frames);
    } else {
        renderVoice<1>(samples, count, position, step, loop, gain, out, frames);
    }
}

// Peaks above the knee follow a tanh curve that meets the identity there with slope 1 and never
// reaches 1; quieter samples pass unchanged.
constexpr float kKnee = 0.8f;
constexpr std::size_t kLimitBlock = 64;

float largestMagnitude(const float* x, std::size_t count) {
    // One running maximum per lane so the loop vectorises.
    float lanes[kBlock] = {};
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) {
            const float magnitude = std::fabs(x[i + k]);
            lanes[k] = magnitude > lanes[k] ? magnitude : lanes[k];
        }
    }
    float largest = 0.0f;
    for (float lane : lanes) {
        largest = std::max(largest, lane);
    }
    for (; i < count; ++i) {
        largest = std::max(largest, std::fabs(x[i]));
    }
    return largest;
}

// Limits a block (at most kLimitBlock samples) that has peaks. The loud samples are gathered first
// without branching: they come in irregular runs that a per-sample branch keeps mispredicting.
void limitPeaks(float* x, std::size_t count) {
    std::array<std::uint8_t, kLimitBlock> loud;
    std::size_t loudCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        loud[loudCount] = static_cast<std::uint8_t>(i);
        loudCount += std::fabs(x[i]) > kKnee ? 1 : 0;
    }
    for (std::size_t j = 0; j < loudCount; ++j) {
        float& sample = x[loud[j]];
        const float over = (std::fabs(sample) - kKnee) / (1.0f - kKnee);
        sample = std::copysign(kKnee + (1.0f - kKnee) * std::tanh(over), sample);
    }
}

void limit(float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; i += kLimitBlock) {
        const std::size_t block = std::min(kLimitBlock, count - i);
        if (largestMagnitude(out + i, block) > kKnee) {
            limitPeaks(out + i, block);
        }
    }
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
    sourceSlotsUsed_ = std::max<std::size_t>(sourceSlotsUsed_, index + 1);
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
    source->position = 0;
    if (!waitForClips_ && source->clip) {
        source->clip->prepareInBackground(); // likely to play soon
    }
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
        source->position = 0;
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
    source->position = 0;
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
    return toFrames(source->position) / source->clip->sampleRate();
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
    source->position = toPosition(std::clamp(position, 0.0, last));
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
    auto slot =
        std::find_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& shot) { return !shot.active; });
    if (slot == oneShots_.end()) {
        // Every voice is busy: the oldest one-shot gives way to the new one.
        slot = std::min_element(oneShots_.begin(), oneShots_.end(),
                                [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
    }
    oneShotSlotsUsed_ =
        std::max<std::size_t>(oneShotSlotsUsed_, static_cast<std::size_t>(slot - oneShots_.begin()) + 1);
    slot->active = true;
    slot->source = id.index;
    slot->clip = clip;
    slot->position = 0;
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

void AudioMixer::run(float* out, std::size_t frames) {
    for (std::size_t i = 0; i < sourceSlotsUsed_; ++i) {
        Source& source = sources_[i];
        if (!source.alive || !source.playing || !source.clip || !audible(source)) {
            continue;
        }
        const AudioClip& clip = *source.clip;
        const Position step = stepFor(source.pitch, clip.sampleRate());
        if (out) {
            renderVoice(clip, source.position, step, source.loop, source.volume * listenerVolume_, out,
                        frames, waitForClips_);
        }
        if (!advanceVoice(source.position, step, clipLength(clip), source.loop, frames)) {
            source.playing = false;
            source.position = 0;
        }
    }

    for (std::size_t i = 0; i < oneShotSlotsUsed_; ++i) {
        OneShot& shot = oneShots_[i];
        if (!shot.active) {
            continue;
        }
        const Source& source = sources_[shot.source];
        if (!audible(source)) {
            continue;
        }
        const AudioClip& clip = *shot.clip;
        const Position step = stepFor(source.pitch, clip.sampleRate());
        if (out) {
            renderVoice(clip, shot.position, step, false, source.volume * shot.volumeScale * listenerVolume_,
                        out, frames, waitForClips_);
        }
        if (!advanceVoice(shot.position, step, clipLength(clip), false, frames)) {
            shot.active = false;
        }
    }
}

void AudioMixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    run(out, frames);
    limit(out, frames * kChannels);
    framesMixed_ += frames;
}

void AudioMixer::advance(std::size_t frames) {
    run(nullptr, frames);
    framesMixed_ += frames;
}

} // namespace engine
