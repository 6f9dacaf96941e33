#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Small building blocks for the procedural sound clips: oscillators, noise, envelopes, filters and
// buffer helpers. Everything is deterministic and works at kSynthRate.
namespace velkora {

inline constexpr int kSynthRate = 44100;
inline constexpr float kSynthPi = 3.14159265358979f;

inline std::size_t secondsToFrames(double seconds) {
    return static_cast<std::size_t>(seconds * kSynthRate + 0.5);
}

// Sine of a phase given in turns (1 = full cycle); polynomial, within about 0.001 of std::sin.
float fastSine(float turns);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

// Deterministic white noise (xorshift32).
class SynthNoise {
public:
    explicit SynthNoise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (white() * 0.5f + 0.5f) * (hi - lo); }

private:
    std::uint32_t state_;
};

// Phase-accumulating oscillator; saw and square are band-limited with polyBLEP.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Saw, Square };

    explicit Oscillator(Wave wave, float phase = 0.0f) : wave_(wave), phase_(phase) {}
    // One sample at this frequency (Hz), then the phase moves on.
    float next(float hz);
    float phase() const { return phase_; }

private:
    Wave wave_;
    float phase_;
};

// One cycle of a harmonic spectrum in a table. Cheaper than running oscillators and filters per
// sample for long sustained notes; the spectrum has no partial above the last listed harmonic, so
// notes stay free of aliasing while harmonics * pitch < 22 kHz. The table is large enough that the
// nearest entry is as good as interpolating (lookup noise below -70 dB).
class Wavetable {
public:
    static constexpr int kBits = 13;
    static constexpr std::size_t kSize = std::size_t{1} << kBits;

    // harmonics[h] is the amplitude of harmonic h + 1 (sine phase).
    explicit Wavetable(std::span<const float> harmonics);

    // A 32-bit phase accumulator wraps by itself (2^32 = one cycle), which keeps the per-sample
    // dependency chain at a single integer add.
    static std::uint32_t phaseStep(float hz) {
        return static_cast<std::uint32_t>(static_cast<double>(hz) / kSynthRate * 4294967296.0);
    }
    float at(std::uint32_t phase) const { return table_[phase >> (32 - kBits)]; }

private:
    std::vector<float> table_;
};

// Attack-decay-sustain-release envelope with a linear attack and exponential decay and release.
// The gate closes after gateSeconds; the release then falls by e^-1 every `release` seconds.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
};

class EnvelopeGen {
public:
    EnvelopeGen(const Adsr& shape, float gateSeconds);
    // Inline: it runs once per sample of every note.
    float next() {
        // Each stage keeps its recurrence to one operation, the chain that bounds the speed.
        if (frame_ < gateFrames_) {
            if (frame_ < attackFrames_) {
                level_ = std::min(1.0f, level_ + attackStep_);
                aboveSustain_ = level_ - sustain_;
            } else {
                aboveSustain_ *= decayFactor_;
                level_ = sustain_ + aboveSustain_;
            }
        } else {
            level_ *= releaseFactor_;
        }
        ++frame_;
        // The release is cut after five time constants (-43 dB); a short ramp takes what is left
        // down to exactly 0 so the cut never clicks.
        if (frame_ + kEndRamp > length_) {
            const std::size_t left = frame_ >= length_ ? 0 : length_ - frame_;
            return level_ * static_cast<float>(left) * (1.0f / static_cast<float>(kEndRamp));
        }
        return level_;
    }
    // Frames until the envelope is back at 0: the gate, five release time constants and the ramp.
    std::size_t lengthFrames() const { return length_; }

private:
    static constexpr std::size_t kEndRamp = 256;

    std::size_t gateFrames_;
    std::size_t attackFrames_;
    std::size_t length_;
    std::size_t frame_ = 0;
    float level_ = 0.0f;
    float aboveSustain_ = 0.0f;
    float sustain_;
    float attackStep_;
    float decayFactor_;
    float releaseFactor_;
};

// Exponential decay by e^-1 every `seconds`, as a per-sample factor.
float decayFactor(float seconds);

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(float cutoffHz = 1000.0f) { setCutoff(cutoffHz); }
    void setCutoff(float hz);
    float process(float x) {
        state_ += a_ * (x - state_);
        return state_;
    }

private:
    float a_ = 1.0f;
    float state_ = 0.0f;
};

class OnePoleHighPass {
public:
    explicit OnePoleHighPass(float cutoffHz = 1000.0f) : low_(cutoffHz) {}
    void setCutoff(float hz) { low_.setCutoff(hz); }
    float process(float x) { return x - low_.process(x); }

private:
    OnePoleLowPass low_;
};

// Trapezoidal state-variable filter: low, band and high outputs of one resonant stage.
class SvFilter {
public:
    struct Out {
        float low;
        float band;
        float high;
    };
    SvFilter(float cutoffHz, float q) { set(cutoffHz, q); }
    void set(float cutoffHz, float q);
    Out process(float x);

private:
    float k_ = 1.0f;
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Scales the samples so the largest magnitude becomes `peak` (silence stays silence).
void normalizePeak(std::span<float> samples, float peak);
// Linear fades over the first and last frames of an interleaved buffer.
void fadeEdges(std::span<float> samples, int channels, std::size_t fadeInFrames, std::size_t fadeOutFrames);

// Turns a mono render of loopFrames + tail frames into a seamless loop of loopFrames: the tail is
// cross-faded into the start, so the last frame flows into the first as it did in the render.
// Equal-power suits uncorrelated material (noise); linear suits material that repeats exactly.
enum class LoopBlend { Linear, EqualPower };
std::vector<float> crossfadeLoop(const std::vector<float>& render, std::size_t loopFrames, LoopBlend blend);

// Adds `source` into `target` starting at `offset`, wrapping around the end of target (circular).
void addWrapped(std::vector<float>& target, std::size_t offset, std::span<const float> source, float gain);

} // namespace velkora
