// Options of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, linked into every
// program of the instrumented builds (make test-sanitize, make fuzz), so a run needs no
// environment variables or suppression files. ASAN_OPTIONS and friends still override them.
//
// The one suppression: the graphics driver (Mesa's GLX/EGL front ends, its DRI/gallium back end and
// the LLVM it compiles shaders with) keeps allocations it never frees when the library unloads.
// They are the driver's, made on the driver's stacks, and are matched by those libraries only, so
// a leak in the game's own code is still reported. For the match to work the driver's code must
// still be mapped when the leak check runs at exit, which is what the dlclose below sees to.

#include <cstring>
#include <dlfcn.h>
#include <link.h>

extern "C" {

// The loader's own dlclose, except for a DRI driver (".../dri/swrast_dri.so"), which stays loaded:
// once unloaded, its frames in a leak report are "<unknown module>" and no suppression can name
// them. Only the instrumented builds carry this; nothing else is kept.
__attribute__((visibility("default"))) int dlclose(void* handle) {
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
        std::strstr(map->l_name, "/dri/")) {
        return 0;
    }
    using Close = int (*)(void*);
    static const Close real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "dlclose"));
    return real ? real(handle) : -1;
}

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0:check_initialization_order=1";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}

} // extern "C"
