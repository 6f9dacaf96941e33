#pragma once

#include "Engine/Audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Stable handle of a mixer source. A default-constructed id is invalid; the id of a destroyed
// source stays invalid even after its slot is reused (the generation differs).
struct SourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live source

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(SourceId, SourceId) = default;
};

// Software mixer: a fixed set of sources, each with one main clip and any number of one-shots
// layered on top, mixed into interleaved stereo float at 44100 Hz.
//
// Every call is made on the main thread. Operations on an invalid or stale SourceId do nothing and
// getters return defaults, so a holder of a dead handle simply sees an absent source.
//
// Semantics:
// - isPlaying() reports the main clip only: started, not ended, not stopped, not paused through
//   pause(). A paused listener does not change it; it freezes the sources instead.
// - play(): resumes a paused source; restarts a playing one from the start; starts a stopped one
//   from its position (0 unless setTime() moved it). A source without a clip does not play.
// - stop(): ends the main clip (position back to 0) and every one-shot of the source.
// - pause()/unpause(): freeze and continue the main clip and the one-shots of the source.
// - A non-looping main clip that reaches its end stops and its position returns to 0.
// - Listener pause freezes (silences and holds the position of) every source whose
//   ignoreListenerPause is false; resuming continues them where they stopped.
// - The listener volume scales every source, pause-ignoring ones included.
// - Pitch scales the playback rate (linear interpolation); 0 holds the voice silently.
//
// Nothing allocates after construction: sources and one-shot voices live in fixed pools. When
// every one-shot voice is busy, playOneShot() takes over the oldest one. When every source slot is
// taken, createSource() logs an error and returns an invalid id.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr float kMaxPitch = 4.0f;

    struct Limits {
        std::size_t maxSources = 128;
        std::size_t maxOneShots = 32;
    };

    AudioMixer();
    explicit AudioMixer(Limits limits);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const Limits& limits() const { return limits_; }

    // Sources.
    SourceId createSource();
    void destroySource(SourceId id);
    bool isValid(SourceId id) const;
    std::size_t sourceCount() const { return liveSources_; }

    // Setting a different clip stops the main clip and rewinds it; one-shots go on.
    void setClip(SourceId id, AudioClipPtr clip);
    AudioClipPtr clip(SourceId id) const;
    void setVolume(SourceId id, float volume); // clamped to [0, 1]
    float volume(SourceId id) const;
    void setPitch(SourceId id, float pitch); // clamped to [0, kMaxPitch]
    float pitch(SourceId id) const;
    void setLoop(SourceId id, bool loop);
    bool loop(SourceId id) const;
    void setIgnoreListenerPause(SourceId id, bool ignore);
    bool ignoreListenerPause(SourceId id) const;

    void play(SourceId id);
    void stop(SourceId id);
    void pause(SourceId id);
    void unpause(SourceId id);
    bool isPlaying(SourceId id) const;
    bool isPaused(SourceId id) const;

    // Position of the main clip in seconds; setTime clamps into [0, clip length).
    double time(SourceId id) const;
    void setTime(SourceId id, double seconds);

    // Plays the clip once on top of whatever the source plays, at the source's volume times
    // volumeScale (clamped to [0, 1]) and at the source's pitch. A null clip logs a warning.
    void playOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale = 1.0f);
    // One-shots of this source still sounding (or frozen by a pause).
    std::size_t oneShotCount(SourceId id) const;
    std::size_t activeOneShots() const;

    // Listener (global) state.
    void setListenerVolume(float volume); // clamped to [0, 1]
    float listenerVolume() const { return listenerVolume_; }
    void setListenerPaused(bool paused) { listenerPaused_ = paused; }
    bool listenerPaused() const { return listenerPaused_; }

    // Renders `frames` interleaved stereo frames into out (2 * frames floats, overwritten) and
    // moves every sounding voice on. Peaks above 0.8 are softly limited so the sum never leaves
    // [-1, 1]; quieter samples pass unchanged.
    void mix(float* out, std::size_t frames);
    // Moves every sounding voice on by `frames` exactly as mix() would (same positions, same loop
    // wraps, voices ending in the same call) without rendering, for outputs nobody listens to.
    void advance(std::size_t frames);
    // Frames mixed or advanced so far.
    std::uint64_t framesMixed() const { return framesMixed_; }
    // Whether mix() waits for a deferred clip's samples (the default: the same clip always
    // sounds the same) or, for a live output that must not stall, starts making them in the
    // background and keeps that voice silent, still moving on, until they are there.
    void setWaitForClips(bool wait) { waitForClips_ = wait; }
    bool waitForClips() const { return waitForClips_; }

private:
    // Playback positions and steps in clip frames, fixed point with 32 fraction bits. Being exact
    // integers, n output frames stepped one by one land exactly where a single jump of n lands, so
    // advance() and mix() agree to the last bit however the time is cut up. The 64-bit range holds
    // clips of up to 2^31 frames (13 hours at 44100 Hz).
    using Position = std::uint64_t;

    struct Source {
        std::uint32_t generation = 0;
        bool alive = false;
        AudioClipPtr clip;
        Position position = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool ignoreListenerPause = false;
        bool playing = false; // main clip started and not ended or stopped
        bool paused = false;  // pause() in force (main clip and one-shots)
    };
    struct OneShot {
        bool active = false;
        std::uint32_t source = 0;
        // Kept after the voice ends and released when the slot is reused, so the mix never frees.
        AudioClipPtr clip;
        Position position = 0;
        float volumeScale = 1.0f;
        std::uint64_t serial = 0; // start order, for stealing the oldest
    };

    Source* find(SourceId id);
    const Source* find(SourceId id) const;
    void stopOneShots(std::uint32_t sourceIndex);
    bool audible(const Source& source) const;
    // Moves every sounding voice on by `frames`; renders them into out unless out is null.
    void run(float* out, std::size_t frames);

    Limits limits_;
    std::vector<Source> sources_;
    std::vector<std::uint32_t> freeSources_;
    std::vector<OneShot> oneShots_;
    // One past the highest source slot ever handed out and one-shot slot ever used: slots are taken
    // lowest first, so the mix scans only these instead of the whole pools.
    std::size_t sourceSlotsUsed_ = 0;
    std::size_t oneShotSlotsUsed_ = 0;
    std::size_t liveSources_ = 0;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t framesMixed_ = 0;
    float listenerVolume_ = 1.0f;
    bool waitForClips_ = true;
    bool listenerPaused_ = false;
};

} // namespace engine
