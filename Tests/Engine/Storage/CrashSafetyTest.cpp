// Saves killed at random moments: a child process saves the preference store and a record file
// in a loop, numbering each version, and is killed with SIGKILL again and again. After every kill
// each file must read back whole, as the version before the interrupted save or the one it wrote.
#include "Engine/Core/Log.h"
#include "Engine/Storage/AtomicFile.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/Storage/RecordFile.h"
#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kKills = 40;
constexpr int kEntries = 64; // enough text that a write takes more than one step
constexpr const char* kRecordType = "CrashProbe";

// Every value of version v is derived from v, so a file mixing two versions is caught.
std::int32_t entryValue(std::int32_t version, int i) {
    return version * 1000 + i;
}

Record probeRecord(std::int32_t version) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < kEntries * 16; ++i) {
        values.push_back(entryValue(version, i));
    }
    Record r(kRecordType);
    r.setInt32("version", version);
    r.setInt32List("values", std::move(values));
    return r;
}

// The version a store holds, or -1 when it isn't one whole version.
std::int32_t storeVersion(const PreferenceStore& store) {
    if (store.entries().empty()) {
        return 0; // nothing saved yet
    }
    const std::int32_t v = store.getInt("version", -1);
    for (int i = 0; i < kEntries; ++i) {
        if (store.getInt("k" + std::to_string(i), -2) != entryValue(v, i)) {
            return -1;
        }
    }
    return v;
}

std::int32_t recordVersion(const Record& r) {
    const auto v = r.getInt32("version");
    const auto* values = r.getInt32List("values");
    if (!v || !values || values->size() != static_cast<std::size_t>(kEntries * 16)) {
        return -1;
    }
    for (std::size_t i = 0; i < values->size(); ++i) {
        if ((*values)[i] != entryValue(*v, static_cast<int>(i))) {
            return -1;
        }
    }
    return *v;
}

// The child: starts as the game does (clears leftovers, loads), then saves version after version,
// telling the parent "P<v>" / "p<v>" before and after each store save, "R<v>" / "r<v>" for the
// record file.
[[noreturn]] void saveForever(const std::filesystem::path& folder, int out) {
    Log::setEchoToStderr(false);
    auto tell = [&](char what, std::int32_t v) {
        const std::string line = what + std::to_string(v) + "\n";
        (void)!::write(out, line.data(), line.size());
    };
    AtomicFile::removeStaleTemporaries(folder);
    PreferenceStore store(folder / "prefs.txt");
    if (!store.load()) {
        ::_exit(3);
    }
    for (std::int32_t v = store.getInt("version", 0) + 1;; ++v) {
        store.setInt("version", v);
        for (int i = 0; i < kEntries; ++i) {
            store.setInt("k" + std::to_string(i), entryValue(v, i));
        }
        tell('P', v);
        if (!store.save()) {
            ::_exit(4);
        }
        tell('p', v);
        tell('R', v);
        if (!writeRecordFile(folder / "probe.dat", probeRecord(v))) {
            ::_exit(5);
        }
        tell('r', v);
    }
}

// What the child said before it died: the last version begun and finished for each file.
struct Progress {
    std::int32_t storeBegun = 0, storeDone = 0, recordBegun = 0, recordDone = 0;
};

Progress readProgress(int in, Progress p) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(in, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::int32_t v = std::stoi(text.substr(start + 1, end - start - 1));
        switch (text[start]) {
        case 'P':
            p.storeBegun = v;
            break;
        case 'p':
            p.storeDone = v;
            break;
        case 'R':
            p.recordBegun = v;
            break;
        case 'r':
            p.recordDone = v;
            break;
        }
    }
    return p;
}

TEST(CrashSafetyTest, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewWholeFile) {
    test::TempFolder dir;
    std::mt19937 random(20260101u);
    // Kill delays are drawn up to this bound, which grows while the child finishes no save
    // within it (a slow disk), so the kills land in every phase of a save.
    double boundMs = 15.0;
    Progress last;
    int killsDuringAStoreSave = 0, killsDuringARecordSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveForever(dir.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        const double delayMs = std::uniform_real_distribution<double>(0.0, boundMs)(random);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        const Progress before = last;
        last = readProgress(pipeFds[0], last);
        ::close(pipeFds[0]);
        killsDuringAStoreSave += last.storeBegun != last.storeDone ? 1 : 0;
        killsDuringARecordSave += last.recordBegun != last.recordDone ? 1 : 0;
        if (last.storeDone == before.storeDone) {
            boundMs = std::min(boundMs * 1.5, 300.0);
        }

        PreferenceStore store(dir / "prefs.txt");
        ASSERT_TRUE(store.load());
        const std::int32_t sv = storeVersion(store);
        EXPECT_TRUE(sv == last.storeDone || sv == last.storeBegun)
            << "prefs.txt holds version " << sv << "; saved " << last.storeDone << ", saving "
            << last.storeBegun;
        if (last.recordBegun > 0) {
            auto record = readRecordFile(dir / "probe.dat", kRecordType);
            ASSERT_TRUE(record || record.code() == StorageError::NotFound) << record.error();
            const std::int32_t rv = record ? recordVersion(*record) : 0;
            EXPECT_TRUE(rv == last.recordDone || rv == last.recordBegun)
                << "probe.dat holds version " << rv << "; saved " << last.recordDone << ", saving "
                << last.recordBegun;
            last.recordDone = last.recordBegun = rv; // what is on disk now is the old version
        }
        for (const std::string& name : dir.names()) {
            ASSERT_EQ(name.find(".damaged"), std::string::npos) << "a kill left a damaged store";
        }
        // The next child starts from what the file holds, as a relaunched game would.
        last.storeDone = last.storeBegun = sv;
    }
    EXPECT_GE(last.storeDone, 5) << "the saves made progress between the kills";
    std::printf(
        "versions saved: %d (store), %d (record); kills during a store save: %d, during a record save: %d\n",
        last.storeDone, last.recordDone, killsDuringAStoreSave, killsDuringARecordSave);

    // Whatever the kills left half-written is cleared the way the game's start clears it.
    AtomicFile::removeStaleTemporaries(dir.path());
    EXPECT_EQ(dir.names(), (std::set<std::string>{"prefs.txt", "probe.dat"}));
}

} // namespace
} // namespace engine
