#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora {

// One chord of a progression: its root in semitones above the key's root, and its quality.
struct MusicChord {
    int offset = 0;
    bool minor = false;
};

// Recipe of a short looping music track: a four-chord progression, one chord per bar, over pads,
// bass, a lead line and drums.
struct MusicStyle {
    enum class Mood {
        Calm,   // menus and garage: half-time drums, bells, soft pads
        Driving // races: four-on-the-floor, eighth-note bass, sixteenth arpeggios
    };
    Mood mood = Mood::Calm;
    int bpm = 100;
    int bars = 4;
    int rootNote = 36; // MIDI note of the key's root in the bass octave
    std::array<MusicChord, 4> chords{};
    std::uint32_t seed = 1;
};

// Renders the track as interleaved stereo at kSynthRate. Every note's tail wraps around to the
// start, so the track loops without a seam. The same style gives the same samples.
std::vector<float> synthMusic(const MusicStyle& style);
// The number of stereo frames synthMusic gives for the style, without rendering it.
std::size_t musicFrames(const MusicStyle& style);

} // namespace velkora
