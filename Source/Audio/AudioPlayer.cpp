/*
 * Chooses a music track and plays it on the AudioSource of the same object. start gathers the
 * source and clip list, draws a clip and starts it through playTrack; update then refreshes the
 * volume and the playback figures. The methods share audioSource, audioClips and the playing flag,
 * and without a source the playback methods do nothing.
 */
#include "Source/Audio/AudioPlayer.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"

namespace velkora {

void AudioPlayer::awake() {
    initializeCustomMono();
}

void AudioPlayer::start() {
    // Has to come first: it finds the source and fills the list the draw below uses. An empty list
    // yields a null clip.
    initializePlayer();
    currentAudioClip = getRandomClip(audioClips);
    if (audioSource) {
        audioSource->setClip(currentAudioClip);
    }
    playTrack();
}

void AudioPlayer::update() {
    controlPlayBack();
}

void AudioPlayer::initializePlayer() {
    audioSource = getComponent<engine::AudioSource>();
    if (!audioSource) {
        engine::Log::error("Audio Source component on the game object is null");
    }
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    if (audioSource && settings) {
        audioSource->setVolume(settings->musicVolume);
    }
    const AudioDataContainer* audio = AudioDataContainer::instance;
    // Both lists are checked whatever playerType is, so a menu player also logs missing race
    // music.
    if (!audio || audio->menuMusicClips.empty()) {
        engine::Log::error("Menu music array is null");
    }
    if (!audio || audio->raceMusicClips.empty()) {
        engine::Log::error("Race music array is null");
    }
    audioClips.clear();
    if (audio) {
        audioClips = audio->clips(playerType == PLAYER_TYPE::MENU_GARAGE ? audio->menuMusicClips
                                                                         : audio->raceMusicClips);
    }
    if (audioSource) {
        audioSource->setPlayOnAwake(play);
    }
}

engine::AudioClipPtr AudioPlayer::getRandomClip(const std::vector<engine::AudioClipPtr>& clips) {
    if (clips.empty()) {
        return nullptr;
    }
    // The empty case has returned above, so the upper bound n - 1 is at least 0.
    const int n = static_cast<int>(clips.size());
    return clips[static_cast<std::size_t>(engine::Random::range(0, n - 1))];
}

void AudioPlayer::playTrack() {
    if (!audioSource) {
        return;
    }
    if (play) {
        // The flag keeps repeated calls from restarting a running track; clearing play and calling
        // again pauses it.
        if (!isCurrentlyPlaying_) {
            isCurrentlyPlaying_ = true;
            audioSource->play();
        }
        // The flag takes the source's real state, so it turns false at the next call after a track
        // has ended, and the call after that starts playback again.
        isCurrentlyPlaying_ = audioSource->isPlaying();
    } else if (isCurrentlyPlaying_) {
        isCurrentlyPlaying_ = false;
        audioSource->pause();
    }
}

void AudioPlayer::shuffleTrack() {
    if (!audioSource) {
        return;
    }
    // Playback stops before the clip is swapped, and the new clip is not started here.
    audioSource->stop();
    currentAudioClip = getRandomClip(audioClips);
    audioSource->setClip(currentAudioClip);
}

void AudioPlayer::controlPlayBack() {
    if (!audioSource) {
        return;
    }
    if (const SettingsDataContainer* settings = SettingsDataContainer::instance) {
        // Applied every frame so that a change in the settings is heard at once.
        audioSource->setVolume(settings->musicVolume);
    }
    const bool playing = audioSource->isPlaying();
    // Position and length read 0 while nothing plays; with no clip on the source, the length keeps
    // its last value.
    playBackCurrentTime = playing ? static_cast<float>(audioSource->time()) : 0.0f;
    if (const engine::AudioClipPtr& clip = audioSource->clip()) {
        playBackLength = playing ? static_cast<float>(clip->length()) : 0.0f;
    }
}

} // namespace velkora
