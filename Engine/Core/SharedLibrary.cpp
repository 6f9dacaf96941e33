/*
 * Wraps the system's dynamic loader, turning a failed load into a null handle and an optional
 * message.
 */
#include "Engine/Core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

void* SharedLibrary::open(const std::string& soname, std::string* problem) {
    // RTLD_NOW makes unresolved functions fail here, not at their first call.
    void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && problem) {
        const char* why = ::dlerror();
        *problem = why ? why : soname + " could not be loaded";
    }
    return handle;
}

void SharedLibrary::close(void* handle) {
    if (handle) {
        ::dlclose(handle);
    }
}

void* SharedLibrary::symbol(void* handle, const char* name) {
    return ::dlsym(handle, name);
}

} // namespace engine
