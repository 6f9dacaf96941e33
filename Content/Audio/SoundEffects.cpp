/*
 * Renders each effect as a mono float buffer. A one-shot starts as silence of a fixed length, and
 * partials, noise bursts and tones are added into it; peak normalization comes near the end, so
 * layer amplitudes matter only relative to each other, except ahead of a saturation stage. Loops
 * instead render noise with an extra tail that is blended into the start, and they get no edge
 * fades, which would dip on each lap. Noise generators are local with fixed seeds, so no state
 * passes between calls.
 */
#include "Content/Audio/SoundEffects.h"

#include "Content/Audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkora {

namespace {

constexpr float kEffectPeak = 0.7f;

// The helpers below add only inside out.size() and never grow the buffer, so the length chosen
// here is the length the effect keeps.
std::vector<float> silence(double seconds) {
    return std::vector<float>(secondsToFrames(seconds), 0.0f);
}

// Sine partial with an exponential decay, optionally gliding exponentially from hz to endHz over
// glideSeconds. Stops once it has decayed below -60 dB or reaches the end of the buffer.
void addPartial(std::vector<float>& out, double startSeconds, float hz, float amp, float decaySeconds,
                float endHz = 0.0f, float glideSeconds = 0.0f, float phase = 0.0f) {
    const std::size_t start = secondsToFrames(startSeconds);
    const float factor = decayFactor(decaySeconds);
    // The per-sample ratio that lands on endHz after glideSeconds. For 90 to 55 Hz in 0.06 s that
    // is 2646 steps of about 0.999814. Without a glide the ratio is 1, which also avoids dividing
    // by zero.
    const float glide = (endHz > 0.0f && glideSeconds > 0.0f)
                            ? std::pow(endHz / hz, 1.0f / (glideSeconds * kSynthRate))
                            : 1.0f;
    const std::size_t glideEnd = start + secondsToFrames(glideSeconds);
    float env = amp;
    float freq = hz;
    // The envelope falls to a thousandth after about 6.9 decay times, so a 0.04 s decay ends after
    // roughly 0.28 s. amp must be positive, since zero or less ends the loop at once.
    for (std::size_t i = start; i < out.size() && env > amp * 0.001f; ++i) {
        out[i] += fastSine(phase) * env;
        phase += freq / kSynthRate;
        // One subtraction is enough to wrap the phase as long as freq stays below kSynthRate.
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        env *= factor;
        if (i < glideEnd) {
            freq *= glide;
        }
    }
}

// A burst of filtered noise with an exponential decay; `attack` seconds of linear rise first.
void addNoiseBurst(std::vector<float>& out, SynthNoise& noise, double startSeconds, float amp,
                   float decaySeconds, float lowHz, float highHz, float attack = 0.0f) {
    const std::size_t start = secondsToFrames(startSeconds);
    const std::size_t attackFrames = secondsToFrames(attack);
    const float factor = decayFactor(decaySeconds);
    OnePoleLowPass low(highHz);
    OnePoleHighPass high(lowHz);
    float env = amp;
    // Each sample takes one draw from the caller's generator, so changing a burst's length or
    // decay also changes whatever is drawn after it.
    for (std::size_t i = start, n = 0; i < out.size() && env > amp * 0.001f; ++i, ++n) {
        const float rise = n < attackFrames ? static_cast<float>(n) / attackFrames : 1.0f;
        out[i] += high.process(low.process(noise.white())) * env * rise;
        // The envelope holds at amp during the rise, so the burst reaches its full level before it
        // starts to decay.
        if (n >= attackFrames) {
            env *= factor;
        }
    }
}

// A tone through an ADSR envelope.
void addTone(std::vector<float>& out, double startSeconds, Oscillator::Wave wave, float hz, float amp,
             const Adsr& shape, float gateSeconds) {
    const std::size_t start = secondsToFrames(startSeconds);
    EnvelopeGen env(shape, gateSeconds);
    Oscillator osc(wave);
    const std::size_t length = env.lengthFrames();
    // A tone that outlasts the buffer is cut at its end. The horn needs its 0.6 s gate, five
    // releases of 0.05 s and a short ramp, slightly over its 0.85 s, and relies on finishOneShot
    // to fade the cut.
    for (std::size_t n = 0; n < length && start + n < out.size(); ++n) {
        out[start + n] += osc.next(hz) * env.next() * amp;
    }
}

// Fades 16 frames in and 882 frames out after scaling, so a peak that falls inside a fade ends up
// below `peak`.
std::vector<float> finishOneShot(std::vector<float> samples, float peak = kEffectPeak) {
    normalizePeak(samples, peak);
    fadeEdges(samples, 1, 16, secondsToFrames(0.02));
    return samples;
}

// Soft clipper: close to linear near 0 and always inside -1 to 1, for example 2 becomes 0.67.
// Callers scale the input to choose how hard it is driven.
float saturate(float x) {
    return x / (1.0f + std::fabs(x));
}

} // namespace

