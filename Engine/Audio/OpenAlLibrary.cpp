#include "Engine/Audio/OpenAlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
template <typename Function>
bool resolve(void* handle, const char* name, Function& function, std::string* problem) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function && problem) {
        *problem = std::string("it has no ") + name;
    }
    return function != nullptr;
}
#endif

} // namespace

std::optional<OpenAlLibrary> OpenAlLibrary::load(const std::string& soname, std::string* problem) {
    OpenAlLibrary lib;
#ifdef __EMSCRIPTEN__
    (void)soname;
    (void)problem;
    lib.openDevice = &::alcOpenDevice;
    lib.closeDevice = &::alcCloseDevice;
    lib.getDeviceString = &::alcGetString;
    lib.isDeviceExtensionPresent = &::alcIsExtensionPresent;
    lib.getDeviceIntegers = &::alcGetIntegerv;
    lib.createContext = &::alcCreateContext;
    lib.destroyContext = &::alcDestroyContext;
    lib.makeContextCurrent = &::alcMakeContextCurrent;
    lib.getCurrentContext = &::alcGetCurrentContext;
    lib.getError = &::alGetError;
    lib.isExtensionPresent = &::alIsExtensionPresent;
    lib.getEnumValue = &::alGetEnumValue;
    lib.genSources = &::alGenSources;
    lib.deleteSources = &::alDeleteSources;
    lib.genBuffers = &::alGenBuffers;
    lib.deleteBuffers = &::alDeleteBuffers;
    lib.bufferData = &::alBufferData;
    lib.sourcei = &::alSourcei;
    lib.sourcef = &::alSourcef;
    lib.source3f = &::alSource3f;
    lib.getSourcei = &::alGetSourcei;
    lib.sourceQueueBuffers = &::alSourceQueueBuffers;
    lib.sourceUnqueueBuffers = &::alSourceUnqueueBuffers;
    lib.sourcePlay = &::alSourcePlay;
    lib.sourceStop = &::alSourceStop;
#else
    void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (problem) {
            const char* why = ::dlerror();
            *problem = why ? why : soname + " could not be loaded";
        }
        return std::nullopt;
    }
    const bool complete = resolve(handle, "alcOpenDevice", lib.openDevice, problem) &&
                          resolve(handle, "alcCloseDevice", lib.closeDevice, problem) &&
                          resolve(handle, "alcGetString", lib.getDeviceString, problem) &&
                          resolve(handle, "alcIsExtensionPresent", lib.isDeviceExtensionPresent, problem) &&
                          resolve(handle, "alcGetIntegerv", lib.getDeviceIntegers, problem) &&
                          resolve(handle, "alcCreateContext", lib.createContext, problem) &&
                          resolve(handle, "alcDestroyContext", lib.destroyContext, problem) &&
                          resolve(handle, "alcMakeContextCurrent", lib.makeContextCurrent, problem) &&
                          resolve(handle, "alcGetCurrentContext", lib.getCurrentContext, problem) &&
                          resolve(handle, "alGetError", lib.getError, problem) &&
                          resolve(handle, "alIsExtensionPresent", lib.isExtensionPresent, problem) &&
                          resolve(handle, "alGetEnumValue", lib.getEnumValue, problem) &&
                          resolve(handle, "alGenSources", lib.genSources, problem) &&
                          resolve(handle, "alDeleteSources", lib.deleteSources, problem) &&
                          resolve(handle, "alGenBuffers", lib.genBuffers, problem) &&
                          resolve(handle, "alDeleteBuffers", lib.deleteBuffers, problem) &&
                          resolve(handle, "alBufferData", lib.bufferData, problem) &&
                          resolve(handle, "alSourcei", lib.sourcei, problem) &&
                          resolve(handle, "alSourcef", lib.sourcef, problem) &&
                          resolve(handle, "alSource3f", lib.source3f, problem) &&
                          resolve(handle, "alGetSourcei", lib.getSourcei, problem) &&
                          resolve(handle, "alSourceQueueBuffers", lib.sourceQueueBuffers, problem) &&
                          resolve(handle, "alSourceUnqueueBuffers", lib.sourceUnqueueBuffers, problem) &&
                          resolve(handle, "alSourcePlay", lib.sourcePlay, problem) &&
                          resolve(handle, "alSourceStop", lib.sourceStop, problem);
    if (!complete) {
        ::dlclose(handle);
        return std::nullopt;
    }
    // Kept loaded (no dlclose): a device's threads may outlive the output that opened it.
#endif
    return lib;
}

} // namespace engine
