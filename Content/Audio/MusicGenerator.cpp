/*
 * Renders a looping stereo track from a MusicStyle by laying notes and drum hits on a grid of
 * sixteenths. synthMusic goes bar by bar: it turns the bar's chord into three tones, gets pad,
 * bass and lead notes from a NoteCache and adds them, with the drum sounds, at their steps. Pads,
 * bass and drums go straight into the stereo LoopBuffer, while the lead gathers in a mono buffer
 * and joins after the last bar with its echoes. Random draws come from generators seeded by the
 * style, so their order is part of the result.
 */
#include "Content/Audio/MusicGenerator.h"

#include "Content/Audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace velkora {

namespace {

// Peak level handed to normalizePeak for the finished mix, below full scale.
constexpr float kMusicPeak = 0.6f;

// Interleaved stereo loop that wraps every write around its end.
struct LoopBuffer {
    // Two floats per frame, left then right, so the size stays 2 * frames. frames must not be
    // zero, because add takes the offset modulo it.
    std::vector<float> samples;
    std::size_t frames;

    explicit LoopBuffer(std::size_t frameCount) : samples(frameCount * 2, 0.0f), frames(frameCount) {}

    // pan -1 (left) .. +1 (right), constant power.
    void add(std::size_t offset, std::span<const float> mono, float gain, float pan) {
        // Sine and cosine of one angle keep left² + right² equal to gain². Pan 0 gives an eighth
        // of a turn and about 0.707 of the gain on both sides; pan -1 gives angle 0, all left.
        const float angle = (pan + 1.0f) * 0.125f; // in turns: 0 .. 0.25
        const float left = gain * fastSine(angle + 0.25f);
        const float right = gain * fastSine(angle);
        std::size_t at = offset % frames;
        std::size_t done = 0;
        while (done < mono.size()) {
            // Each pass copies up to the end of the loop, then goes on from frame 0. With 100
            // frames, offset 90 and 30 samples, it writes 10 at frame 90 and 20 at frame 0. A
            // sound longer than the loop goes round again and adds onto itself.
            const std::size_t run = std::min(mono.size() - done, frames - at);
            // The restrict qualifiers promise that input and output do not overlap, so mono must
            // never be a view into samples.
            float* __restrict out = samples.data() + 2 * at;
            const float* __restrict in = mono.data() + done;
            for (std::size_t i = 0; i < run; ++i) {
                out[2 * i] += in[i] * left;
                out[2 * i + 1] += in[i] * right;
            }
            done += run;
            at = 0;
        }
    }
};

struct Drums {
    std::vector<float> kick;
    std::vector<float> snare;
    std::vector<float> closedHat;
    std::vector<float> openHat;
};

// Renders each drum sound once as a mono one-shot; synthMusic then adds the same samples at every
// hit. All the sounds draw from one noise generator in turn, so changing the order or length of
// one changes the noise in those after it.
Drums makeDrums(bool driving, std::uint32_t seed) {
    Drums drums;
    SynthNoise noise(seed * 7919u + 3u);

    drums.kick.assign(secondsToFrames(0.35), 0.0f);
    {
        const float ampDecay = decayFactor(driving ? 0.16f : 0.22f);
        const float pitchDecay = decayFactor(0.03f);
        float sweep = 90.0f;
        float env = 1.0f;
        float phase = 0.0f;
        for (std::size_t i = 0; i < drums.kick.size(); ++i) {
            // A noise click marks the attack: it fades in a straight line from 0.3 to nothing over
            // the first 90 samples, so at sample 45 its scale is 0.15.
            const float click = i < 90 ? noise.white() * 0.3f * (1.0f - i / 90.0f) : 0.0f;
            drums.kick[i] = (fastSine(phase) + click) * env;
            // The pitch starts at 50 + 90 = 140 Hz and sinks towards 50 Hz as sweep decays. The
            // step is far below one turn, so a single subtraction is enough to keep phase under 1.
            phase += (50.0f + sweep) / kSynthRate;
            phase -= phase >= 1.0f ? 1.0f : 0.0f;
            sweep *= pitchDecay;
            env *= ampDecay;
        }
    }

    drums.snare.assign(secondsToFrames(0.25), 0.0f);
    {
        const float toneDecay = decayFactor(0.06f);
        const float noiseDecay = decayFactor(driving ? 0.1f : 0.07f);
        OnePoleHighPass high(1200.0f);
        OnePoleLowPass low(8000.0f);
        float toneEnv = 0.5f;
        float noiseEnv = 0.8f;
        float phase = 0.0f;
        for (float& s : drums.snare) {
            // A 185 Hz tone gives the body and noise between the two filter corners gives the
            // rattle. Each has its own envelope, so the balance between them shifts as the hit
            // dies away.
            s = fastSine(phase) * toneEnv + high.process(low.process(noise.white())) * noiseEnv;
            phase += 185.0f / kSynthRate;
            phase -= phase >= 1.0f ? 1.0f : 0.0f;
            toneEnv *= toneDecay;
            noiseEnv *= noiseDecay;
        }
    }

    auto hat = [&](float decaySeconds) {
        // The length follows the decay time, so the slower open hat gets a longer buffer: 0.12 * 7
        // = 0.84 s against 0.175 s for the closed one.
        std::vector<float> out(secondsToFrames(decaySeconds * 7.0f), 0.0f);
        OnePoleHighPass first(7000.0f);
        // Two equal high-passes in a row cut the lows more steeply than one.
        OnePoleHighPass second(7000.0f);
        const float factor = decayFactor(decaySeconds);
        float env = 1.0f;
        for (float& s : out) {
            s = second.process(first.process(noise.white())) * env;
            env *= factor;
        }
        return out;
    };
    drums.closedHat = hat(0.025f);
    drums.openHat = hat(0.12f);
    // A short rise keeps each hit sharp without a step from silence.
    for (std::vector<float>* sound : {&drums.kick, &drums.snare, &drums.closedHat, &drums.openHat}) {
        fadeEdges(*sound, 1, 48, 0);
    }
    return drums;
}

enum class Voice { Pad, Bass, Bell, Arp };

// Harmonic spectra of the sustained voices, rendered once per track as wavetables.
struct VoiceTables {
    // Entry i is the strength of harmonic i + 1, so the 0.4 in second place is the octave.
    static std::vector<float> softPad() {
        // Triangle-like odd harmonics with an octave on top.
        return {1.0f, 0.4f, 1.0f / 9.0f, 0.0f, 1.0f / 25.0f, 0.0f, 1.0f / 49.0f};
    }
    static std::vector<float> brightPad() {
        // A saw, rolled off above the sixth harmonic like a gentle low-pass.
        std::vector<float> harmonics(16);
        for (std::size_t i = 0; i < harmonics.size(); ++i) {
            const float h = static_cast<float>(i + 1);
            // The 1/h of a saw times a roll-off that reaches 0.707 at h = 6: the sixth harmonic
            // gets about 0.167 * 0.707 = 0.118.
            harmonics[i] = (1.0f / h) / std::sqrt(1.0f + (h / 6.0f) * (h / 6.0f));
        }
        return harmonics;
    }