std::vector<float> synthEngineLoop() {
    const std::size_t loopFrames = secondsToFrames(effect_seconds::kEngineLoop);
    const std::size_t tail = secondsToFrames(0.15);

    // Firing tone: harmonics of 120 Hz plus half orders for the uneven lope. Every component has a
    // whole number of cycles per second, so the tone repeats exactly at the loop point.
    std::vector<float> tone(loopFrames, 0.0f);
    constexpr std::array<float, 10> kHarmonics = {1.0f, 0.55f, 0.7f, 0.3f,  0.35f,
                                                  0.2f, 0.18f, 0.1f, 0.08f, 0.05f};
    // Scattered start phases keep the harmonics from peaking together. Each addHarmonic call draws
    // one, so reordering the calls changes the waveform but not its period.
    SynthNoise phases(17);
    auto addHarmonic = [&](float hz, float amp) {
        float phase = phases.range(0.0f, 1.0f);
        // Over the loop the phase advances hz times the loop length in turns, 120 for 120 Hz in 1
        // s. That product must stay whole if kEngineLoop or a frequency changes.
        const float step = hz / kSynthRate;
        for (float& s : tone) {
            s += fastSine(phase) * amp;
            phase += step;
            if (phase >= 1.0f) {
                phase -= 1.0f;
            }
        }
    };
    for (std::size_t h = 0; h < kHarmonics.size(); ++h) {
        addHarmonic(120.0f * static_cast<float>(h + 1), kHarmonics[h]);
    }
    addHarmonic(60.0f, 0.35f);
    addHarmonic(180.0f, 0.2f);

    // Intake rasp: band-passed noise pulsing with the firing rate, cross-faded into a loop.
    std::vector<float> rasp(loopFrames + tail, 0.0f);
    SynthNoise noise(23);
    SvFilter band(1200.0f, 0.7f);
    for (std::size_t i = 0; i < rasp.size(); ++i) {
        // Swings between 0.2 and 1.0. With 120 whole pulses per loop, the tail pulses in step with
        // the start it is blended into.
        const float pulse = 0.6f + 0.4f * fastSine(120.0f * static_cast<float>(i) / kSynthRate);
        rasp[i] = band.process(noise.white()).band * pulse * 0.9f;
    }
    const std::vector<float> raspLoop = crossfadeLoop(rasp, loopFrames, LoopBlend::EqualPower);

    std::vector<float> out(loopFrames);
    for (std::size_t i = 0; i < loopFrames; ++i) {
        // Saturation works on each sample alone and keeps no state, so it can't disturb the loop
        // point.
        out[i] = saturate(1.4f * (tone[i] * 0.45f + raspLoop[i]));
    }
    // Low-pass the periodic signal in steady state: one warm-up lap, then the kept lap.
    OnePoleLowPass smooth(3500.0f);
    // This lap's output is dropped; it only settles the filter. Starting from zero state would
    // make the first kept samples disagree with the last ones and click at the loop point.
    for (float s : out) {
        smooth.process(s);
    }
    for (float& s : out) {
        s = smooth.process(s);
    }
    normalizePeak(out, kEffectPeak);
    return out;
}

