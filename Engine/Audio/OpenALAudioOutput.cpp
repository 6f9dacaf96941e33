/*
 * Streams the mix to an OpenAL device through one source and a ring of buffers, and hands the time
 * to a silent output while no device is open. open() builds everything in a local Device and
 * stores it in device_ only once playback has started, so a non-null device_ means a stream that
 * was set up completely. update() refills the buffers the source has finished. Both outputs move
 * the same mixer on, so a switch between them goes on from the mixer's current position.
 */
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
#include <optional>
#include <utility>

namespace engine {

// Holds all that one opened device owns. open() may drop it after a failed step, so the flags and
// null handles tell the destructor what there is to release.
struct OpenALAudioOutput::Device {
    OpenAlLibrary al;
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

    // The order matters: OpenAL refuses to delete a buffer that is still attached to a source and
    // to close a device that still has a context. So the source goes first, then the buffers, the
    // context and the device.
    ~Device() {
        if (context) {
            if (haveSource) {
                al.sourceStop(source);
                al.sourcei(source, AL_BUFFER, 0);
                al.deleteSources(1, &source);
            }
            if (haveBuffers) {
                al.deleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            }
            // A context must not be current when it is destroyed.
            if (al.getCurrentContext() == context) {
                al.makeContextCurrent(nullptr);
            }
            al.destroyContext(context);
        }
        if (device) {
            al.closeDevice(device);
        }
    }

    void fill(AudioMixer& mixer, ALuint buffer) {
        mixer.mix(mixed.data(), kBufferFrames);
        // A non-zero format takes the mixer's floats as they are; zero selects the 16-bit
        // conversion below.
        if (floatFormat != 0) {
            al.bufferData(buffer, floatFormat, mixed.data(),
                          static_cast<ALsizei>(sizeof(float) * mixed.size()), AudioMixer::kSampleRate);
            return;
        }
        // Full scale 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 is not used for samples
        // within that range.
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            pcm[i] = static_cast<std::int16_t>(std::lrint(mixed[i] * 32767.0f));
        }
        al.bufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
                      static_cast<ALsizei>(sizeof(std::int16_t) * pcm.size()), AudioMixer::kSampleRate);
    }

    bool connected() const {
        // Without the extension a loss cannot be asked for, so the device counts as connected.
        if (!al.isDeviceExtensionPresent(device, "ALC_EXT_disconnect")) {
            return true;
        }
        // Starts at 1 so that a query which writes nothing does not read as a lost device.
        ALCint value = 1;
        al.getDeviceIntegers(device, ALC_CONNECTED, 1, &value);
        return value != 0;
    }
};

OpenALAudioOutput::OpenALAudioOutput(AudioMixer& mixer, Opening opening, std::string soname)
    : mixer_(&mixer), soname_(std::move(soname)), silent_(mixer) {
    if (opening == Opening::Now) {
        open();
    }
}

void OpenALAudioOutput::open() {
    if (openTried_) {
        return;
    }
    // Set before the attempt, so a failed opening is not tried again either.
    openTried_ = true;
    std::string problem;
    std::optional<OpenAlLibrary> library = OpenAlLibrary::load(soname_, &problem);
    if (!library) {
        fallBackToSilence(
            ("Audio: the sound library " + soname_ + " is not usable (" + problem + "); playing silently")
                .c_str());
        return;
    }
    auto device = std::make_unique<Device>();
    // The Device keeps its own copy of the function table, because its destructor calls through it
    // after `library` is gone.
    device->al = *library;
    device->device = device->al.openDevice(nullptr);
    if (!device->device) {
        fallBackToSilence("Audio: no output device; playing silently");
        return;
    }
    const ALCchar* name = device->al.getDeviceString(device->device, ALC_DEVICE_SPECIFIER);
    device->name = name ? name : "";
    // OpenAL Soft's own null backend is no speaker either; the virtual-clock fallback is more exact.
    if (device->name == "No Output") {
        fallBackToSilence("Audio: no output device; playing silently");
        return;
    }
    // Key and value pairs ended by a zero. Asking for the mixer's rate lets the device avoid
    // resampling where it can grant it.
    const ALCint attributes[] = {ALC_FREQUENCY, AudioMixer::kSampleRate, 0};
    device->context = device->al.createContext(device->device, attributes);
    if (!device->context || !device->al.makeContextCurrent(device->context)) {
        fallBackToSilence("Audio: the output device could not be started; playing silently");
        return;
    }
    // alGetError returns the stored error and clears it. This call discards an older one, so the
    // two checks below each report on their own step.
    device->al.getError();
    device->al.genSources(1, &device->source);
    device->haveSource = device->al.getError() == AL_NO_ERROR;
    device->al.genBuffers(static_cast<ALsizei>(kBufferCount), device->buffers.data());
    device->haveBuffers = device->al.getError() == AL_NO_ERROR;
    if (!device->haveSource || !device->haveBuffers) {
        // This half-built device is still a local, which fallBackToSilence() does not reach, so it
        // is released here.
        device.reset();
        fallBackToSilence("Audio: the output device could not be started; playing silently");
        return;
    }
    if (device->al.isExtensionPresent("AL_EXT_FLOAT32")) {
        device->floatFormat = device->al.getEnumValue("AL_FORMAT_STEREO_FLOAT32");
    }
    // The stream is already mixed: no distance model, no panning.
    device->al.sourcei(device->source, AL_SOURCE_RELATIVE, AL_TRUE);
    device->al.source3f(device->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    device->al.sourcef(device->source, AL_ROLLOFF_FACTOR, 0.0f);
    // A speaker cannot wait: clips made on first use are made in the background meanwhile.
    mixer_->setWaitForClips(false);
    // The whole ring is filled before playback starts, which puts the mixer 4 * 1024 = 4096 frames
    // ahead of the speaker.
    for (ALuint buffer : device->buffers) {
        device->fill(*mixer_, buffer);
    }
    device->al.sourceQueueBuffers(device->source, static_cast<ALsizei>(kBufferCount), device->buffers.data());
    device->al.sourcePlay(device->source);
    // The error stays stored until it is read, so this one check covers the source settings, the
    // fills, the queueing and the start.
    if (device->al.getError() != AL_NO_ERROR) {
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

// Also called before device_ has been set; the reset then does nothing.
void OpenALAudioOutput::fallBackToSilence(const char* message) {
    device_.reset();
    Log::info(message);
}

void OpenALAudioOutput::update(double frameSeconds) {
    if (!device_) {
        silent_.advance(frameSeconds);
        return;
    }
    // On a loss this frame's time goes to the silent output at once, so positions move on without
    // waiting for the next update.
    if (!device_->connected()) {
        fallBackToSilence("Audio: output device lost; playing silently");
        silent_.advance(frameSeconds);
        return;
    }
    // The device's consumption is the clock here, not frameSeconds: an update that finds no
    // finished buffer mixes nothing, and one that finds three mixes 3 * 1024 frames.
    ALint processed = 0;
    device_->al.getSourcei(device_->source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        // Buffers come off the queue in the order they were queued, so mixing and requeueing one
        // at a time keeps the sound in sequence.
        device_->al.sourceUnqueueBuffers(device_->source, 1, &buffer);
        device_->fill(*mixer_, buffer);
        device_->al.sourceQueueBuffers(device_->source, 1, &buffer);
    }
    // A frame longer than the queue starves the source; start it again on the refilled buffers.
    ALint state = 0;
    device_->al.getSourcei(device_->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        device_->al.sourcePlay(device_->source);
    }
}

} // namespace engine
