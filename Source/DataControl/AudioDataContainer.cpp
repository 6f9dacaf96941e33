/*
 * Turns authored clip names into playable clips through an installed resolver, with every lookup
 * going through clip() so that its handling of empty names and a missing resolver holds for lists
 * and crash sounds too.
 */
#include "Source/DataControl/AudioDataContainer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"

namespace velkora {

AudioDataContainer::~AudioDataContainer() {
    // If another container has registered itself since, the pointer is its own and must stay.
    if (instance == this) {
        instance = nullptr;
    }
}

void AudioDataContainer::initializeContainer() {
    instance = this;
}

engine::AudioClipPtr AudioDataContainer::clip(std::string_view clipName) const {
    if (clipName.empty()) {
        return nullptr;
    }
    if (!resolver_) {
        engine::Log::error("Audio clip '" + std::string(clipName) +
                           "' requested before any clip resolver was set");
        return nullptr;
    }
    return resolver_(clipName);
}

std::vector<engine::AudioClipPtr> AudioDataContainer::clips(const std::vector<std::string>& clipNames) const {
    std::vector<engine::AudioClipPtr> out;
    out.reserve(clipNames.size());
    // A name that yields no clip still adds its nullptr, so out[i] belongs to clipNames[i].
    for (const std::string& name : clipNames) {
        out.push_back(clip(name));
    }
    return out;
}

std::string AudioDataContainer::getCrashSoundName() const {
    if (crashSounds.empty()) {
        engine::Log::error("Crash sounds array is null");
        return {};
    }
    const int n = static_cast<int>(crashSounds.size());
    return crashSounds[static_cast<size_t>(engine::Random::range(0, n - 1))];
}

engine::AudioClipPtr AudioDataContainer::getCrashSound() const {
    // With no crash sounds the name is empty, which clip() turns into nullptr without logging
    // again.
    return clip(getCrashSoundName());
}

} // namespace velkora