std::vector<float> synthNitroLoop() {
    const std::size_t loopFrames = secondsToFrames(effect_seconds::kNitroLoop);
    const std::size_t tail = secondsToFrames(0.25);
    std::vector<float> render(loopFrames + tail, 0.0f);
    SynthNoise noise(31);
    SvFilter band(1000.0f, 1.2f);
    OnePoleLowPass rumble(250.0f);
    float whistlePhase = 0.0f;
    for (std::size_t i = 0; i < render.size(); ++i) {
        const float t = static_cast<float>(i) / kSynthRate;
        // Retuning every 32 frames saves coefficient work. The centre sweeps between 700 and 1600
        // Hz once per 2 s, so the tail's sweep matches the loop's start.
        if (i % 32 == 0) {
            band.set(700.0f + 900.0f * (0.5f + 0.5f * fastSine(0.5f * t)), 1.2f);
        }
        const float hiss = band.process(noise.white()).band;
        // A second draw, so roar and hiss are independent. The gain of 3 makes up for the level
        // lost in the 250 Hz low-pass.
        const float roar = rumble.process(noise.white()) * 3.0f;
        // The loop holds 8 whole vibrato cycles and about 4400 whistle turns, so the whistle is
        // nearly in phase where the tail meets the start.
        const float whistleHz = 2200.0f + 30.0f * fastSine(4.0f * t);
        whistlePhase += whistleHz / kSynthRate;
        whistlePhase -= std::floor(whistlePhase);
        render[i] = hiss * 0.6f + roar * 0.8f + fastSine(whistlePhase) * 0.05f;
    }
    std::vector<float> out = crossfadeLoop(render, loopFrames, LoopBlend::EqualPower);
    normalizePeak(out, kEffectPeak);
    return out;
}

std::vector<float> synthSkidLoop() {
    const std::size_t loopFrames = secondsToFrames(effect_seconds::kSkidLoop);
    const std::size_t tail = secondsToFrames(0.15);
    std::vector<float> render(loopFrames + tail, 0.0f);
    SynthNoise noise(41);
    OnePoleLowPass jitter(12.0f);
    OnePoleLowPass wobble(3.0f);
    SvFilter body(1100.0f, 2.0f);
    SvFilter hiss(3000.0f, 0.8f);
    Oscillator squeal(Oscillator::Wave::Triangle);
    for (std::size_t i = 0; i < render.size(); ++i) {
        const float t = static_cast<float>(i) / kSynthRate;
        // Noise smoothed to 12 Hz is very weak, hence the large gain that turns it into an audible
        // pitch wander. The same holds for the gain of 20 on `wobble`.
        const float hz = 950.0f + 25.0f * fastSine(7.0f * t) + 3000.0f * jitter.process(noise.white());
        const float level = 0.75f + 20.0f * wobble.process(noise.white());
        // The clamp keeps random level swings from silencing the squeal or, below zero, inverting
        // it.
        const float tone = body.process(squeal.next(hz)).band * std::clamp(level, 0.3f, 1.2f);
        render[i] = tone * 1.2f + hiss.process(noise.white()).band * 0.35f;
    }
    std::vector<float> out = crossfadeLoop(render, loopFrames, LoopBlend::EqualPower);
    normalizePeak(out, kEffectPeak);
    return out;
}

std::vector<float> synthGearShift() {
    std::vector<float> out = silence(effect_seconds::kGearShift);
    SynthNoise noise(51);
    addPartial(out, 0.0, 90.0f, 0.9f, 0.04f, 55.0f, 0.06f);
    addNoiseBurst(out, noise, 0.0, 0.6f, 0.006f, 1800.0f, 3200.0f);
    // The second knock of the shift, 0.09 s after the first; the partial on the next line shares
    // its start time and should move with it.
    addNoiseBurst(out, noise, 0.09, 0.5f, 0.008f, 1100.0f, 2200.0f);
    addPartial(out, 0.09, 70.0f, 0.5f, 0.03f);
    addNoiseBurst(out, noise, 0.0, 0.25f, 0.12f, 60.0f, 800.0f, 0.02f);
    return finishOneShot(std::move(out));
}

