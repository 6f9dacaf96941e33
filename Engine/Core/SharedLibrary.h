#pragma once

#include <string>

namespace engine {

// A system library loaded at its first use rather than linked, so a start that never needs it
// does not map it and the libraries it pulls in (libcurl for downloads, OpenAL for sound).
// Not in the browser build, which links what it uses.
class SharedLibrary {
public:
    // Loads `soname` (a fixed library name, never a path from outside); nullptr with `problem`
    // set to the loader's reason when it cannot be loaded.
    static void* open(const std::string& soname, std::string* problem);
    // Unloads a library whose functions turned out incomplete.
    static void close(void* handle);

    // Looks up `name` in `handle` as `function`; false with `problem` naming the missing function.
    template <typename Function>
    static bool resolve(void* handle, const char* name, Function& function, std::string* problem) {
        function = reinterpret_cast<Function>(symbol(handle, name));
        if (!function && problem) {
            *problem = std::string("it has no ") + name;
        }
        return function != nullptr;
    }

private:
    static void* symbol(void* handle, const char* name);
};

} // namespace engine
