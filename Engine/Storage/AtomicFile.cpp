#include "Engine/Storage/AtomicFile.h"

#include "Engine/Storage/FolderSync.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

std::string systemError(int error) {
    return std::strerror(error);
}

// Closes a descriptor once, reporting the first error (close can report a deferred write error).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int close() {
        if (fd_ < 0) {
            return 0;
        }
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes everything, riding out short writes and signals. Returns 0 or the errno.
int writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Beside the target, so the rename stays within one file system. Creation is exclusive, so a
// name in use (another writer, a leftover of a crash) moves on to the next attempt.
std::filesystem::path temporaryName(const std::filesystem::path& target, unsigned attempt) {
    std::filesystem::path name = target;
    name += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(attempt);
    return name;
}

} // namespace

bool AtomicFile::isTemporaryName(std::string_view fileName) {
    // Read from the end: "<digits>.<digits>" after ".tmp.", and a target name before it.
    auto digitsBefore = [&](std::size_t end) {
        std::size_t start = end;
        while (start > 0 && fileName[start - 1] >= '0' && fileName[start - 1] <= '9') {
            --start;
        }
        return end - start;
    };
    const std::size_t attemptDigits = digitsBefore(fileName.size());
    if (attemptDigits == 0 || attemptDigits >= fileName.size() ||
        fileName[fileName.size() - attemptDigits - 1] != '.') {
        return false;
    }
    const std::size_t pidEnd = fileName.size() - attemptDigits - 1;
    const std::size_t pidDigits = digitsBefore(pidEnd);
    constexpr std::string_view kMarker = ".tmp.";
    if (pidDigits == 0 || pidEnd - pidDigits < kMarker.size() + 1) {
        return false;
    }
    return fileName.substr(pidEnd - pidDigits - kMarker.size(), kMarker.size()) == kMarker;
}

int AtomicFile::removeStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        // symlink_status: a link named like a temporary file is not one of ours.
        if (it->symlink_status(error).type() == std::filesystem::file_type::regular &&
            isTemporaryName(it->path().filename().string()) && ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

StorageStatus AtomicFile::writeIfChanged(const std::filesystem::path& target, std::string_view bytes) {
    // A link is replaced by a file, as write does. One byte more than needed is read: a longer
    // file fails as TooLarge and is replaced.
    std::error_code error;
    if (std::filesystem::symlink_status(target, error).type() == std::filesystem::file_type::regular) {
        if (auto current = readWholeFile(target, bytes.size() + 1); current && current.value() == bytes) {
            return StorageStatus::success();
        }
    }
    return write(target, bytes);
}

StorageStatus AtomicFile::writeIfChanged(const std::filesystem::path& target,
                                         std::span<const std::uint8_t> bytes) {
    return writeIfChanged(target,
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

StorageStatus AtomicFile::write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    return write(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

StorageStatus AtomicFile::write(const std::filesystem::path& target, std::string_view bytes) {
    auto fail = [&](const std::string& what, int error) {
        return StorageStatus::failure(StorageError::Io, "cannot write " + quoted(target) + ": " + what +
                                                            ": " + systemError(error));
    };
    if (target.empty() || !target.has_filename()) {
        return StorageStatus::failure(StorageError::BadName,
                                      "cannot write " + quoted(target) + ": not a file name");
    }

    std::filesystem::path temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temp = temporaryName(target, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return fail("cannot create temporary file " + quoted(temp), errno);
        }
    }
    if (fd < 0) {
        return fail("cannot create temporary file " + quoted(temp), EEXIST);
    }

    FileDescriptor file(fd);
    auto discard = [&](const std::string& what, int error) {
        file.close();
        ::unlink(temp.c_str());
        return fail(what, error);
    };
    if (int error = writeAll(file.get(), bytes.data(), bytes.size())) {
        return discard("writing temporary file " + quoted(temp) + " failed", error);
    }
    if (::fsync(file.get()) != 0) {
        return discard("flushing temporary file " + quoted(temp) + " failed", errno);
    }
    if (int error = file.close()) {
        return discard("closing temporary file " + quoted(temp) + " failed", error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace it with " + quoted(temp), error);
    }

    // The new content is in place; syncing the folder makes the rename itself durable. File systems
    // that cannot sync a folder say EINVAL, which is not a failure of this write.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        return fail("written, but cannot open folder " + quoted(folder) + " to sync it", errno);
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL) {
        return fail("written, but syncing folder " + quoted(folder) + " failed", errno);
    }
    FolderSync::written(target);
    return StorageStatus::success();
}

StorageResult<std::string> AtomicFile::readWholeFile(const std::filesystem::path& path,
                                                     std::size_t maxBytes) {
    auto fail = [&](StorageError code, const std::string& why) {
        return StorageResult<std::string>::failure(code, "cannot read " + quoted(path) + ": " + why);
    };
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        int error = errno;
        return fail(error == ENOENT ? StorageError::NotFound : StorageError::Io, systemError(error));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return fail(StorageError::Io, systemError(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(StorageError::Io, S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file");
    }
    auto tooLarge = [&] {
        return fail(StorageError::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }

    // The size from fstat is only a hint: the file may change while it is read, so the cap is
    // enforced on what actually arrives.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(StorageError::Io, systemError(errno));
        }
        if (got == 0) {
            break;
        }
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            return tooLarge();
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

} // namespace engine
