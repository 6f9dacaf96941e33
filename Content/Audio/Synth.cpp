/*
 * Turns phases, filter states and sample buffers into sound for the clip generators. Oscillator
 * and Wavetable supply tones and EnvelopeGen shapes them. The filters carry state from one sample
 * to the next, so samples must be fed in time order. The buffer functions run on finished renders:
 * they level, fade, loop or mix in place, except crossfadeLoop, which returns a new buffer.
 */
#include "Content/Audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace velkora {

float fastSine(float turns) {
    // Truncation instead of std::floor, which is a library call on baseline x86-64.
    float x = turns - static_cast<float>(static_cast<int>(turns));
    // The cast rounds toward zero, so a negative phase leaves a negative remainder: -0.25 becomes
    // 0.75.
    if (x < 0.0f) {
        x += 1.0f;
    }
    // sin(2 pi x) = -sin(pi z) with z in [-1, 1); parabola plus one refinement step.
    const float z = 2.0f * x - 1.0f;
    // At 0.125 turns z is -0.75 and the parabola gives -0.75. The refinement makes that -0.7078,
    // so the result is 0.7078 against a true 0.7071. Peaks and zeros are already exact and stay
    // unchanged.
    float y = 4.0f * z * (1.0f - std::fabs(z));
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

float midiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

namespace {
// Correction for a step at phase 0, spread over one sample on each side. It runs from 0 to 1 just
// before the wrap and from -1 back to 0 just after it; subtracting it turns a downward jump of 2
// into a short curve through 0.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
} // namespace

float Oscillator::next(float hz) {
    // The cap at half a cycle per sample keeps the two correction windows from overlapping and
    // lets a single subtraction wrap the phase.
    const float dt = std::min(hz / kSynthRate, 0.5f);
    const float t = phase_;
    float value = 0.0f;
    switch (wave_) {
    case Wave::Sine:
        value = fastSine(t);
        break;
    case Wave::Triangle:
        value = 1.0f - 4.0f * std::fabs(t - 0.5f);
        break;
    case Wave::Saw:
        value = 2.0f * t - 1.0f - polyBlep(t, dt);
        break;
    case Wave::Square: {
        // The square also falls at phase 0.5, so its second correction uses the phase shifted by
        // half a cycle, with the opposite sign.
        float half = t + 0.5f;
        if (half >= 1.0f) {
            half -= 1.0f;
        }
        value = (t < 0.5f ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(half, dt);
        break;
    }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) {
        phase_ -= 1.0f;
    }
    return value;
}

// Partials are summed without scaling, so the table's peak depends on the amplitudes given and can
// exceed 1.
Wavetable::Wavetable(std::span<const float> harmonics) : table_(kSize, 0.0f) {
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
        if (harmonics[h] == 0.0f) {
            continue;
        }
        for (std::size_t i = 0; i < kSize; ++i) {
            const std::size_t cycle = (i * (h + 1)) % kSize; // exact phase, no float drift
            table_[i] += harmonics[h] * std::sin(2.0f * kSynthPi * static_cast<float>(cycle) / kSize);
        }
    }
}

float decayFactor(float seconds) {
    // The floor of 0.1 ms avoids dividing by zero. For 0.1 s the factor is exp(-1/4410), which
    // reaches e^-1 after 4410 samples.
    return std::exp(-1.0f / (std::max(seconds, 1e-4f) * kSynthRate));
}

// Members are initialized in declaration order, so gateFrames_ and attackFrames_ must stay
// declared before the members computed from them. A 0.5 s gate with a 0.1 s release lasts 22050 +
// 22050 + 256 frames. An attack of at least one frame keeps attackStep_ finite.
EnvelopeGen::EnvelopeGen(const Adsr& shape, float gateSeconds)
    : gateFrames_(secondsToFrames(std::max(gateSeconds, 0.0f))),
      attackFrames_(std::max<std::size_t>(1, secondsToFrames(std::max(shape.attack, 0.0f)))),
      length_(gateFrames_ + secondsToFrames(std::max(shape.release, 0.0f) * 5.0f) + kEndRamp),
      sustain_(shape.sustain), attackStep_(1.0f / static_cast<float>(attackFrames_)),
      decayFactor_(decayFactor(shape.decay)), releaseFactor_(decayFactor(shape.release)) {}

void OnePoleLowPass::setCutoff(float hz) {
    const float clamped = std::clamp(hz, 1.0f, kSynthRate * 0.45f);
    a_ = 1.0f - std::exp(-2.0f * kSynthPi * clamped / kSynthRate);
}

// Clamping below half the sample rate keeps the tangent finite. The integrator states are left
// alone, so the cutoff can be swept while sound is running.
void SvFilter::set(float cutoffHz, float q) {
    const float fc = std::clamp(cutoffHz, 10.0f, kSynthRate * 0.45f);
    const float g = std::tan(kSynthPi * fc / kSynthRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

SvFilter::Out SvFilter::process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both outputs are computed from the old states before either state is updated; swapping these
    // steps would change the filter.
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

void normalizePeak(std::span<float> samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) {
        largest = std::max(largest, std::fabs(s));
    }
    if (largest <= 0.0f) {
        return;
    }
    const float gain = peak / largest;
    for (float& s : samples) {
        s *= gain;
    }
}

// Channels must be positive. Fades longer than the buffer are shortened to it, and where the two
// overlap their gains multiply.
void fadeEdges(std::span<float> samples, int channels, std::size_t fadeInFrames, std::size_t fadeOutFrames) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    fadeInFrames = std::min(fadeInFrames, frames);
    fadeOutFrames = std::min(fadeOutFrames, frames);
    for (std::size_t f = 0; f < fadeInFrames; ++f) {
        const float gain = static_cast<float>(f) / static_cast<float>(fadeInFrames);
        for (int c = 0; c < channels; ++c) {
            samples[f * channels + c] *= gain;
        }
    }
    for (std::size_t i = 0; i < fadeOutFrames; ++i) {
        // The last frame reaches exactly 0.
        const float gain = static_cast<float>(i) / static_cast<float>(fadeOutFrames);
        const std::size_t f = frames - 1 - i;
        for (int c = 0; c < channels; ++c) {
            samples[f * channels + c] *= gain;
        }
    }
}

// The render must hold at least loopFrames samples; any tail beyond another loopFrames is ignored.
std::vector<float> crossfadeLoop(const std::vector<float>& render, std::size_t loopFrames, LoopBlend blend) {
    std::vector<float> loop(render.begin(), render.begin() + static_cast<std::ptrdiff_t>(loopFrames));
    const std::size_t tail = std::min(render.size() - loopFrames, loopFrames);
    for (std::size_t i = 0; i < tail; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(tail); // 0 at the loop start
        float in = w;
        float out = 1.0f - w;
        if (blend == LoopBlend::EqualPower) {
            in = fastSine(0.25f * w);
            out = fastSine(0.25f * (1.0f - w));
        }
        // At i = 0 this yields render[loopFrames], the sample that followed the loop's last one in
        // the render, which is what hides the seam.
        loop[i] = render[i] * in + render[loopFrames + i] * out;
    }
    return loop;
}

// The source must not overlap target, because the loop's pointers are declared __restrict. With a
// target of 10, offset 8 and 5 source samples, the runs are 2 samples at 8 and then 3 at 0.
void addWrapped(std::vector<float>& target, std::size_t offset, std::span<const float> source, float gain) {
    const std::size_t size = target.size();
    if (size == 0) {
        return;
    }
    std::size_t at = offset % size;
    std::size_t done = 0;
    // Contiguous runs up to the end of target, so the inner loop stays simple enough to vectorize.
    while (done < source.size()) {
        const std::size_t run = std::min(source.size() - done, size - at);
        float* __restrict out = target.data() + at;
        const float* __restrict in = source.data() + done;
        for (std::size_t i = 0; i < run; ++i) {
            out[i] += in[i] * gain;
        }
        done += run;
        at = 0;
    }
}

} // namespace velkora
