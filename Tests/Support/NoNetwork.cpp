// The tests reach no network beyond this machine: downloads in this process, and in the game
// binaries it starts, go through a proxy on a closed loopback port (libcurl honours all_proxy),
// except to the local test servers on 127.0.0.1. The game's own default addresses then fail at
// once instead of looking up hosts outside.
#include <cstdlib>

namespace {
const bool kNoNetwork = [] {
    ::setenv("all_proxy", "http://127.0.0.1:9", 1);
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::unsetenv("http_proxy");
    ::unsetenv("https_proxy");
    ::unsetenv("HTTPS_PROXY");
    ::unsetenv("ALL_PROXY");
    return true;
}();
} // namespace
