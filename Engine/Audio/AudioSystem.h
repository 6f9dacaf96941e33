#pragma once

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/System.h"

#include <memory>

namespace engine {

class OpenALAudioOutput;

// Owns the mixer and its output and feeds the output once per frame. Headless runs use the
// discarding output (positions still advance); windowed runs open OpenAL, falling back to a
// silent device when the machine has none.
class AudioSystem : public System {
public:
    // DeviceLater keeps the mix silent (time still moves on) until openDevice().
    enum class Output { Headless, Device, DeviceLater };

    AudioSystem();
    explicit AudioSystem(Output output);
    explicit AudioSystem(bool useDevice) : AudioSystem(useDevice ? Output::Device : Output::Headless) {}
    ~AudioSystem() override;

    AudioMixer& mixer() { return mixer_; }
    AudioOutput& output() { return *output_; }
    // Opens a DeviceLater output's device (the window does once its first frame is on screen);
    // nothing for the others or a second time.
    void openDevice();
    void endOfFrame(Runtime& runtime) override;
    int order() const override { return 100; }

    // The listener: global volume and pause (ignore-pause sources keep playing).
    static void setListenerVolume(float volume);
    static float listenerVolume();
    static void setListenerPaused(bool paused);
    static bool listenerPaused();

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    OpenALAudioOutput* device_ = nullptr; // output_, when it is a device's
};

} // namespace engine
