#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Component.h"

namespace engine {

// A sound source on a scene object: a clip with volume, pitch and loop, played through the
// runtime's mixer. With playOnAwake ("play when enabled") it starts whenever it is enabled;
// disabling stops it.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void setClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool l);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void setIgnoreListenerPause(bool i);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d) { maxDistance_ = d; } // kept for authoring; the mix is not spatial

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    double time() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioMixer* mixer_ = nullptr;
    SourceId id_{};
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool ignoreListenerPause_ = false;
    float maxDistance_ = 500.0f;
};

} // namespace engine
