/*
 * Hands out the game's synthesized audio clips by name. A fixed table lists the known names and
 * whether each one loops; clip() checks a name against it, looks up a recipe giving the channels,
 * the length and the function that makes the samples, and wraps these in a deferred clip. The clip
 * is kept in cache_, so later requests for the name return the same one. The table and the name
 * tests in recipe() and musicStyle() must be kept in step, since both functions end in a default
 * and do not reject a name.
 */
#include "Content/Audio/ProceduralAudio.h"

#include "Content/Audio/MusicGenerator.h"
#include "Content/Audio/SoundEffects.h"
#include "Content/Audio/Synth.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <iterator>

namespace velkora {

namespace {

using Mood = MusicStyle::Mood;

// The flag says whether the clip loops. A new name also needs a branch in recipe(), or in
// musicStyle() for music; without one it would get the horn or the raceMusic3 style.
constexpr ProceduralAudio::ClipInfo kCatalogue[] = {
    {"menuMusic1", true},         {"menuMusic2", true},      {"menuMusic3", true},
    {"raceMusic1", true},         {"raceMusic2", true},      {"raceMusic3", true},
    {"tapstart", false},          {"purchaseSound", false},  {"buttonClickSound", false},
    {"upgradeClickSound", false}, {"engineSound", true},     {"nitroSound", true},
    {"respawnSound", false},      {"crashSound1", false},    {"crashSound2", false},
    {"crashSound3", false},       {"hitSound", false},       {"gearShiftSound", false},
    {"skidSound", true},          {"destroyedSound", false}, {"hornSound", false},
};

// Major-key I-vi-IV-V family and its relatives, one chord per bar.
MusicStyle musicStyle(std::string_view name) {
    // The values below are mood, tempo, bars, root note, chords and seed. menuMusic1 has 4 bars of
    // 4 beats at 92 bpm, about 10.4 s; raceMusic1 has 8 bars at 140 bpm, about 13.7 s, and goes
    // through its chords twice.
    MusicStyle s;
    if (name == "menuMusic1") {
        s = {Mood::Calm, 92, 4, 36, {{{0, false}, {9, true}, {5, false}, {7, false}}}, 11};
    } else if (name == "menuMusic2") {
        // The root is note 45 taken an octave down to 33, which keeps the bass in the low range of
        // the other tracks.
        s = {Mood::Calm, 100, 4, 45 - 12, {{{0, true}, {8, false}, {3, false}, {10, false}}}, 12};
    } else if (name == "menuMusic3") {
        s = {Mood::Calm, 84, 4, 38, {{{0, false}, {7, false}, {9, true}, {5, false}}}, 13};
    } else if (name == "raceMusic1") {
        s = {Mood::Driving, 140, 8, 40, {{{0, true}, {8, false}, {3, false}, {10, false}}}, 21};
    } else if (name == "raceMusic2") {
        s = {Mood::Driving, 150, 8, 42, {{{0, true}, {5, true}, {8, false}, {7, false}}}, 22};
    } else {
        s = {Mood::Driving, 132, 8, 43 - 12, {{{0, false}, {7, false}, {9, true}, {5, false}}}, 23};
    }
    return s;
}

// Tests the prefix only, so it holds for unlisted names too; clip() checks the catalogue before
// this is reached.
bool isMusic(std::string_view name) {
    return name.starts_with("menuMusic") || name.starts_with("raceMusic");
}

// How a clip is made: its channels, its length in frames and the synthesis itself, which runs
// only when the samples are first needed.
struct Recipe {
    int channels = 1;
    // Stated before any synthesis has run, so it must agree with what make later returns. For
    // stereo it counts frames, not single samples.
    std::size_t frames = 0;
    engine::AudioClip::SampleMaker make;
};

// Recipe for a mono effect; the length in seconds must be the one that synth renders.
Recipe effect(double seconds, std::vector<float> (*synth)()) {
    return {1, secondsToFrames(seconds), synth};
}

Recipe recipe(std::string_view name) {
    namespace len = effect_seconds;
    if (isMusic(name)) {
        const MusicStyle style = musicStyle(name);
        // The style is captured by value because the maker runs after this function has returned.
        return {2, musicFrames(style), [style] { return synthMusic(style); }};
    }
    if (name.starts_with("crashSound")) {
        // The last character picks the variant, counted from zero: crashSound3 gives '3' - '1' =
        // 2. Crash names must therefore end in a digit from 1 up.
        const int variant = name.back() - '1';
        return {1, secondsToFrames(len::crash(variant)), [variant] { return synthCrash(variant); }};
    }
    if (name == "tapstart") {
        return effect(len::kTapStart, synthTapStart);
    }
    if (name == "purchaseSound") {
        return effect(len::kPurchase, synthPurchase);
    }
    if (name == "buttonClickSound") {
        return effect(len::kClick, synthClick);
    }
    if (name == "upgradeClickSound") {
        return effect(len::kUpgrade, synthUpgrade);
    }
    if (name == "engineSound") {
        return effect(len::kEngineLoop, synthEngineLoop);
    }
    if (name == "nitroSound") {
        return effect(len::kNitroLoop, synthNitroLoop);
    }
    if (name == "respawnSound") {
        return effect(len::kRespawn, synthRespawn);
    }
    if (name == "hitSound") {
        return effect(len::kHit, synthHit);
    }
    if (name == "gearShiftSound") {
        return effect(len::kGearShift, synthGearShift);
    }
    if (name == "skidSound") {
        return effect(len::kSkidLoop, synthSkidLoop);
    }
    if (name == "destroyedSound") {
        return effect(len::kDestroyed, synthDestroyed);
    }
    // Reached by hornSound, the one catalogue name without a test above.
    return effect(len::kHorn, synthHorn);
}

// Returns a pointer into the static table, which callers may keep, or null for an unknown name.
const ProceduralAudio::ClipInfo* findInfo(std::string_view name) {
    const auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                 [&](const ProceduralAudio::ClipInfo& info) { return info.name == name; });
    return it == std::end(kCatalogue) ? nullptr : &*it;
}

} // namespace

