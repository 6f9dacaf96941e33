/*
 * Picks the data folder, creates it and turns names into paths inside it. fromEnvironment()
 * gathers the candidates, choose() takes the first usable one without touching the disk, and
 * open() creates it and yields a DataFolder. After that, file() checks names purely as text, so
 * the file it names need not exist.
 */
#include "Engine/Storage/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kAppFolder = "velkora";

// An unset variable and one set to nothing both give an empty string, so choose() skips them
// alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

DataFolder::Sources DataFolder::fromEnvironment(std::string_view explicitDir) {
    return Sources{std::string(explicitDir), environment("XDG_DATA_HOME"), environment("HOME")};
}

StorageResult<std::filesystem::path> DataFolder::choose(const Sources& sources) {
    std::filesystem::path chosen;
    if (!sources.explicitDir.empty()) {
        chosen = sources.explicitDir;
    } else if (!sources.xdgDataHome.empty() && std::filesystem::path(sources.xdgDataHome).is_absolute()) {
        chosen = std::filesystem::path(sources.xdgDataHome) / kAppFolder;
    } else if (!sources.home.empty()) {
        chosen = std::filesystem::path(sources.home) / ".local" / "share" / kAppFolder;
    } else {
        return StorageResult<std::filesystem::path>::failure(
            StorageError::BadName, "no data folder: give --data-dir, or set XDG_DATA_HOME or HOME");
    }
    // A relative explicit folder is resolved against the current directory. lexically_normal()
    // then folds "." and ".." as text, without following links.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
    if (error) {
        return StorageResult<std::filesystem::path>::failure(
            StorageError::Io, "cannot resolve data folder '" + chosen.string() + "': " + error.message());
    }
    return absolute.lexically_normal();
}

StorageResult<DataFolder> DataFolder::open(const Sources& sources) {
    auto chosen = choose(sources);
    if (!chosen) {
        return chosen.status();
    }
    return open(chosen.value());
}

StorageResult<DataFolder> DataFolder::open(const std::filesystem::path& folder) {
    auto fail = [&](const std::string& why) {
        return StorageResult<DataFolder>::failure(StorageError::Io,
                                                  "cannot use data folder '" + folder.string() + "': " + why);
    };
    // An existing folder is no error for create_directories(), so opening the same folder again
    // works.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail(error.message());
    }
    // A false result can come without an error code, hence the second message.
    if (!std::filesystem::is_directory(folder, error)) {
        return fail(error ? error.message() : "it is not a folder");
    }
    // Stored as absolute so that a later change of the working directory does not move the data.
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        return fail(error.message());
    }
    return DataFolder(absolute.lexically_normal());
}

StorageResult<std::filesystem::path> DataFolder::file(std::string_view name) const {
    auto refuse = [&](const char* why) {
        return StorageResult<std::filesystem::path>::failure(
            StorageError::BadName, "refusing data file name '" + std::string(name) + "': " + why);
    };
    if (name.empty()) {
        return refuse("it is empty");
    }
    if (name.find('\0') != std::string_view::npos) {
        return refuse("it contains a NUL byte");
    }
    // Joining an absolute path with operator/ would discard path_ altogether.
    if (name.front() == '/') {
        return refuse("it is absolute");
    }
    // Checked on the raw text: std::filesystem would quietly fold "a//b" and keep "..".
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, and finds an empty part. For "a/b" the last part ends at 3, start becomes 4 and
    // the loop stops.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return refuse("its parts must not be empty, \".\" or \"..\"");
        }
        start = end + 1;
    }
    return path_ / std::filesystem::path(std::string(name));
}

} // namespace engine
