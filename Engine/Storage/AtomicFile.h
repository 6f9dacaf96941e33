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
    // The same, but a target that already holds exactly these bytes is left as it is: a save that
    // changes nothing costs a read rather than two syncs. For files only this program writes
    // (through write), so what the target holds has been synced already.
    static StorageStatus writeIfChanged(const std::filesystem::path& target, std::string_view bytes);
    static StorageStatus writeIfChanged(const std::filesystem::path& target,
                                        std::span<const std::uint8_t> bytes);

    // Whether a file name is one of write()'s temporary files: "<target>.tmp.<pid>.<attempt>".
    static bool isTemporaryName(std::string_view fileName);

    // Removes the temporary files that interrupted writes (a kill, a crash, a power cut) left in
    // the folder and its sub-folders, without following links; returns how many. Only for a folder
    // nobody is writing in at the time: the game calls it while it holds the data folder's lock.
    static int removeStaleTemporaries(const std::filesystem::path& folder);

    // Reads a regular file of at most maxBytes bytes. A missing file fails with NotFound, a bigger
    // one with TooLarge, anything else the system refuses with Io.
    static StorageResult<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
};

} // namespace engine