std::span<const ProceduralAudio::ClipInfo> ProceduralAudio::catalogue() {
    return kCatalogue;
}

bool ProceduralAudio::isKnown(std::string_view name) {
    return findInfo(name) != nullptr;
}

bool ProceduralAudio::isLoop(std::string_view name) {
    const ClipInfo* info = findInfo(name);
    // An unknown name gives false, the same answer as a one-shot; isKnown tells the two apart.
    return info && info->loop;
}

engine::AudioClipPtr ProceduralAudio::clip(std::string_view name) {
    if (const auto it = cache_.find(name); it != cache_.end()) {
        return it->second;
    }
    if (!isKnown(name)) {
        // The failure is not cached, so each request for an unknown name logs again.
        engine::Log::error("Audio: there is no procedural clip named '" + std::string(name) + "'");
        return nullptr;
    }
    // Every clip is deferred: a run that never mixes a clip (a headless run mixes none) never
    // synthesizes it.
    Recipe r = recipe(name);
    // The channels and length are passed now, while the maker is moved into the clip to be run
    // later.
    engine::AudioClipPtr made = engine::AudioClip::createDeferred(std::string(name), r.channels, r.frames,
                                                                  std::move(r.make), kSynthRate);
    cache_.emplace(std::string(name), made);
    return made;
}

// Goes through clip(), so repeated calls return the same cached clips, and asking for the list
// does not render any music.
std::vector<engine::AudioClipPtr> ProceduralAudio::menuMusicClips() {
    return {clip("menuMusic1"), clip("menuMusic2"), clip("menuMusic3")};
}

std::vector<engine::AudioClipPtr> ProceduralAudio::raceMusicClips() {
    return {clip("raceMusic1"), clip("raceMusic2"), clip("raceMusic3")};
}

std::vector<engine::AudioClipPtr> ProceduralAudio::crashSounds() {
    return {clip("crashSound1"), clip("crashSound2"), clip("crashSound3")};
}

} // namespace velkora
