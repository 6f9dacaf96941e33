#pragma once

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Audio/HeadlessAudioOutput.h"
#include "Engine/Audio/OpenAlLibrary.h"

#include <memory>
#include <string>

namespace engine {

// Plays the mix through OpenAL Soft: one streaming source fed from a small ring of buffers that
// update() refills on the main thread. When no device can be opened (or the device goes away) it
// logs one info line and carries on as a silent output that mixes at the pace of the frame clock.
// Opening a device takes milliseconds (its backends are loaded then), so a window can open it
// Later, once its first frame is on screen: until then the output is that silent one, and the
// voices started meanwhile sound from where the clock has got them to.
class OpenALAudioOutput final : public AudioOutput {
public:
    static constexpr std::size_t kBufferCount = 4;
    static constexpr std::size_t kBufferFrames = 1024; // about 23 ms each, 93 ms queued

    enum class Opening { Now, Later };

    // OpenAL (`soname`) is loaded when the device is opened; without it the output stays silent.
    explicit OpenALAudioOutput(AudioMixer& mixer, Opening opening = Opening::Now,
                               std::string soname = OpenAlLibrary::kSoname);
    ~OpenALAudioOutput() override;
    OpenALAudioOutput(const OpenALAudioOutput&) = delete;
    OpenALAudioOutput& operator=(const OpenALAudioOutput&) = delete;

    void update(double frameSeconds) override;
    bool isSilent() const override { return device_ == nullptr; }
    // Opens the device, or settles on silence with its one log line; only the first call does.
    void open();
    bool openTried() const { return openTried_; }
    // The opened device's name, empty while silent.
    std::string deviceName() const;

private:
    struct Device;

    void fallBackToSilence(const char* message);

    AudioMixer* mixer_;
    std::string soname_;
    std::unique_ptr<Device> device_;
    HeadlessAudioOutput silent_;
    bool openTried_ = false;
};

} // namespace engine
