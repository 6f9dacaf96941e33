#pragma once

#include "Engine/Storage/StorageResult.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and writes for the persistent data folder.
//
// A write never leaves a half-written target behind: the bytes go to a temporary file beside the
// target, which is flushed to disk and then renamed over the target, and the folder itself is
// synced so the rename survives a power cut. On any failure the previous target is untouched and
// the temporary file is removed.
class AtomicFile {
public:
    static StorageStatus write(const std::filesystem::path& target, std::string_view bytes);
    static StorageStatus write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

    // Reads a regular file of at most maxBytes bytes. A missing file fails with NotFound, a bigger
    // one with TooLarge, anything else the system refuses with Io.
    static StorageResult<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
};

} // namespace engine
