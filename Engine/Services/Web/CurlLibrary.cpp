#include "Engine/Services/Web/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function, std::string* problem) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!function && problem) {
        *problem = std::string("it has no ") + name;
    }
    return function != nullptr;
}

} // namespace

std::optional<CurlLibrary> CurlLibrary::load(const std::string& soname, std::string* problem) {
    void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (problem) {
            const char* why = ::dlerror();
            *problem = why ? why : soname + " could not be loaded";
        }
        return std::nullopt;
    }
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary lib;
    const bool complete = resolve(handle, "curl_global_init", globalInit, problem) &&
                          resolve(handle, "curl_easy_init", lib.easyInit, problem) &&
                          resolve(handle, "curl_easy_setopt", lib.easySetopt, problem) &&
                          resolve(handle, "curl_easy_getinfo", lib.easyGetinfo, problem) &&
                          resolve(handle, "curl_easy_strerror", lib.easyStrerror, problem) &&
                          resolve(handle, "curl_easy_cleanup", lib.easyCleanup, problem) &&
                          resolve(handle, "curl_multi_init", lib.multiInit, problem) &&
                          resolve(handle, "curl_multi_add_handle", lib.multiAddHandle, problem) &&
                          resolve(handle, "curl_multi_remove_handle", lib.multiRemoveHandle, problem) &&
                          resolve(handle, "curl_multi_perform", lib.multiPerform, problem) &&
                          resolve(handle, "curl_multi_info_read", lib.multiInfoRead, problem) &&
                          resolve(handle, "curl_multi_cleanup", lib.multiCleanup, problem);
    if (!complete) {
        ::dlclose(handle);
        return std::nullopt;
    }
    // The library stays loaded (no dlclose): it keeps threads and state for the process's life.
    static std::once_flag once;
    std::call_once(once, [globalInit] { globalInit(CURL_GLOBAL_DEFAULT); });
    return lib;
}

} // namespace engine
