#pragma once

#include <filesystem>
#include <string>

namespace velkora::test {

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Opens the engine services (data folder, preferences) on a temporary folder for one test.
class ScopedServices {
public:
    ScopedServices();
    ~ScopedServices();
    const std::filesystem::path& folder() const { return dir_.path(); }
    // Closes and reopens the services on the same folder, as a relaunch does.
    void relaunch();

private:
    TempDir dir_;
};

} // namespace velkora::test
