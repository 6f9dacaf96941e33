#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <optional>
#include <string>

namespace engine {

// The OpenAL functions the sound output uses, loaded when a device is first opened rather than
// linked: OpenAL Soft brings its back-ends' libraries (sndio, ALSA) into every start that links
// it, a headless run never opens a device and a window opens its after the first frame. The
// browser build links Emscripten's OpenAL and takes the same functions from it.
struct OpenAlLibrary {
    decltype(&::alcOpenDevice) openDevice = nullptr;
    decltype(&::alcCloseDevice) closeDevice = nullptr;
    decltype(&::alcGetString) getDeviceString = nullptr;
    decltype(&::alcIsExtensionPresent) isDeviceExtensionPresent = nullptr;
    decltype(&::alcGetIntegerv) getDeviceIntegers = nullptr;
    decltype(&::alcCreateContext) createContext = nullptr;
    decltype(&::alcDestroyContext) destroyContext = nullptr;
    decltype(&::alcMakeContextCurrent) makeContextCurrent = nullptr;
    decltype(&::alcGetCurrentContext) getCurrentContext = nullptr;
    decltype(&::alGetError) getError = nullptr;
    decltype(&::alIsExtensionPresent) isExtensionPresent = nullptr;
    decltype(&::alGetEnumValue) getEnumValue = nullptr;
    decltype(&::alGenSources) genSources = nullptr;
    decltype(&::alDeleteSources) deleteSources = nullptr;
    decltype(&::alGenBuffers) genBuffers = nullptr;
    decltype(&::alDeleteBuffers) deleteBuffers = nullptr;
    decltype(&::alBufferData) bufferData = nullptr;
    decltype(&::alSourcei) sourcei = nullptr;
    decltype(&::alSourcef) sourcef = nullptr;
    decltype(&::alSource3f) source3f = nullptr;
    decltype(&::alGetSourcei) getSourcei = nullptr;
    decltype(&::alSourceQueueBuffers) sourceQueueBuffers = nullptr;
    decltype(&::alSourceUnqueueBuffers) sourceUnqueueBuffers = nullptr;
    decltype(&::alSourcePlay) sourcePlay = nullptr;
    decltype(&::alSourceStop) sourceStop = nullptr;

    static constexpr const char* kSoname = "libopenal.so.1";

    // Loads the library named `soname` (kept loaded for the rest of the process); nullopt and a
    // one-line reason when it is missing or lacks one of the functions.
    static std::optional<OpenAlLibrary> load(const std::string& soname, std::string* problem);
};

} // namespace engine
