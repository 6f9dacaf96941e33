#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Source/Utilities/CustomMono.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace velkora {

enum class PLAYER_TYPE { MENU_GARAGE = 0, RACE = 1 };

// The scene's music: one track drawn from the menu or the race list at start, played at the
// settings' music volume, which is applied again every frame.
class AudioPlayer : public CustomMono {
public:
    PLAYER_TYPE playerType = PLAYER_TYPE::MENU_GARAGE;
    bool play = true;
    float playBackCurrentTime = 0.0f;
    float playBackLength = 0.0f;
    engine::AudioSource* audioSource = nullptr;
    std::vector<engine::AudioClipPtr> audioClips;
    engine::AudioClipPtr currentAudioClip;

    bool IsCurrentlyPlaying() const { return isCurrentlyPlaying_; }
    void setIsCurrentlyPlaying(bool v) { isCurrentlyPlaying_ = v; }

    void initializePlayer();
    void playTrack();
    void shuffleTrack();
    void controlPlayBack();
    // A clip drawn from [0, n - 1): the last clip of a list is never drawn; a list of one gives
    // its clip. nullptr for an empty list.
    static engine::AudioClipPtr getRandomClip(const std::vector<engine::AudioClipPtr>& clips);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    bool isCurrentlyPlaying_ = false;
};

} // namespace velkora
