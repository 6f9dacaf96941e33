/*
 * Takes, moves and drops locks on a fresh temporary folder to check that one holder at a time can
 * claim it, and reads the lock file they leave. A lock lives as long as the object that holds it,
 * so scopes and moves decide when the folder is free. The claims all come from this process, so
 * the expected id is its own getpid().
 */
#include "Engine/Storage/DataFolderLock.h"
#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace engine {
namespace {

using test::TempFolder;

TEST(DataFolderLockTest, OneHolderAtATimeAndTheOneTurnedAwayLearnsWho) {
    TempFolder dir;
    auto first = DataFolderLock::acquire(dir.path());
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(test::readFile(dir / "velkora.lock"), std::to_string(::getpid()) + "\n");

    // flock is held per open file, so a second claim from this very process is turned away too.
    auto second = DataFolderLock::acquire(dir.path());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.code(), StorageError::Busy);
    EXPECT_EQ(second.error(), "the data folder '" + dir.path().string() +
                                  "' is in use by another copy of the game (process " +
                                  std::to_string(::getpid()) + ")");

    DataFolderLock moved = std::move(first.value());
    EXPECT_FALSE(DataFolderLock::acquire(dir.path())) << "a moved lock still holds";
    { DataFolderLock released = std::move(moved); }
    // The inner scope ended the life of released, which had taken the lock over from moved, so the
    // folder is free although first and moved still exist.
    EXPECT_TRUE(DataFolderLock::acquire(dir.path())) << "free again once the holder is gone";
}

TEST(DataFolderLockTest, TheHolderReplacesWhatTheLastOneWroteWithItsIdAlone) {
    TempFolder dir;
    const std::string id = std::to_string(::getpid()) + "\n";
    // Empty, a short id, text as long as the new line, and longer text: a write that left the tail
    // of the old contents behind would fail the comparison.
    for (const std::string& before : {std::string(), std::string("7\n"), std::string(id.size(), '9'),
                                      std::string("123456789012345678901234567890\n")}) {
        SCOPED_TRACE(before);
        test::writeFile(dir / "velkora.lock", before);
        auto lock = DataFolderLock::acquire(dir.path());
        ASSERT_TRUE(lock) << lock.error();
        EXPECT_EQ(test::readFile(dir / "velkora.lock"), id);
    }
}

TEST(DataFolderLockTest, AFolderWithoutRoomForTheLockFileIsAnIoFailure) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "velkora.lock"); // a folder where the file belongs
    auto lock = DataFolderLock::acquire(dir.path());
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.code(), StorageError::Io);
    EXPECT_NE(lock.error().find("velkora.lock"), std::string::npos) << lock.error();
}

} // namespace
} // namespace engine
