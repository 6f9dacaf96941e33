#pragma once

#include <filesystem>
#include <optional>

namespace velkora::app {

// Where the game keeps what it can always make again (baked glyphs): $XDG_CACHE_HOME/velkora,
// else $HOME/.cache/velkora (a relative $XDG_CACHE_HOME is ignored, as the XDG rules ask).
// None without either, and none in the browser, whose files do not outlive the page.
std::optional<std::filesystem::path> cacheFolder();

} // namespace velkora::app
