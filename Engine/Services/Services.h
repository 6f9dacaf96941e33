#pragma once

#include "Engine/Storage/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Process-wide engine services the game reaches without holding references: the persistent
// data folder and the preference store kept in it. The application (or a test) opens them
// once; reopening replaces them (saving the previous store).
class Services {
public:
    // Opens the data folder (created when missing) and loads its preference store.
    // Returns an error text when the folder can't be used.
    static std::string open(const std::filesystem::path& dataFolder);
    static void close();
    static bool isOpen();

    static const std::filesystem::path& dataFolder();
    // Absolute path of a file inside the data folder.
    static std::filesystem::path dataFile(std::string_view name);
    static PreferenceStore& preferences();
    // The Content folder of authored data assets.
    static const std::filesystem::path& contentFolder();
    static void setContentFolder(std::filesystem::path folder);
};

// The preference store as the game uses it: typed reads with defaults, writes in memory,
// `save()` writes the file atomically.
class Preferences {
public:
    static bool hasKey(std::string_view key) { return Services::preferences().hasKey(key); }
    static void deleteKey(std::string_view key) { Services::preferences().deleteKey(key); }
    static void deleteAll() { Services::preferences().deleteAll(); }
    static int getInt(std::string_view key, int fallback = 0) { return Services::preferences().getInt(key, fallback); }
    static float getFloat(std::string_view key, float fallback = 0.0f) {
        return Services::preferences().getFloat(key, fallback);
    }
    static std::string getString(std::string_view key, std::string_view fallback = {}) {
        return Services::preferences().getString(key, fallback);
    }
    static void setInt(std::string_view key, int value) { Services::preferences().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { Services::preferences().setFloat(key, value); }
    static void setString(std::string_view key, std::string_view value) {
        Services::preferences().setString(key, value);
    }
    static void save();
};

} // namespace engine