    Wavetable pad[2] = {Wavetable(softPad()), Wavetable(brightPad())};
    // Sine sub plus a triangle body.
    Wavetable softBass{std::vector<float>{1.3f, 0.0f, 0.6f / 9.0f, 0.0f, 0.6f / 25.0f}};
    Wavetable bellBody{std::vector<float>{1.0f}};
    // The first entry is zero because the fundamental sits in bellBody; keeping the tables apart
    // lets renderNote fade the overtones on their own.
    Wavetable bellOvertones{std::vector<float>{0.0f, 0.3f, 0.12f}};
};

// Renders one note of a pitched instrument into `out` (resized to the note's length).
void renderNote(std::vector<float>& out, const VoiceTables& tables, Voice voice, bool driving, int note,
                float gateSeconds) {
    const float hz = midiToHz(static_cast<float>(note));
    const std::uint32_t step = Wavetable::phaseStep(hz);
    Adsr shape;
    switch (voice) {
    case Voice::Pad:
        shape = Adsr{0.25f, 0.6f, 0.8f, 0.18f};
        break;
    case Voice::Bass:
        shape = driving ? Adsr{0.003f, 0.12f, 0.5f, 0.03f} : Adsr{0.006f, 0.35f, 0.6f, 0.08f};
        break;
    case Voice::Bell:
        shape = Adsr{0.003f, 0.45f, 0.0f, 0.2f};
        break;
    case Voice::Arp:
        shape = Adsr{0.002f, 0.06f, 0.25f, 0.04f};
        break;
    }
    EnvelopeGen env(shape, gateSeconds);
    // The envelope decides the length, and the loops below call env.next() once per sample, in
    // order, to stay in step with it.
    const std::size_t length = env.lengthFrames();
    out.resize(length);

    switch (voice) {
    case Voice::Pad: {
        // Two slightly detuned readings of one spectrum give the slow chorus of a pad.
        const Wavetable& table = tables.pad[driving ? 1 : 0];
        // A tenth of a semitone up is a ratio of about 1.0058: against 440 Hz the second reading
        // runs near 442.5 Hz, so the two beat about 2.5 times a second.
        const std::uint32_t detuned = Wavetable::phaseStep(hz * std::exp2(0.1f / 12.0f));
        std::uint32_t a = 0;
        // The second reading starts elsewhere in the wave, so the two do not set off in step. Both
        // phases are unsigned and may overflow, which wraps them.
        std::uint32_t b = 0x5f000000u;
        for (std::size_t i = 0; i < length; ++i) {
            out[i] = (table.at(a) + table.at(b)) * env.next();
            a += step;
            b += detuned;
        }
        break;
    }
    case Voice::Bass: {
        if (driving) {
            // Plucked saw: a resonant low-pass that closes quickly after the attack.
            Oscillator saw(Oscillator::Wave::Saw);
            SvFilter filter(900.0f, 1.4f);
            float cutoff = 2200.0f;
            const float fall = decayFactor(0.05f);
            for (std::size_t i = 0; i < length; ++i) {
                // The filter is retuned only every 16th sample to save work, though cutoff falls
                // on each one. Sample 0 retunes too, so the first corner heard is 250 + 2200 =
                // 2450 Hz and not the constructor's 900; it then sinks towards 250 Hz.
                if (i % 16 == 0) {
                    filter.set(250.0f + cutoff, 1.4f);
                }
                out[i] = filter.process(saw.next(hz)).low * env.next();
                cutoff *= fall;
            }
        } else {
            std::uint32_t phase = 0;
            for (std::size_t i = 0; i < length; ++i) {
                out[i] = tables.softBass.at(phase) * env.next();
                phase += step;
            }
        }
        break;
    }
    case Voice::Bell: {
        // The overtones die away faster than the body.
        const float overtoneDecay = decayFactor(0.12f);
        float bright = 1.0f;
        std::uint32_t phase = 0;
        for (std::size_t i = 0; i < length; ++i) {
            out[i] = (tables.bellBody.at(phase) + tables.bellOvertones.at(phase) * bright) * env.next();
            phase += step;
            bright *= overtoneDecay;
        }
        break;
    }
    case Voice::Arp: {
        Oscillator square(Oscillator::Wave::Square);
        OnePoleLowPass tone(3500.0f);
        for (std::size_t i = 0; i < length; ++i) {
            out[i] = tone.process(square.next(hz)) * env.next();
        }
        break;
    }
    }
}

// Patterns repeat the same few notes many times: each distinct note is rendered once.
class NoteCache {
public:
    explicit NoteCache(bool driving) : driving_(driving) {}
    // Renders the note on first request and returns the stored samples afterwards. The reference
    // stays valid while the cache lives, since adding to a std::map does not move its other
    // entries. The gate is keyed in whole frames, so equal lengths match exactly.
    const std::vector<float>& get(Voice voice, int note, std::size_t gateFrames) {
        const Key key{voice, note, gateFrames};
        auto it = notes_.find(key);
        if (it == notes_.end()) {
            std::vector<float> samples;
            renderNote(samples, tables_, voice, driving_, note, static_cast<float>(gateFrames) / kSynthRate);
            it = notes_.emplace(key, std::move(samples)).first;
        }
        return it->second;
    }

private:
    using Key = std::tuple<Voice, int, std::size_t>;
    // Not part of the key, because it is fixed for the whole cache; notes of another mood need a
    // cache of their own.
    bool driving_;
    VoiceTables tables_;
    std::map<Key, std::vector<float>> notes_;
};

// Root, third and fifth in semitones above the key's root. A minor chord at offset 9 gives 9, 12
// and 16; a major one gives 9, 13 and 16.
std::array<int, 3> triad(const MusicChord& chord) {
    return {chord.offset, chord.offset + (chord.minor ? 3 : 4), chord.offset + 7};
}

} // namespace

