/*
 * Holds the process-wide data folder, preference store and content folder in one static state.
 * open() first makes sure of the folder, then closes the previous store, saving it if it has
 * changes, and loads a new one; a failed load is only logged, and the new store stays in place.
 * preferences() creates a store with an empty file path when there is none, and
 * Preferences::save() recognises it by that path and writes nothing.
 */
#include "Engine/Services/Services.h"

#include "Engine/Core/Log.h"

#include <system_error>

namespace engine {

namespace {
struct State {
    std::filesystem::path dataFolder;
    std::unique_ptr<PreferenceStore> preferences;
    std::filesystem::path contentFolder = std::filesystem::path(VELKORA_SOURCE_DIR) / "Content";
};
State& state() {
    static State s;
    return s;
}
} // namespace

std::string Services::open(const std::filesystem::path& folder) {
    State& s = state();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        return "the data folder '" + folder.string() + "' can't be created" + (ec ? ": " + ec.message() : "");
    }
    // Comes after the folder check, so a folder that can't be used leaves the current store and
    // data folder as they were.
    close();
    // Made absolute so that a later change of working directory doesn't move the files built on
    // it.
    s.dataFolder = std::filesystem::absolute(folder);
    s.preferences = std::make_unique<PreferenceStore>(s.dataFolder / std::string(PreferenceStore::kFileName));
    if (auto status = s.preferences->load(); !status) {
        Log::error("Preferences couldn't be read: " + status.error());
    }
    return {};
}

void Services::close() {
    State& s = state();
    if (s.preferences && s.preferences->isDirty()) {
        // Must run before the reset: it reaches the store through Services::preferences(), which
        // would otherwise make a new memory-only one.
        Preferences::save();
    }
    s.preferences.reset();
}

bool Services::isOpen() { return state().preferences != nullptr; }

const std::filesystem::path& Services::dataFolder() { return state().dataFolder; }

std::filesystem::path Services::dataFile(std::string_view name) { return state().dataFolder / std::string(name); }

PreferenceStore& Services::preferences() {
    State& s = state();
    if (!s.preferences) {
        // Nothing opened a data folder: keep the process alive with a store nobody saves.
        Log::warning("Preferences used before a data folder was opened; changes are kept in memory only");
        s.preferences = std::make_unique<PreferenceStore>(std::filesystem::path());
    }
    return *s.preferences;
}

const std::filesystem::path& Services::contentFolder() { return state().contentFolder; }

void Services::setContentFolder(std::filesystem::path folder) { state().contentFolder = std::move(folder); }

void Preferences::save() {
    PreferenceStore& store = Services::preferences();
    if (store.file().empty()) {
        return;
    }
    if (auto status = store.save(); !status) {
        Log::error("Preferences couldn't be saved: " + status.error());
    }
}

} // namespace engine