std::vector<float> synthHorn() {
    std::vector<float> out = silence(effect_seconds::kHorn);
    const Adsr shape{0.012f, 0.2f, 0.9f, 0.05f};
    // The two squares are a major third apart and share one envelope, so they sound as a single
    // chord.
    addTone(out, 0.0, Oscillator::Wave::Square, 415.0f, 0.5f, shape, 0.6f);
    addTone(out, 0.0, Oscillator::Wave::Square, 523.0f, 0.45f, shape, 0.6f);
    SvFilter tone(1800.0f, 0.9f);
    for (float& s : out) {
        // Saturating after the low-pass puts back some upper harmonics that the filter removed.
        s = saturate(2.0f * tone.process(s).low);
    }
    return finishOneShot(std::move(out));
}

std::vector<float> synthHit() {
    std::vector<float> out = silence(effect_seconds::kHit);
    SynthNoise noise(61);
    addPartial(out, 0.0, 95.0f, 0.9f, 0.09f, 60.0f, 0.1f);
    addNoiseBurst(out, noise, 0.0, 0.8f, 0.05f, 80.0f, 1400.0f);
    // The three arrays are read by the same index. The frequencies are not multiples of one base,
    // which sounds metallic, and higher partials are quieter and die sooner.
    constexpr std::array<float, 5> kHz = {420.0f, 1130.0f, 1790.0f, 2650.0f, 3420.0f};
    constexpr std::array<float, 5> kAmp = {0.25f, 0.2f, 0.15f, 0.1f, 0.07f};
    constexpr std::array<float, 5> kDecay = {0.25f, 0.18f, 0.12f, 0.08f, 0.06f};
    for (std::size_t i = 0; i < kHz.size(); ++i) {
        addPartial(out, 0.0, kHz[i], kAmp[i], kDecay[i]);
    }
    return finishOneShot(std::move(out));
}

std::vector<float> synthCrash(int variant) {
    // effect_seconds::crash clamps the same way, so a clip sized from an out-of-range variant
    // still matches the buffer.
    variant = std::clamp(variant, 0, 2);
    const double duration = effect_seconds::crash(variant);
    std::vector<float> out = silence(duration);
    SynthNoise noise(1000u + static_cast<std::uint32_t>(variant));

    // Higher variants start lower, at 70, 64 and 58 Hz, and all of them sink to 38 Hz.
    addPartial(out, 0.0, 70.0f - 6.0f * variant, 0.9f, 0.35f, 38.0f, 0.3f);

    // Impact: broadband noise whose brightness falls away.
    {
        SvFilter low(7000.0f, 0.8f);
        const float factor = decayFactor(0.35f + 0.05f * variant);
        // Takes the cutoff from 7000 to 400 Hz in 0.8 s, halving it about every 0.19 s; the
        // std::max below then holds it there.
        const float sweep = std::pow(400.0f / 7000.0f, 1.0f / (0.8f * kSynthRate));
        float cutoff = 7000.0f;
        float env = 1.0f;
        for (std::size_t i = 0; i < out.size() && env > 0.001f; ++i) {
            if (i % 32 == 0) {
                low.set(cutoff, 0.8f);
            }
            out[i] += low.process(noise.white()).low * env;
            env *= factor;
            cutoff = std::max(400.0f, cutoff * sweep);
        }
    }
    // Bent metal: a few inharmonic ringing partials.
    for (int i = 0; i < 6; ++i) {
        addPartial(out, 0.0, noise.range(300.0f, 4000.0f), noise.range(0.05f, 0.15f),
                   noise.range(0.3f, 0.9f));
    }
    // Debris: pings and clatter, dense at first and thinning out.
    const int pieces = 18 + 6 * variant;
    for (int i = 0; i < pieces; ++i) {
        const float r = noise.range(0.0f, 1.0f);
        // Squaring r crowds the pieces towards the start. In variant 0, r = 0.5 gives about 0.37
        // s, and the latest start is 1.23 s, leaving time to ring.
        const double at = 0.08 + (duration - 0.45) * r * r;
        const float amp = noise.range(0.1f, 0.35f) * (1.0f - 0.6f * r);
        if (noise.white() > 0.0f) {
            addPartial(out, at, noise.range(2000.0f, 6000.0f), amp, noise.range(0.02f, 0.05f));
        } else {
            const float centre = noise.range(1500.0f, 5000.0f);
            addNoiseBurst(out, noise, at, amp * 1.5f, noise.range(0.01f, 0.03f), centre * 0.7f,
                          centre * 1.4f);
        }
    }
    // The drive depends on the level of the mix, so this comes before normalization, which then
    // restores the peak that saturation squeezed.
    for (float& s : out) {
        s = saturate(1.5f * s);
    }
    normalizePeak(out, kEffectPeak);
    // The impact noise is still near 1% of its starting level when variant 0 ends, so the fade is
    // longer than in finishOneShot.
    fadeEdges(out, 1, 16, secondsToFrames(0.1));
    return out;
}

