/*
 * Derives the cache path from the environment, trying two variables in turn; it only builds the
 * path and creates no folder.
 */
#include "App/CacheFolder.h"

#include <cstdlib>

namespace velkora::app {

std::optional<std::filesystem::path> cacheFolder() {
#ifdef __EMSCRIPTEN__
    return std::nullopt;
#else
    const auto absolute = [](const char* name) -> std::optional<std::filesystem::path> {
        const char* value = std::getenv(name);
        // Unset, empty and relative values all count as missing, so a relative XDG_CACHE_HOME
        // falls through to HOME.
        if (!value || !*value || !std::filesystem::path(value).is_absolute()) {
            return std::nullopt;
        }
        return std::filesystem::path(value);
    };
    if (auto xdg = absolute("XDG_CACHE_HOME")) {
        return *xdg / "velkora";
    }
    if (auto home = absolute("HOME")) {
        return *home / ".cache" / "velkora";
    }
    return std::nullopt;
#endif
}

} // namespace velkora::app
