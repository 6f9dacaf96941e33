/*
 * Checks what opening the services on a data folder does to that folder, and who may do it at the
 * same time. Services::open returns an empty string on success and the reason otherwise, and it
 * behaves differently for Play, Change and Read access. The open store, the folder's claim and the
 * remembered save problem are shared by the whole process, so tests close the services when they
 * end. Files are planted before opening and read back from disk afterwards, past the Preferences
 * interface.
 */
#include "Engine/Services/Services.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/DataFolderLock.h"
#include "Tests/Support/TempDir.h"
#include "Tests/Support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using velkora::test::TempDir;

// Reads the bytes as they stand. A file that can't be opened gives an empty string, not an error.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed ASSERT returns from the test at once; closing in a destructor covers that way out too.
struct CloseServices {
    ~CloseServices() { Services::close(); }
};

constexpr DataAccess kAllAccess[] = {DataAccess::Play, DataAccess::Change, DataAccess::Read};

TEST(ServicesTest, AStoreThatCannotBeReadIsNeverReplaced) {
    CloseServices closing;
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "prefs.txt"); // unreadable as a file, even for root
    for (DataAccess access : kAllAccess) {
        const std::string error = Services::open(dir.path(), access);
        // The message has to carry both the reason and the full path, so that a player can find
        // the file.
        EXPECT_NE(error.find("the preferences can't be read, and are left as they are"), std::string::npos)
            << error;
        EXPECT_NE(error.find((dir.path() / "prefs.txt").string()), std::string::npos) << error;
        EXPECT_FALSE(Services::isOpen());
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "prefs.txt"));

    if (::geteuid() != 0) { // permissions stop everybody but root
        std::filesystem::remove(dir.path() / "prefs.txt");
        // The unnamed stream is destroyed at the end of the statement, so the content is on file
        // before the mode is taken away.
        std::ofstream(dir.path() / "prefs.txt") << "velkora-prefs 1\nint usercash 9000\nend 1\n";
        ::chmod((dir.path() / "prefs.txt").c_str(), 0);
        EXPECT_NE(Services::open(dir.path()), "");
        ::chmod((dir.path() / "prefs.txt").c_str(), 0600);
        EXPECT_EQ(readText(dir.path() / "prefs.txt"), "velkora-prefs 1\nint usercash 9000\nend 1\n");
    }
}

TEST(ServicesTest, OneWriterPerFolderWhileReadersComeAndGo) {
    CloseServices closing;
    TempDir dir;
    std::ofstream(dir.path() / "prefs.txt") << "velkora-prefs 1\nint usercash 9000\nend 1\n";
    // The lock is held by this same process, so it must refuse a second claim even from its own
    // holder. That is why the expected message names our own process id.
    auto other = DataFolderLock::acquire(dir.path()); // another copy of the game
    ASSERT_TRUE(other) << other.error();
    const std::string holder = "(process " + std::to_string(::getpid()) + ")";
    for (DataAccess access : {DataAccess::Play, DataAccess::Change}) {
        const std::string error = Services::open(dir.path(), access);
        EXPECT_NE(error.find("is in use by another copy of the game " + holder), std::string::npos) << error;
    }

    ASSERT_EQ(Services::open(dir.path(), DataAccess::Read), "");
    EXPECT_EQ(Preferences::getInt("usercash"), 9000);
    // The reader may call the setters and save, but neither these calls nor the close may reach
    // the file.
    Preferences::setInt("usercash", 1);
    Preferences::save();
    Services::close();
    EXPECT_EQ(readText(dir.path() / "prefs.txt"), "velkora-prefs 1\nint usercash 9000\nend 1\n")
        << "a reader never writes";

    { DataFolderLock quits = std::move(other.value()); }
    // The lock was moved into a local whose scope has ended, which releases the folder for the
    // next claim.
    EXPECT_EQ(Services::open(dir.path(), DataAccess::Play), "");
    // Without letting go of its own lock first, this second open would be refused just like the
    // other copy was.
    EXPECT_EQ(Services::open(dir.path(), DataAccess::Play), "") << "reopening drops the old claim first";
    EXPECT_FALSE(DataFolderLock::acquire(dir.path())) << "and claims the folder again";
}

TEST(ServicesTest, ThePlayingCopyClearsWhatInterruptedSavesLeft) {
    CloseServices closing;
    TempDir dir;
    for (const char* name : {"prefs.txt.tmp.4242.0", "CarsData.dat.tmp.4242.1"}) {
        std::ofstream(dir.path() / name) << "half a save";
    }
    // The reader goes first: had Play opened before it, there would be nothing left to show that a
    // reader leaves the files alone.
    ASSERT_EQ(Services::open(dir.path(), DataAccess::Read), "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.txt.tmp.4242.0")) << "a reader changes nothing";
    LogCapture log;
    ASSERT_EQ(Services::open(dir.path(), DataAccess::Play), "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.txt.tmp.4242.0"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "CarsData.dat.tmp.4242.1"));
    EXPECT_TRUE(log.contains("Removed 2 temporary files left by interrupted saves"));
}

TEST(ServicesTest, AnUnwritableFolderIsToldOnceAndOnlyTheGameGoesOn) {
    TempDir dir;
    // A folder inside the temporary one, so that only it loses its write permission.
    const std::filesystem::path folder = dir.path() / "data";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0555);
    // Root ignores the 0555 mode, so the check runs without privileges. It reports by text: empty
    // for success, `skip:` in front when it can't be run, anything else a failure.
    const std::string report = velkora::test::runUnprivileged([&]() -> std::string {
        const std::string expected =
            "the data folder '" + folder.string() + "' is not writable (Permission denied)";
        if (std::string error = Services::open(folder, DataAccess::Change); error != expected) {
            return "change: " + error;
        }
        // The same folder that refuses Change opens for Play; the reason is kept as the save
        // problem instead of being returned.
        if (std::string error = Services::open(folder, DataAccess::Play); !error.empty()) {
            return "play: " + error;
        }
        if (Services::saveProblem() != expected) {
            return "problem: " + Services::saveProblem();
        }
        // Capturing begins after the open, so what open itself logs doesn't count. The save and
        // the close meet the same obstacle and must add no line.
        LogCapture log;
        Preferences::setInt("usercash", 5);
        Preferences::save();
        Services::close();
        if (!log.lines().empty()) {
            return "the failed saves were logged again: " + log.lines()[0].text;
        }
        return {};
    });
    ::chmod(folder.c_str(), 0755);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    if (report.rfind("skip:", 0) == 0) {
        GTEST_SKIP() << report;
    }
    EXPECT_EQ(report, "");
}

TEST(ServicesTest, TheFirstFailedSaveIsTheProblemAndEachReasonIsLoggedOnce) {
    CloseServices closing;
    TempDir dir;
    ASSERT_EQ(Services::open(dir.path()), "");
    EXPECT_EQ(Services::saveProblem(), "");
    // The result says whether the reason is new. A second reason counts as new but doesn't
    // displace the first, which stays the answer of saveProblem.
    EXPECT_TRUE(Services::reportSaveProblem("disk full"));
    EXPECT_FALSE(Services::reportSaveProblem("disk full"));
    EXPECT_TRUE(Services::reportSaveProblem("quota exceeded"));
    EXPECT_EQ(Services::saveProblem(), "disk full");
    ASSERT_EQ(Services::open(dir.path()), "");
    EXPECT_EQ(Services::saveProblem(), "") << "a new run starts clean";
}

} // namespace
} // namespace engine
