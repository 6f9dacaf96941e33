#pragma once

#include "Engine/Storage/StorageResult.h"

#include <filesystem>
#include <string_view>

namespace engine {

// The claim of one process on a data folder, so two copies of the game never save over each
// other. The claim is an exclusive lock (flock) on "velkora.lock" inside the folder, which also
// holds the owner's process id for the message of the one turned away. The system drops the lock
// when its process ends however it ends, so a crash leaves nothing to clean up; the file itself
// stays (removing it would let a late opener lock a file nobody else can see).
class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "velkora.lock";

    // Busy when another process holds the folder (the message names it and its process id); Io
    // when the lock file can't be made or opened (an unwritable folder, for one).
    static StorageResult<DataFolderLock> acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    void release();

    int fd_ = -1;
};

} // namespace engine
