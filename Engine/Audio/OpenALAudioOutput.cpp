#include "Engine/Audio/OpenALAudioOutput.h"

#include "Engine/Core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// OpenAL implementations without the extension header (the browser's, through Emscripten) also
// report no ALC_EXT_disconnect, so the query below is never made there.
#define ALC_CONNECTED 0x313
#endif

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

struct OpenALAudioOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
    std::array<ALuint, kBufferCount> buffers{};
    bool haveSource = false;
    bool haveBuffers = false;
    ALenum floatFormat = 0; // AL_FORMAT_STEREO_FLOAT32 when the extension is there, else 16-bit
    std::string name;
    std::array<float, kBufferFrames * AudioMixer::kChannels> mixed{};
    std::array<std::int16_t, kBufferFrames * AudioMixer::kChannels> pcm{};

    ~Device() {
        if (context) {
            if (haveSource) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
                alDeleteSources(1, &source);
            }
            if (haveBuffers) {
                alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            }
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }

    void fill(AudioMixer& mixer, ALuint buffer) {
        mixer.mix(mixed.data(), kBufferFrames);
        if (floatFormat != 0) {
            alBufferData(buffer, floatFormat, mixed.data(),
                         static_cast<ALsizei>(sizeof(float) * mixed.size()), AudioMixer::kSampleRate);
            return;
        }
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            pcm[i] = static_cast<std::int16_t>(std::lrint(mixed[i] * 32767.0f));
        }
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(sizeof(std::int16_t) * pcm.size()), AudioMixer::kSampleRate);
    }

    bool connected() const {
        if (!alcIsExtensionPresent(device, "ALC_EXT_disconnect")) {
            return true;
        }
        ALCint value = 1;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &value);
        return value != 0;
    }
};

OpenALAudioOutput::OpenALAudioOutput(AudioMixer& mixer, Opening opening) : mixer_(&mixer), silent_(mixer) {
    if (opening == Opening::Now) {
        open();
    }
}

void OpenALAudioOutput::open() {
    if (openTried_) {
        return;
    }
    openTried_ = true;
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        fallBackToSilence("Audio: no output device; playing silently");
        return;
    }
    const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
    device->name = name ? name : "";
    // OpenAL Soft's own null backend is no speaker either; the virtual-clock fallback is more exact.
    if (device->name == "No Output") {
        fallBackToSilence("Audio: no output device; playing silently");
        return;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, AudioMixer::kSampleRate, 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        fallBackToSilence("Audio: the output device could not be started; playing silently");
        return;
    }
    alGetError();
    alGenSources(1, &device->source);
    device->haveSource = alGetError() == AL_NO_ERROR;
    alGenBuffers(static_cast<ALsizei>(kBufferCount), device->buffers.data());
    device->haveBuffers = alGetError() == AL_NO_ERROR;
    if (!device->haveSource || !device->haveBuffers) {
        device.reset();
        fallBackToSilence("Audio: the output device could not be started; playing silently");
        return;
    }
    if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
        device->floatFormat = alGetEnumValue("AL_FORMAT_STEREO_FLOAT32");
    }
    // The stream is already mixed: no distance model, no panning.
    alSourcei(device->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(device->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(device->source, AL_ROLLOFF_FACTOR, 0.0f);
    // A speaker cannot wait: clips made on first use are made in the background meanwhile.
    mixer_->setWaitForClips(false);
    for (ALuint buffer : device->buffers) {
        device->fill(*mixer_, buffer);
    }
    alSourceQueueBuffers(device->source, static_cast<ALsizei>(kBufferCount), device->buffers.data());
    alSourcePlay(device->source);
    if (alGetError() != AL_NO_ERROR) {
        device.reset();
        fallBackToSilence("Audio: the output device could not be started; playing silently");
        return;
    }
    Log::info("Audio: playing on '" + device->name + "'");
    device_ = std::move(device);
}

OpenALAudioOutput::~OpenALAudioOutput() = default;

std::string OpenALAudioOutput::deviceName() const {
    return device_ ? device_->name : std::string();
}

void OpenALAudioOutput::fallBackToSilence(const char* message) {
    device_.reset();
    Log::info(message);
}

void OpenALAudioOutput::update(double frameSeconds) {
    if (!device_) {
        silent_.advance(frameSeconds);
        return;
    }
    if (!device_->connected()) {
        fallBackToSilence("Audio: output device lost; playing silently");
        silent_.advance(frameSeconds);
        return;
    }
    ALint processed = 0;
    alGetSourcei(device_->source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(device_->source, 1, &buffer);
        device_->fill(*mixer_, buffer);
        alSourceQueueBuffers(device_->source, 1, &buffer);
    }
    // A frame longer than the queue starves the source; start it again on the refilled buffers.
    ALint state = 0;
    alGetSourcei(device_->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourcePlay(device_->source);
    }
}

} // namespace engine
