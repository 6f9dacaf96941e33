/*
 * Fills a table of OpenAL function pointers through which the sound output makes its calls. The
 * Emscripten build takes the addresses of linked functions and cannot fail; elsewhere the named
 * shared library is opened and each symbol is looked up in it. The result is all or nothing, so a
 * caller that gets a table can use its entries without null checks.
 */
#include "Engine/Audio/OpenAlLibrary.h"

#ifndef __EMSCRIPTEN__
#include "Engine/Core/SharedLibrary.h"
#endif

namespace engine {

std::optional<OpenAlLibrary> OpenAlLibrary::load(const std::string& soname, std::string* problem) {
    OpenAlLibrary lib;
#ifdef __EMSCRIPTEN__
    (void)soname;
    (void)problem;
    // The fields are declared with decltype of these same functions, so a signature that does not
    // match fails to compile.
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
    void* handle = SharedLibrary::open(soname, problem);
    if (!handle) {
        return std::nullopt;
    }
    // `function` is a reference to a field of lib, so a successful lookup lands directly in the
    // table with that field's own pointer type.
    auto resolve = [handle, problem](const char* name, auto& function) {
        return SharedLibrary::resolve(handle, name, function, problem);
    };
    // The && chain stops at the first symbol that fails, so no later lookup runs and `problem` is
    // left as that failure set it.
    const bool complete =
        resolve("alcOpenDevice", lib.openDevice) && resolve("alcCloseDevice", lib.closeDevice) &&
        resolve("alcGetString", lib.getDeviceString) &&
        resolve("alcIsExtensionPresent", lib.isDeviceExtensionPresent) &&
        resolve("alcGetIntegerv", lib.getDeviceIntegers) && resolve("alcCreateContext", lib.createContext) &&
        resolve("alcDestroyContext", lib.destroyContext) &&
        resolve("alcMakeContextCurrent", lib.makeContextCurrent) &&
        resolve("alcGetCurrentContext", lib.getCurrentContext) && resolve("alGetError", lib.getError) &&
        resolve("alIsExtensionPresent", lib.isExtensionPresent) &&
        resolve("alGetEnumValue", lib.getEnumValue) && resolve("alGenSources", lib.genSources) &&
        resolve("alDeleteSources", lib.deleteSources) && resolve("alGenBuffers", lib.genBuffers) &&
        resolve("alDeleteBuffers", lib.deleteBuffers) && resolve("alBufferData", lib.bufferData) &&
        resolve("alSourcei", lib.sourcei) && resolve("alSourcef", lib.sourcef) &&
        resolve("alSource3f", lib.source3f) && resolve("alGetSourcei", lib.getSourcei) &&
        resolve("alSourceQueueBuffers", lib.sourceQueueBuffers) &&
        resolve("alSourceUnqueueBuffers", lib.sourceUnqueueBuffers) &&
        resolve("alSourcePlay", lib.sourcePlay) && resolve("alSourceStop", lib.sourceStop);
    // Closing is possible here because none of the functions has been called, and the pointers
    // already resolved are dropped together with lib.
    if (!complete) {
        SharedLibrary::close(handle);
        return std::nullopt;
    }
    // Kept loaded (no dlclose): a device's threads may outlive the output that opened it.
#endif
    // The table does not carry the library handle, so copies of it can be made and discarded
    // freely without unloading anything.
    return lib;
}

} // namespace engine