std::vector<float> synthRespawn() {
    std::vector<float> out = silence(effect_seconds::kRespawn);
    SynthNoise noise(71);
    {
        EnvelopeGen env(Adsr{0.05f, 0.5f, 0.8f, 0.15f}, 0.9f);
        // Rises two octaves, from 220 to 880 Hz, in the 0.9 s for which the gate is open.
        const float glide = std::pow(4.0f, 1.0f / (0.9f * kSynthRate));
        float hz = 220.0f;
        float phase = 0.0f;
        float fifth = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kSynthRate;
            const float vibrato = 1.0f + 0.02f * fastSine(6.0f * t);
            const float e = env.next();
            out[i] += (fastSine(phase) * 0.4f + fastSine(fifth) * 0.2f) * e;
            phase += hz * vibrato / kSynthRate;
            // Glide and vibrato apply to both voices alike, so the second stays at 1.5 times the
            // first.
            fifth += 1.5f * hz * vibrato / kSynthRate;
            phase -= std::floor(phase);
            fifth -= std::floor(fifth);
            if (t < 0.9f) {
                hz *= glide;
            }
        }
    }
    constexpr std::array<float, 5> kNotes = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        addTone(out, 0.25 + 0.12 * static_cast<double>(i), Oscillator::Wave::Triangle, midiToHz(kNotes[i]),
                0.25f, Adsr{0.004f, 0.1f, 0.3f, 0.12f}, 0.1f);
    }
    // The 0.7 s attack makes this a slow swell under the arpeggio instead of a hit.
    addNoiseBurst(out, noise, 0.0, 0.12f, 0.2f, 3000.0f, 12000.0f, 0.7f);
    return finishOneShot(std::move(out));
}

std::vector<float> synthClick() {
    std::vector<float> out = silence(effect_seconds::kClick);
    SynthNoise noise(81);
    addPartial(out, 0.0, 1900.0f, 1.0f, 0.006f);
    addNoiseBurst(out, noise, 0.0, 0.4f, 0.002f, 4000.0f, 16000.0f);
    normalizePeak(out, 0.55f);
    // The whole click is 2205 frames, so it gets a 64-frame fade-out instead of the 882 frames of
    // finishOneShot.
    fadeEdges(out, 1, 8, 64);
    return out;
}

std::vector<float> synthTapStart() {
    std::vector<float> out = silence(effect_seconds::kTapStart);
    const Adsr shape{0.003f, 0.08f, 0.6f, 0.04f};
    addTone(out, 0.0, Oscillator::Wave::Square, 660.0f, 0.5f, shape, 0.09f);
    // Starts just after the first note's gate closes at 0.09 s, so the notes overlap only in the
    // release.
    addTone(out, 0.1, Oscillator::Wave::Square, 990.0f, 0.5f, shape, 0.14f);
    SvFilter tone(3000.0f, 0.7f);
    for (float& s : out) {
        s = tone.process(s).low;
    }
    return finishOneShot(std::move(out));
}

