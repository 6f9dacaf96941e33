#include "Engine/Services/Browser/Wasm/TabOpener.h"

#include "Engine/Core/Log.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

EM_JS(int, velkoraOpenTab, (const char* address), {
    // With noopener the browser hands back no window, so success cannot be seen from here; a
    // blocked tab throws in some browsers.
    try {
        window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});

} // namespace

void TabOpener::open(const std::string& address) {
    if (velkoraOpenTab(address.c_str())) {
        Log::info("Opened in a new tab: " + address);
    } else {
        Log::warning("The browser did not open a new tab for " + address);
    }
}

} // namespace engine
