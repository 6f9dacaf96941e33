/*
 * Opens libcurl at run time and fills a table of function pointers from it. The table is handed
 * out only when every lookup succeeded and the global initialisation has run, so callers need no
 * null checks on its members.
 */
#include "Engine/Services/Web/CurlLibrary.h"

#include "Engine/Core/SharedLibrary.h"

#include <mutex>

namespace engine {

std::optional<CurlLibrary> CurlLibrary::load(const std::string& soname, std::string* problem) {
    void* handle = SharedLibrary::open(soname, problem);
    if (!handle) {
        return std::nullopt;
    }
    auto resolve = [handle, problem](const char* name, auto& function) {
        return SharedLibrary::resolve(handle, name, function, problem);
    };
    // Needed just for the initialisation below, so it stays out of the table.
    CURLcode (*globalInit)(long) = nullptr;
    CurlLibrary lib;
    // The chain stops at the first name that fails.
    const bool complete =
        resolve("curl_global_init", globalInit) && resolve("curl_easy_init", lib.easyInit) &&
        resolve("curl_easy_setopt", lib.easySetopt) && resolve("curl_easy_getinfo", lib.easyGetinfo) &&
        resolve("curl_easy_strerror", lib.easyStrerror) && resolve("curl_easy_cleanup", lib.easyCleanup) &&
        resolve("curl_multi_init", lib.multiInit) && resolve("curl_multi_add_handle", lib.multiAddHandle) &&
        resolve("curl_multi_remove_handle", lib.multiRemoveHandle) &&
        resolve("curl_multi_perform", lib.multiPerform) &&
        resolve("curl_multi_info_read", lib.multiInfoRead) && resolve("curl_multi_cleanup", lib.multiCleanup);
    if (!complete) {
        SharedLibrary::close(handle);
        return std::nullopt;
    }
    // The library stays loaded (no dlclose): it keeps threads and state for the process's life.
    static std::once_flag once;
    // Repeated or simultaneous loads initialise once; a second caller waits here until the first
    // is done, so no easy handle is made too early.
    std::call_once(once, [globalInit] { globalInit(CURL_GLOBAL_DEFAULT); });
    return lib;
}

} // namespace engine
