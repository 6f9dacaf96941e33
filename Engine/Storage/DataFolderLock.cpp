#include "Engine/Storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The process id the holder wrote, as text fit for a message.
std::string holderOf(int fd) {
    char buffer[32] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    return digits ? "process " + text : "a process that has not written its id yet";
}

} // namespace

StorageResult<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / std::string(kFileName);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return StorageResult<DataFolderLock>::failure(
            StorageError::Io, "cannot open the lock file '" + file.string() + "': " + std::strerror(errno));
    }
    DataFolderLock lock(fd);
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return StorageResult<DataFolderLock>::failure(StorageError::Busy,
                                                          "the data folder '" + folder.string() +
                                                              "' is in use by another copy of "
                                                              "the game (" +
                                                              holderOf(fd) + ")");
        }
        return StorageResult<DataFolderLock>::failure(StorageError::Io, "cannot lock '" + file.string() +
                                                                            "': " + std::strerror(error));
    }
    // Ours now: the id is only for the message of whoever comes next, so a failure to write it
    // costs nothing but that message's detail. Written over the last holder's and cut to its
    // length: ids mostly have as many digits, and then nothing is truncated (a truncation waits
    // for the file system's journal, milliseconds on a busy disk).
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) {
        (void)!::ftruncate(fd, static_cast<off_t>(pid.size()));
    }
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    release();
}

void DataFolderLock::release() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the last descriptor drops the lock
        fd_ = -1;
    }
}

} // namespace engine
