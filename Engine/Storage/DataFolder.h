#pragma once

#include "Engine/Storage/StorageResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The persistent data folder: where the preference store, save files and caches live.
//
// The folder is chosen in this order: the explicit folder (the --data-dir option), else
// $XDG_DATA_HOME/velkora, else $HOME/.local/share/velkora. Files inside are reached through file(),
// which only accepts names that stay inside the folder.
class DataFolder {
public:
    // Where the folder can come from; empty strings mean "not given".
    struct Sources {
        std::string explicitDir;
        std::string xdgDataHome;
        std::string home;
    };

    // Sources from the process environment, with the explicit folder from the command line.
    static Sources fromEnvironment(std::string_view explicitDir);

    // The folder the sources name, made absolute; BadName when none of them is usable.
    // A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
    static StorageResult<std::filesystem::path> choose(const Sources& sources);

    // Chooses the folder and creates it with its parents when missing.
    static StorageResult<DataFolder> open(const Sources& sources);
    static StorageResult<DataFolder> open(const std::filesystem::path& folder);

    const std::filesystem::path& path() const { return path_; }

    // The path of a file or sub-folder inside: a relative name whose parts are neither empty,
    // "." nor "..". Anything else fails with BadName.
    StorageResult<std::filesystem::path> file(std::string_view name) const;

private:
    explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

} // namespace engine
