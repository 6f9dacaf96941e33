// The data folder as players meet it: one game at a time, a store that can't be read, a folder
// that can't be written in.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"
#include "Tests/Support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;

// A missing file reads as empty, which lets RunningGame poll for the lock file before it exists.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of stderr that report a failure ("velkora: ..."), beside the log's own lines.
long failureLines(const std::string& text) {
    // The first line has no newline before it, so it is counted here and the loop counts the later
    // ones. "velkora: a\n[info] b\nvelkora: c\n" gives 1 + 1 = 2; the words in the middle of a
    // line don't count.
    long n = text.rfind("velkora: ", 0) == 0 ? 1 : 0;
    for (std::size_t at = text.find("\nvelkora: "); at != std::string::npos;
         at = text.find("\nvelkora: ", at + 1)) {
        ++n;
    }
    return n;
}

// A game left running on the folder until it is killed.
class RunningGame {
public:
    // Returns once the child holds the folder, or after 20 seconds at the latest.
    explicit RunningGame(const std::filesystem::path& folder) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // The child's standard streams go to /dev/null to keep the game's output out of the
            // test's. execl keeps the process id, so pid_ names the game itself. It returns only
            // on failure, and _exit then ends the forked copy without running the test program's
            // exit handlers.
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl(VELKORA_BINARY, VELKORA_BINARY, "--headless", "--data-dir", folder.c_str(),
                    "--quit-after", "100000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Running once its id is in the lock file.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The whole text is compared, newline included, so a half-written id or one left by an
        // earlier run doesn't end the wait.
        while (readText(folder / "velkora.lock") != std::to_string(pid_) + "\n" &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // SIGKILL gives the game no chance to tidy up. waitpid returns only when the process is gone,
    // so its lock is free by the time the destructor ends.
    ~RunningGame() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(DataFolderEndToEndTest, ASecondCopyIsTurnedAwayNamingTheHolderWhilePrefsStillReads) {
    TempDir dir;
    const std::string d = dir.str();
    // This run fills the store, so that there is something to list while the next game holds the
    // folder.
    ASSERT_EQ(runVelkora({"--headless", "--data-dir", d, "--quit-after", "0.5"}).exitCode, 0);
    std::filesystem::remove(dir.path() / "velkora.log"); // so that only a new start makes a velkora.log.1
    {
        RunningGame game(dir.path());
        const std::string holder =
            "in use by another copy of the game (process " + std::to_string(game.pid()) + ")";

        auto second = runVelkora({"--headless", "--data-dir", d, "--quit-after", "1"});
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(failureLines(second.err), 1) << second.err;
        EXPECT_NE(second.err.find(holder), std::string::npos) << second.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "velkora.log.1"))
            << "the copy turned away left the running game's log alone";

        auto list = runVelkora({"prefs", "list", "--data-dir", d});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        // No prefs command here sets run0, so the entry comes from a game run and shows that the
        // real store was read.
        EXPECT_NE(list.out.find("run0 string check"), std::string::npos) << list.out;

        // Reading is allowed beside a running game, but writing needs the folder to itself.
        auto set = runVelkora({"prefs", "set", "usercash", "int", "5", "--data-dir", d});
        EXPECT_EQ(set.exitCode, 1);
        EXPECT_NE(set.err.find(holder), std::string::npos) << set.err;
    }
    // Killed: the system dropped its lock with it.
    EXPECT_EQ(runVelkora({"prefs", "set", "usercash", "int", "5", "--data-dir", d}).exitCode, 0);
    EXPECT_EQ(runVelkora({"--headless", "--data-dir", d, "--quit-after", "0.5"}).exitCode, 0);
}

TEST(DataFolderEndToEndTest, AStoreThatCannotBeReadStopsTheGameInOneLine) {
    TempDir dir;
    // A directory in the file's place can't be read as a file even by root, whom permission bits
    // would not stop. Unlike a damaged file, which is set aside, this must end the run.
    std::filesystem::create_directory(dir.path() / "prefs.txt");
    auto r = runVelkora({"--headless", "--data-dir", dir.str(), "--quit-after", "0.5"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(failureLines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("the preferences can't be read, and are left as they are"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "CarsData.dat")) << "the game did not start";
    // The command fails too, rather than showing an empty list as if nothing were stored.
    EXPECT_EQ(runVelkora({"prefs", "list", "--data-dir", dir.str()}).exitCode, 1);
}

TEST(DataFolderEndToEndTest, AnUnwritableFolderIsToldInOneLineAndTheGamePlays) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "data";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0555);
    // Root may write in spite of mode 0555, so the game has to run without root's rights for the
    // folder to be unwritable.
    auto r = runVelkora({"--headless", "--data-dir", folder.string(), "--quit-after", "1"}, {}, [] {
        if (!test::dropRootPrivileges()) {
            ::_exit(127);
        }
    });
    ::chmod(folder.c_str(), 0755);
    // 127 is what the hook above exits with when the rights can't be dropped; that says nothing
    // about the game, so the test is skipped.
    if (r.exitCode == 127) {
        GTEST_SKIP() << "the binary can't be started as user nobody from here";
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string told = "Progress will not be saved this run: the data folder '" + folder.string() +
                             "' is not writable (Permission denied)";
    EXPECT_NE(r.err.find(told), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("couldn't be saved"), std::string::npos) << "said once, not at every save:\n"
                                                                  << r.err;
    EXPECT_EQ(r.err.find("not saved"), std::string::npos) << r.err;
    // Neither a log, a lock file nor a store was created.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace
} // namespace velkora
