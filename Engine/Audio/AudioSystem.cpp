/*
 * Builds one output for the mixer at construction and feeds it from endOfFrame() with the unscaled
 * frame time. The static listener functions find the mixer through the current runtime, so they
 * need one that holds an AudioSystem.
 */
#include "Engine/Audio/AudioSystem.h"

#include "Engine/Audio/HeadlessAudioOutput.h"
#include "Engine/Audio/OpenALAudioOutput.h"
#include "Engine/Core/Runtime.h"

namespace engine {

// With no current runtime the && stops before current() is called, and the headless output is
// chosen.
AudioSystem::AudioSystem() : AudioSystem(Runtime::hasCurrent() && !Runtime::current().isHeadless()) {}

AudioSystem::AudioSystem(Output output) {
    if (output == Output::Headless) {
        output_ = std::make_unique<HeadlessAudioOutput>(mixer_);
        return;
    }
    auto device = std::make_unique<OpenALAudioOutput>(mixer_, output == Output::Device
                                                                  ? OpenALAudioOutput::Opening::Now
                                                                  : OpenALAudioOutput::Opening::Later);
    // Taken before the move empties `device`. output_ keeps the ownership, and device_ stays null
    // for the headless output, which openDevice() tests.
    device_ = device.get();
    output_ = std::move(device);
}

void AudioSystem::openDevice() {
    if (device_) {
        device_->open();
    }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::endOfFrame(Runtime& runtime) {
    output_->update(runtime.time().unscaledDeltaTime);
}

void AudioSystem::setListenerVolume(float volume) {
    Runtime::current().system<AudioSystem>().mixer().setListenerVolume(volume);
}

float AudioSystem::listenerVolume() {
    return Runtime::current().system<AudioSystem>().mixer().listenerVolume();
}

void AudioSystem::setListenerPaused(bool paused) {
    Runtime::current().system<AudioSystem>().mixer().setListenerPaused(paused);
}

bool AudioSystem::listenerPaused() {
    return Runtime::current().system<AudioSystem>().mixer().listenerPaused();
}

} // namespace engine
