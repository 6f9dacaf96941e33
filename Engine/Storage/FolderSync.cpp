/*
 * A no-op for the hook AtomicFile::write calls after its syncs.
 */
#include "Engine/Storage/FolderSync.h"

namespace engine {

void FolderSync::written(const std::filesystem::path&) {}

} // namespace engine
