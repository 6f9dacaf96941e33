#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/CustomMono.h"

namespace engine {
class AudioSource;
}

namespace velkora {

// The scene's interface and game sounds: purchases, upgrades, the start tap and a destroyed
// car on the game source; clicks on the interface source, which keeps sounding while the
// game's audio is paused. The newest one created is `instance`.
class AudioObject : public CustomMono {
public:
    static inline engine::WeakRef<AudioObject> instance;

    engine::AudioClipPtr clickSoundClip, purchaseSoundClip, tapstartSoundClip, upgradeSoundClip,
        destroyedSoundClip;
    engine::AudioSource* source = nullptr;   // game sounds (same object or a child)
    engine::AudioSource* uisource = nullptr; // interface clicks

    void playPurchaseSound();
    void playTapSound();
    void playUpgradeSound();
    void playClickSound();
    void playDestroyedSound();

protected:
    void awake() override;
    void start() override;

private:
    static void playOn(engine::AudioSource* on, const engine::AudioClipPtr& clip, float volume);
};

} // namespace velkora
