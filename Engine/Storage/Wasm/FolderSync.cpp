#include "Engine/Storage/FolderSync.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

// The page's script (web/velkora.js) mounts the data folder on IndexedDB and copies it there,
// one copy at a time, another one after it when files changed meanwhile.
EM_JS(void, velkoraPersistDataFolder, (), {
    if (Module.velkoraPersist) {
        Module.velkoraPersist();
    }
});

} // namespace

void FolderSync::written(const std::filesystem::path&) {
    velkoraPersistDataFolder();
}

} // namespace engine