namespace {

// A whole number of frames per sixteenth keeps the grid exact over the whole loop.
std::size_t sixteenthFrames(const MusicStyle& style) {
    // The clamp keeps a zero or negative tempo out of the division. At 120 bpm a sixteenth lasts
    // 60 / 120 / 4 = 0.125 s, rounded to the nearest frame.
    const int bpm = std::clamp(style.bpm, 40, 240);
    return static_cast<std::size_t>(std::lround(kSynthRate * 60.0 / bpm / 4.0));
}

int barCount(const MusicStyle& style) {
    // At least one bar keeps the loop from being empty, which LoopBuffer relies on.
    return std::clamp(style.bars, 1, 16);
}

} // namespace

std::size_t musicFrames(const MusicStyle& style) {
    // Uses the same helpers as synthMusic, so the length given beforehand matches the length
    // rendered.
    return 16 * sixteenthFrames(style) * static_cast<std::size_t>(barCount(style));
}

std::vector<float> synthMusic(const MusicStyle& style) {
    const bool driving = style.mood == MusicStyle::Mood::Driving;
    const int bars = barCount(style);
    const std::size_t stepFrames = sixteenthFrames(style);
    const std::size_t barFrames = 16 * stepFrames;
    LoopBuffer mix(musicFrames(style));
    // Only the calm lead draws from this generator.
    SynthNoise rng(style.seed);
    NoteCache notes(driving);
    // Mono and as long as the loop, so that the finished lead can be added again as an echo.
    std::vector<float> lead(mix.frames, 0.0f);
    // Gate lengths in sixteenths (halves allowed).
    auto gate = [&](float steps) { return static_cast<std::size_t>(steps * static_cast<float>(stepFrames)); };

    const Drums drums = makeDrums(driving, style.seed);
    const int root = style.rootNote;

    for (int bar = 0; bar < bars; ++bar) {
        // The progression repeats when there are more bars than chords: in an eight-bar track bar
        // 5 takes chord 1 again.
        const MusicChord& chord = style.chords[static_cast<std::size_t>(bar) % style.chords.size()];
        const std::array<int, 3> tones = triad(chord);
        const std::size_t barStart = barFrames * static_cast<std::size_t>(bar);
        auto at = [&](int step) { return barStart + stepFrames * static_cast<std::size_t>(step); };
        const bool lastBar = bar + 1 == bars;
        const bool secondHalf = bar >= bars / 2;

        // Pads: the triad two octaves above the bass, spread across the stereo field.
        constexpr std::array<float, 3> kPadPan = {-0.45f, 0.0f, 0.45f};
        for (std::size_t i = 0; i < tones.size(); ++i) {
            // The gate fills the bar, and the release sounds on under the next chord, or under the
            // first one after the last bar.
            mix.add(barStart, notes.get(Voice::Pad, root + 24 + tones[i], gate(16)), driving ? 0.07f : 0.11f,
                    kPadPan[i]);
        }

        // Bass.
        if (driving) {
            // Semitones above the chord root: mostly the root, with octave jumps and one fifth.
            // Each note is held for 1.6 of its 2 sixteenths, which keeps the repeated notes apart.
            constexpr std::array<int, 8> kPattern = {0, 0, 12, 0, 7, 0, 12, 0};
            for (int eighth = 0; eighth < 8; ++eighth) {
                mix.add(at(eighth * 2),
                        notes.get(Voice::Bass, root + tones[0] + kPattern[eighth], gate(1.6f)), 0.32f, 0.0f);
            }
        } else {
            mix.add(at(0), notes.get(Voice::Bass, root + tones[0], gate(6)), 0.4f, 0.0f);
            mix.add(at(8), notes.get(Voice::Bass, root + tones[0], gate(3)), 0.35f, 0.0f);
            mix.add(at(12), notes.get(Voice::Bass, root + tones[2], gate(1.5f)), 0.3f, 0.0f);
        }

        // Lead: sixteenth arpeggios for races, a sparse bell tune for menus.
        if (driving) {
            constexpr std::array<int, 8> kUpDown = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int step = 0; step < 16; ++step) {
                const int index = kUpDown[static_cast<std::size_t>(step) % kUpDown.size()];
                // Index 3 stands for the root an octave up: 3 % 3 picks tone 0 and 12 semitones
                // are added. The line thus climbs root, third, fifth, octave and comes back down.
                const int octave = index == 3 ? 12 : 0;
                const int note =
                    root + (secondHalf ? 48 : 36) + tones[static_cast<std::size_t>(index % 3)] + octave;
                addWrapped(lead, at(step), notes.get(Voice::Arp, note, gate(0.5f)),
                           step % 4 == 0 ? 0.12f : 0.08f);
            }
        } else {
            for (int beat = 0; beat < 8; ++beat) {
                if (rng.white() < -0.3f) {
                    continue; // a rest
                }
                // The upper bound stays below 3, so the cast gives 0, 1 or 2 and never runs past
                // the three tones. A rest uses one draw and a note three, so an extra draw here
                // changes the rest of the tune.
                const int pick = static_cast<int>(rng.range(0.0f, 2.999f));
                const int note =
                    root + 36 + tones[static_cast<std::size_t>(pick)] + (rng.white() > 0.6f ? 12 : 0);
                addWrapped(lead, at(beat * 2), notes.get(Voice::Bell, note, gate(1)), 0.16f);
            }
        }

        // Drums.
        auto hit = [&](const std::vector<float>& sound, int step, float gain, float pan) {
            mix.add(at(step), sound, gain, pan);
        };
        if (driving) {
            for (int step : {0, 4, 8, 12}) {
                hit(drums.kick, step, 0.8f, 0.0f);
            }
            hit(drums.snare, 4, 0.5f, 0.05f);
            hit(drums.snare, 12, 0.5f, 0.05f);
            for (int step = 0; step < 16; ++step) {
                // In every second bar the open hat replaces the closed one on the last off-beat
                // eighth.
                if (step == 14 && bar % 2 == 1) {
                    hit(drums.openHat, step, 0.3f, 0.25f);
                } else {
                    hit(drums.closedHat, step, step % 4 == 2 ? 0.4f : 0.2f, 0.25f);
                }
            }
            // Three snare hits of growing strength lead back into the start of the loop.
            if (lastBar) {
                hit(drums.snare, 13, 0.3f, 0.05f);
                hit(drums.snare, 14, 0.38f, 0.05f);
                hit(drums.snare, 15, 0.45f, 0.05f);
            }
        } else {
            hit(drums.kick, 0, 0.7f, 0.0f);
            hit(drums.kick, 10, 0.5f, 0.0f);
            hit(drums.snare, 4, 0.3f, 0.05f);
            hit(drums.snare, 12, 0.3f, 0.05f);
            for (int step = 0; step < 16; step += 2) {
                hit(drums.closedHat, step, step % 4 == 2 ? 0.28f : 0.16f, 0.25f);
            }
        }
    }

    // The lead with a dotted-eighth echo on the other side; the echoes wrap like everything else.
    const std::size_t echo = 3 * stepFrames;
    // These lines must follow the bar loop, because the echoes repeat the whole lead, including
    // notes already wrapped to the start.
    mix.add(0, lead, 1.0f, -0.15f);
    mix.add(echo, lead, 0.35f, 0.5f);
    mix.add(2 * echo, lead, 0.12f, -0.5f);

    normalizePeak(mix.samples, kMusicPeak);
    // samples is a member and not a local variable, so without std::move the return would copy the
    // whole track.
    return std::move(mix.samples);
}

} // namespace velkora
