/*
 * Keeps a sound source's settings in fields and mirrors them into one AudioMixer slot. Until
 * awake() fetches the mixer and creates the slot, setters only store their values and playback
 * calls do nothing; awake() then pushes the stored values across. Playback state lives in the
 * mixer alone.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"

namespace engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (mixer_ && id_) {
        mixer_->destroySource(id_);
    }
}

void AudioSource::awake() {
    mixer_ = &runtime().system<AudioSystem>().mixer();
    id_ = mixer_->createSource();
    mixer_->setClip(id_, clip_);
    mixer_->setVolume(id_, volume_);
    mixer_->setPitch(id_, pitch_);
    mixer_->setLoop(id_, loop_);
    mixer_->setIgnoreListenerPause(id_, ignoreListenerPause_);
}

void AudioSource::onEnable() {
    if (playOnAwake_) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

// Clearing the id keeps the destructor from destroying the slot again; later calls still reach the
// mixer, which ignores an invalid id.
void AudioSource::onDestroy() {
    if (mixer_ && id_) {
        mixer_->destroySource(id_);
    }
    id_ = {};
}

void AudioSource::setClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (mixer_) {
        mixer_->setClip(id_, clip_);
    }
}

void AudioSource::setVolume(float v) {
    volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (mixer_) {
        mixer_->setVolume(id_, volume_);
    }
}

// Stored unclamped, unlike the volume: 6 stays 6 in pitch_ while the mixer plays at its limit of
// 4.
void AudioSource::setPitch(float p) {
    pitch_ = p;
    if (mixer_) {
        mixer_->setPitch(id_, p);
    }
}

void AudioSource::setLoop(bool l) {
    loop_ = l;
    if (mixer_) {
        mixer_->setLoop(id_, l);
    }
}

void AudioSource::setIgnoreListenerPause(bool i) {
    ignoreListenerPause_ = i;
    if (mixer_) {
        mixer_->setIgnoreListenerPause(id_, i);
    }
}

void AudioSource::play() {
    if (mixer_ && isActiveAndEnabled()) {
        mixer_->play(id_);
    }
}

// Also ends one-shots and rewinds, so a source re-enabled with playOnAwake_ set starts from 0.
void AudioSource::stop() {
    if (mixer_) {
        mixer_->stop(id_);
    }
}

void AudioSource::pause() {
    if (mixer_) {
        mixer_->pause(id_);
    }
}

void AudioSource::unPause() {
    if (mixer_) {
        mixer_->unpause(id_);
    }
}

bool AudioSource::isPlaying() const {
    return mixer_ && mixer_->isPlaying(id_);
}

// A null clip is dropped here, before the mixer would log its warning.
void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (mixer_ && clip && isActiveAndEnabled()) {
        mixer_->playOneShot(id_, clip, volumeScale);
    }
}

double AudioSource::time() const {
    return mixer_ ? mixer_->time(id_) : 0.0;
}

} // namespace engine
