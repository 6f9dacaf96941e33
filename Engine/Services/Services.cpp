#include "Engine/Services/Services.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/AtomicFile.h"
#include "Engine/Storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <set>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {
struct State {
    std::filesystem::path dataFolder;
    std::unique_ptr<PreferenceStore> preferences;
    std::optional<DataFolderLock> lock;
    bool readOnly = false;
    bool startedUnwritable = false;
    std::string saveProblem;
    std::set<std::string, std::less<>> reportedProblems;
    std::filesystem::path contentFolder = std::filesystem::path(VELKORA_SOURCE_DIR) / "Content";
};
State& state() {
    static State s;
    return s;
}

// Empty when a file can be made in the folder, else why not. Tried for real: permissions, a
// read-only file system and quotas all show only then (and root passes every permission check).
// The probe is named like a temporary file, so a crash in between leaves what the next start clears.
std::string whyNotWritable(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / (".write-test.tmp." + std::to_string(::getpid()) + ".0");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}
} // namespace

std::string Services::open(const std::filesystem::path& folder, DataAccess access) {
    State& s = state();
    close();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        return "the data folder '" + folder.string() + "' can't be created" + (ec ? ": " + ec.message() : "");
    }
    const std::filesystem::path absolute = std::filesystem::absolute(folder);

    std::optional<DataFolderLock> lock;
    std::string saveProblem;
    if (access != DataAccess::Read) {
        auto claimed = DataFolderLock::acquire(absolute);
        const std::string unwritable = whyNotWritable(absolute);
        if (claimed) {
            lock.emplace(std::move(claimed.value()));
        } else if (claimed.code() == StorageError::Busy || unwritable.empty()) {
            return claimed.error();
        }
        if (!unwritable.empty()) {
            saveProblem = "the data folder '" + absolute.string() + "' is not writable (" + unwritable + ")";
            if (access == DataAccess::Change) {
                return saveProblem;
            }
        }
    }

    auto preferences = std::make_unique<PreferenceStore>(absolute / std::string(PreferenceStore::kFileName));
    if (auto status = preferences->load(); !status) {
        return "the preferences can't be read, and are left as they are rather than replaced by a "
               "fresh profile: " +
               status.error();
    }
    if (lock && saveProblem.empty()) {
        // Nobody else writes here while the lock is held, so every temporary file is a leftover.
        if (int removed = AtomicFile::removeStaleTemporaries(absolute); removed > 0) {
            Log::info("Removed " + std::to_string(removed) +
                      " temporary files left by interrupted saves in '" + absolute.string() + "'");
        }
    }
    s.dataFolder = absolute;
    s.preferences = std::move(preferences);
    s.lock = std::move(lock);
    s.readOnly = access == DataAccess::Read;
    s.startedUnwritable = !saveProblem.empty();
    s.saveProblem = std::move(saveProblem);
    s.reportedProblems.clear();
    return {};
}

void Services::close() {
    State& s = state();
    if (s.preferences && s.preferences->isDirty()) {
        if (!s.readOnly) {
            Preferences::save();
        }
        // A failure has been reported (and a reader never writes): the store must not try again
        // as it goes.
        s.preferences->forgetUnsavedChanges();
    }
    s.preferences.reset();
    s.lock.reset();
    s.readOnly = false;
}

bool Services::isOpen() {
    return state().preferences != nullptr;
}

const std::filesystem::path& Services::dataFolder() {
    return state().dataFolder;
}

std::filesystem::path Services::dataFile(std::string_view name) {
    return state().dataFolder / std::string(name);
}

PreferenceStore& Services::preferences() {
    State& s = state();
    if (!s.preferences) {
        // Nothing opened a data folder: keep the process alive with a store nobody saves.
        Log::warning("Preferences used before a data folder was opened; changes are kept in memory only");
        s.preferences = std::make_unique<PreferenceStore>(std::filesystem::path());
    }
    return *s.preferences;
}

const std::filesystem::path& Services::contentFolder() {
    return state().contentFolder;
}

void Services::setContentFolder(std::filesystem::path folder) {
    state().contentFolder = std::move(folder);
}

const std::string& Services::saveProblem() {
    return state().saveProblem;
}

bool Services::reportSaveProblem(std::string_view why) {
    State& s = state();
    if (s.saveProblem.empty()) {
        s.saveProblem = std::string(why);
    }
    const bool firstTime = s.reportedProblems.insert(std::string(why)).second;
    return firstTime && !s.startedUnwritable;
}

void Preferences::save() {
    PreferenceStore& store = Services::preferences();
    if (store.file().empty() || state().readOnly) {
        return;
    }
    if (auto status = store.save(); !status && Services::reportSaveProblem(status.error())) {
        Log::error("Preferences couldn't be saved: " + status.error());
    }
}

} // namespace engine
