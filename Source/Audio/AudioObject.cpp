/*
 * Plays one-shot sounds on two audio sources, one for the game and one for the interface. start
 * sets up the sources and fetches the clips from the audio container, so the play methods have
 * clips only after it has run. Each play method goes through playOn with a volume read afresh from
 * the settings.
 */
#include "Source/Audio/AudioObject.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"

namespace velkora {

namespace {
float effectsVolume() {
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    // Half volume stands in when no settings container exists.
    return settings ? settings->soundEffectsVolume : 0.5f;
}
} // namespace

void AudioObject::awake() {
    instance = this;
    initializeCustomMono();
}

void AudioObject::start() {
    if (!source) {
        engine::Log::error("Game sound source is null");
    }
    if (!uisource) {
        engine::Log::error("Interface sound source is null");
    } else {
        uisource->setIgnoreListenerPause(true);
    }
    const float volume = effectsVolume();
    for (engine::AudioSource* s : {source, uisource}) {
        if (s) {
            s->setVolume(volume);
        }
    }
    const AudioDataContainer* audio = AudioDataContainer::instance;
    // The sources are already set up by now; without the container only the clips stay unset.
    if (!audio) {
        engine::Log::error("Audio data container is null");
        return;
    }
    clickSoundClip = audio->clip(audio->buttonClickSound);
    purchaseSoundClip = audio->clip(audio->purchaseSound);
    tapstartSoundClip = audio->clip(audio->tapstart);
    upgradeSoundClip = audio->clip(audio->upgradeClickSound);
    destroyedSoundClip = audio->clip(audio->destroyedSound);
}

// A missing source makes the call silent. Setting the volume on each play lets a changed setting
// take effect at the next sound and undoes the doubled level of playDestroyedSound.
void AudioObject::playOn(engine::AudioSource* on, const engine::AudioClipPtr& clip, float volume) {
    if (!on) {
        return;
    }
    on->setClip(clip);
    on->setVolume(volume);
    on->playOneShot(clip);
}

void AudioObject::playPurchaseSound() {
    playOn(source, purchaseSoundClip, effectsVolume());
}
void AudioObject::playTapSound() {
    playOn(source, tapstartSoundClip, effectsVolume());
}
void AudioObject::playUpgradeSound() {
    playOn(source, upgradeSoundClip, effectsVolume());
}
void AudioObject::playClickSound() {
    playOn(uisource, clickSoundClip, effectsVolume());
}
// Louder than the other game sounds (the source's volume caps at 1).
void AudioObject::playDestroyedSound() {
    // A setting of 0.3 plays at 0.6; from 0.5 upward the result is already at the cap.
    playOn(source, destroyedSoundClip, 2.0f * effectsVolume());
}

} // namespace velkora
