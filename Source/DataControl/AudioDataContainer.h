#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Source/DataControl/BaseDataContainer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

// The game's sound clips, authored by name. Clips are resolved on request through the resolver
// that content registration installs (the procedural clip library), so the container holds no
// sample data of its own and can be filled before the audio content exists.
class AudioDataContainer : public BaseDataContainer {
public:
    static inline AudioDataContainer* instance = nullptr;

    using ClipResolver = std::function<engine::AudioClipPtr(std::string_view clipName)>;

    std::vector<std::string> menuMusicClips;
    std::vector<std::string> raceMusicClips;
    std::string tapstart;
    std::string purchaseSound;
    std::string buttonClickSound;
    std::string upgradeClickSound;
    std::string engineSound;
    std::string nitroSound;
    std::string respawnSound;
    std::vector<std::string> crashSounds;
    std::string hitSound;
    std::string gearShiftSound;
    std::string skidSound;
    std::string destroyedSound;

    AudioDataContainer() = default;
    ~AudioDataContainer() override;
    AudioDataContainer(const AudioDataContainer&) = delete;
    AudioDataContainer& operator=(const AudioDataContainer&) = delete;

    void initializeContainer() override;

    void setClipResolver(ClipResolver resolver) { resolver_ = std::move(resolver); }
    bool hasClipResolver() const { return static_cast<bool>(resolver_); }

    // The clip of that name, or nullptr: for an empty name, without a resolver (logged), or for a
    // name the resolver doesn't know (the resolver reports it).
    engine::AudioClipPtr clip(std::string_view clipName) const;
    std::vector<engine::AudioClipPtr> clips(const std::vector<std::string>& clipNames) const;

    // A crash clip at an index drawn from [0, count - 1): the last clip is never drawn, and with
    // one clip that clip is used. nullptr when there are none.
    engine::AudioClipPtr getCrashSound() const;
    // The name getCrashSound would resolve, for the same draw rule.
    std::string getCrashSoundName() const;

private:
    ClipResolver resolver_;
};

} // namespace velkora
