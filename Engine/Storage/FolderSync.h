#pragma once

#include <filesystem>

namespace engine {

// Hands a file written in full on to where it lasts. On the desktop a file lasts as AtomicFile
// wrote it (flushed, renamed, its folder synced), so this does nothing. The browser build keeps
// the data folder in memory and copies it into the page's IndexedDB after each write, the whole
// folder in one transaction (Engine/Storage/Wasm).
class FolderSync {
public:
    static void written(const std::filesystem::path& file);
};

} // namespace engine
