#include "Engine/Services/Share/Wasm/PageClipboard.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// The copy finishes later; a refusal then is only logged to the page's console.
EM_JS(int, velkoraCopyText, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
        return 0;
    }
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
        console.warn("velkora: the browser refused the clipboard (" + e + ")");
    });
    return 1;
});

} // namespace

ClipboardShareService::ClipboardWriter pageClipboard() {
    return [](const std::string& text) { return velkoraCopyText(text.c_str()) != 0; };
}

} // namespace engine
