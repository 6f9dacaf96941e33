#pragma once

#include "Engine/Audio/AudioClip.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

// Every sound clip of the game, synthesized on first request and cached for the life of this object.
// The clips are deferred: their samples are synthesized when they are first mixed (or read), so
// a run that never plays a clip never pays for it.
// Names follow the audio data container's fields: "menuMusic1".."menuMusic3",
// "raceMusic1".."raceMusic3", "tapstart", "purchaseSound", "buttonClickSound",
// "upgradeClickSound", "engineSound", "nitroSound", "respawnSound", "crashSound1".."crashSound3",
// "hitSound", "gearShiftSound", "skidSound", "destroyedSound", plus "hornSound".
//
// Lists hold three entries because the game's random pick from a list never takes the last one:
// three entries leave two in rotation.
class ProceduralAudio {
public:
    struct ClipInfo {
        std::string_view name;
        bool loop; // made to repeat seamlessly (music, engine, nitro, skid)
    };

    // Every clip name, in a fixed order.
    static std::span<const ClipInfo> catalogue();
    static bool isKnown(std::string_view name);
    static bool isLoop(std::string_view name);

    // The named clip; unknown names log an error and give nullptr.
    engine::AudioClipPtr clip(std::string_view name);

    std::vector<engine::AudioClipPtr> menuMusicClips();
    std::vector<engine::AudioClipPtr> raceMusicClips();
    std::vector<engine::AudioClipPtr> crashSounds();

    // Clips synthesized so far.
    std::size_t cachedCount() const { return cache_.size(); }

private:
    std::map<std::string, engine::AudioClipPtr, std::less<>> cache_;
};

} // namespace velkora