std::vector<float> synthPurchase() {
    std::vector<float> out = silence(effect_seconds::kPurchase);
    SynthNoise noise(91);
    // Stretched, non-integer ratios give the bell colour, and the upper partials fade faster than
    // the fundamental.
    auto bell = [&](double at, float hz) {
        addPartial(out, at, hz, 0.6f, 0.35f);
        addPartial(out, at, hz * 2.76f, 0.2f, 0.12f);
        addPartial(out, at, hz * 5.4f, 0.12f, 0.05f);
    };
    bell(0.0, 988.0f);
    bell(0.09, 1319.0f);
    addNoiseBurst(out, noise, 0.0, 0.25f, 0.04f, 5000.0f, 14000.0f);
    return finishOneShot(std::move(out));
}

std::vector<float> synthUpgrade() {
    std::vector<float> out = silence(effect_seconds::kUpgrade);
    constexpr std::array<float, 4> kNotes = {72.0f, 76.0f, 79.0f, 84.0f};
    const Adsr shape{0.003f, 0.1f, 0.5f, 0.08f};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const double at = 0.07 * static_cast<double>(i);
        // The last note is held for 0.2 s; earlier ones close at 0.06 s, just before the next
        // starts at 0.07 s.
        const float gate = i + 1 == kNotes.size() ? 0.2f : 0.06f;
        addTone(out, at, Oscillator::Wave::Square, midiToHz(kNotes[i]), 0.25f, shape, gate);
        addTone(out, at, Oscillator::Wave::Triangle, midiToHz(kNotes[i]), 0.35f, shape, gate);
    }
    // An octave above the last note and starting with it, as 0.21 is 3 times 0.07; change the
    // spacing and this time together.
    addPartial(out, 0.21, 2.0f * midiToHz(kNotes.back()), 0.2f, 0.2f);
    return finishOneShot(std::move(out));
}

std::vector<float> synthDestroyed() {
    std::vector<float> out = silence(effect_seconds::kDestroyed);
    SynthNoise noise(101);
    addPartial(out, 0.0, 60.0f, 1.0f, 0.5f, 30.0f, 0.5f);
    {
        SvFilter low(5000.0f, 0.7f);
        const float factor = decayFactor(0.45f);
        // The cutoff falls from 5000 to 150 Hz in 1.2 s and then stays at that floor.
        const float sweep = std::pow(150.0f / 5000.0f, 1.0f / (1.2f * kSynthRate));
        const std::size_t attack = secondsToFrames(0.005);
        float cutoff = 5000.0f;
        float env = 1.2f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (i % 32 == 0) {
                low.set(cutoff, 0.7f);
            }
            const float rise = i < attack ? static_cast<float>(i) / attack : 1.0f;
            out[i] += low.process(noise.white()).low * env * rise;
            if (i >= attack) {
                env *= factor;
            }
            cutoff = std::max(150.0f, cutoff * sweep);
        }
    }
    {
        // Crackle: sparse clicks, thinning out over 1.2 s.
        OnePoleHighPass high(2000.0f);
        const std::size_t end = secondsToFrames(1.2);
        for (std::size_t i = 0; i < end && i < out.size(); ++i) {
            // The chance of a click per sample falls linearly to 0, from 0.004, or about 176
            // clicks a second.
            const float density = 0.004f * (1.0f - static_cast<float>(i) / end);
            const float impulse = (noise.white() * 0.5f + 0.5f) < density ? noise.white() : 0.0f;
            // The filter also runs on the zero samples between clicks, because its response to
            // each click continues through them.
            out[i] += high.process(impulse) * 0.6f;
        }
    }
    for (float& s : out) {
        s = saturate(1.3f * s);
    }
    normalizePeak(out, kEffectPeak);
    fadeEdges(out, 1, 16, secondsToFrames(0.1));
    return out;
}

} // namespace velkora
