/*
 * Turns clip names into audio clips, rendering a clip on first use and keeping it in a cache. A
 * fixed table says which names exist and which of them loop. clip looks in the cache, then in this
 * table, and only then calls render, which picks the synthesis function and the channel count.
 * Music names pass through musicStyle to get the recipe for synthMusic. The list functions go
 * through clip as well, so they share its cache.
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

// The loop flag has to match the way render makes the sound. A name added here also needs a branch
// in render, or it falls through to the horn.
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
    // The values below follow the field order: mood, bpm, bars, root, chords, seed. Root 36 is a
    // C, so menuMusic1 plays C, A minor, F and G, and its 16 beats at 92 bpm last about 10.4 s. A
    // music name without its own branch gets the last recipe.
    MusicStyle s;
    if (name == "menuMusic1") {
        s = {Mood::Calm, 92, 4, 36, {{{0, false}, {9, true}, {5, false}, {7, false}}}, 11};
    } else if (name == "menuMusic2") {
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

struct Rendered {
    int channels;
    std::vector<float> samples;
};

// Expects a name that has passed isKnown, since anything unmatched becomes the horn. Music is
// stereo, the effects are mono.
Rendered render(std::string_view name) {
    if (name.starts_with("menuMusic") || name.starts_with("raceMusic")) {
        return {2, synthMusic(musicStyle(name))};
    }
    if (name.starts_with("crashSound")) {
        // The last digit selects the variant: '1' - '1' is 0 for crashSound1, and crashSound3
        // gives 2.
        return {1, synthCrash(name.back() - '1')};
    }
    if (name == "tapstart") {
        return {1, synthTapStart()};
    }
    if (name == "purchaseSound") {
        return {1, synthPurchase()};
    }
    if (name == "buttonClickSound") {
        return {1, synthClick()};
    }
    if (name == "upgradeClickSound") {
        return {1, synthUpgrade()};
    }
    if (name == "engineSound") {
        return {1, synthEngineLoop()};
    }
    if (name == "nitroSound") {
        return {1, synthNitroLoop()};
    }
    if (name == "respawnSound") {
        return {1, synthRespawn()};
    }
    if (name == "hitSound") {
        return {1, synthHit()};
    }
    if (name == "gearShiftSound") {
        return {1, synthGearShift()};
    }
    if (name == "skidSound") {
        return {1, synthSkidLoop()};
    }
    if (name == "destroyedSound") {
        return {1, synthDestroyed()};
    }
    return {1, synthHorn()};
}

const ProceduralAudio::ClipInfo* findInfo(std::string_view name) {
    const auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                 [&](const ProceduralAudio::ClipInfo& info) { return info.name == name; });
    // The pointer leads into the constant table, so it stays valid for the whole run; null means
    // the name is unknown.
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
    return info && info->loop;
}

engine::AudioClipPtr ProceduralAudio::clip(std::string_view name) {
    // The map's std::less<> comparator allows a lookup by string_view without building a
    // std::string.
    if (const auto it = cache_.find(name); it != cache_.end()) {
        return it->second;
    }
    // Unknown names are not stored, so each request for one logs again.
    if (!isKnown(name)) {
        engine::Log::error("Audio: there is no procedural clip named '" + std::string(name) + "'");
        return nullptr;
    }
    Rendered rendered = render(name);
    engine::AudioClipPtr made = engine::AudioClip::create(std::string(name), rendered.channels,
                                                          std::move(rendered.samples), kSynthRate);
    cache_.emplace(std::string(name), made);
    return made;
}

std::vector<engine::AudioClipPtr> ProceduralAudio::menuMusicClips() {
    // The first call renders the tracks not yet cached before it returns.
    return {clip("menuMusic1"), clip("menuMusic2"), clip("menuMusic3")};
}

std::vector<engine::AudioClipPtr> ProceduralAudio::raceMusicClips() {
    return {clip("raceMusic1"), clip("raceMusic2"), clip("raceMusic3")};
}

std::vector<engine::AudioClipPtr> ProceduralAudio::crashSounds() {
    // These are variants 0, 1 and 2 of synthCrash, each longer and with more debris than the one
    // before.
    return {clip("crashSound1"), clip("crashSound2"), clip("crashSound3")};
}

} // namespace velkora
