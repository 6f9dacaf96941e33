#pragma once

#include "Engine/Storage/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What a process means to do with the data folder it opens.
enum class DataAccess {
    // The game: claims the folder (its lock), clears what interrupted saves left behind. A folder
    // it can't write in is no reason to stop, but saveProblem() says so.
    Play,
    // A command that changes the stored data (`velkora prefs set`): claims the folder, and a
    // folder it can't write in is an error.
    Change,
    // A command that only reads (`velkora prefs list`): no claim, nothing is ever written, so it
    // works beside a running game.
    Read,
};

// Process-wide engine services the game reaches without holding references: the persistent
// data folder and the preference store kept in it. The application (or a test) opens them
// once; reopening replaces them (saving the previous store).
class Services {
public:
    // Opens the data folder (created when missing) and loads its preference store. Returns an
    // error text, and opens nothing, when the folder can't be used: it can't be made, another
    // process holds it, or its preference store exists but can't be read (which must never be
    // taken for a first launch and overwritten).
    static std::string open(const std::filesystem::path& dataFolder, DataAccess access = DataAccess::Play);
    static void close();
    static bool isOpen();

    static const std::filesystem::path& dataFolder();
    // Absolute path of a file inside the data folder.
    static std::filesystem::path dataFile(std::string_view name);
    static PreferenceStore& preferences();
    // The Content folder of authored data assets.
    static const std::filesystem::path& contentFolder();
    static void setContentFolder(std::filesystem::path folder);

    // Why this run's progress may not be kept: the folder can't be written in, or a save failed.
    // Empty while saving works. The first problem stays (it is what the player is told).
    static const std::string& saveProblem();
    // Records a failed save. True when the failure is news worth a log line: not when the run
    // began with an unwritable folder (that was said once at the start), nor for a reason
    // already reported, so a broken folder doesn't repeat itself at every save.
    static bool reportSaveProblem(std::string_view why);
};

// The preference store as the game uses it: typed reads with defaults, writes in memory,
// `save()` writes the file atomically.
class Preferences {
public:
    static bool hasKey(std::string_view key) { return Services::preferences().hasKey(key); }
    static void deleteKey(std::string_view key) { Services::preferences().deleteKey(key); }
    static void deleteAll() { Services::preferences().deleteAll(); }
    static int getInt(std::string_view key, int fallback = 0) {
        return Services::preferences().getInt(key, fallback);
    }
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
