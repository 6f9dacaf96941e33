// A page starts no programs: Emscripten's C library has posix_spawn (failing) but no
// posix_spawnp, which the desktop's address opener and notification daemon call (the browser
// build installs its own opener; the notifications then show in the game only). It reports
// ENOSYS, as a system without the call would, and the callers log it.
#include <cerrno>
#include <spawn.h>

extern "C" {

int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                 char* const[], char* const[]) {
    return ENOSYS;
}

} // extern "C"
