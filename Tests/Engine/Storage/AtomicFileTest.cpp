/*
 * Checks on real temporary folders that a file is replaced as a whole or not at all, and that
 * reading a whole file obeys a size cap. Writes go through a temporary file, so besides the
 * content the tests compare the folder's names to see that none is left over. Failures come back
 * as a status with a code and a message.
 */
#include "Engine/Storage/AtomicFile.h"

#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::TempFolder;

TEST(AtomicFileTest, WritesAndReplacesWholeContentWithoutLeftovers) {
    TempFolder dir;
    const auto target = dir / "data.bin";
    // The length is given because the text contains a zero byte, where a plain C string would end:
    // 5 + 1 + 7 + 1 = 14 bytes.
    const std::string first("first\0version\n", 14);
    ASSERT_TRUE(AtomicFile::write(target, first)) << "first write";
    EXPECT_EQ(test::readFile(target), first);

    const std::string second = "2";
    ASSERT_TRUE(AtomicFile::write(target, second));
    EXPECT_EQ(test::readFile(target), second);
    EXPECT_EQ(dir.names(), std::set<std::string>{"data.bin"});

    // Empty content is a valid write and leaves a file of zero bytes.
    ASSERT_TRUE(AtomicFile::write(target, std::string()));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST(AtomicFileTest, FailedWriteKeepsPreviousFileAndRemovesTemporary) {
    TempFolder dir;
    const auto target = dir / "prefs.txt";
    test::writeFile(target, "previous");
    StorageStatus status = StorageStatus::success();
    {
        // The inner scope confines the limit to this write; the status is declared outside so that
        // it can be checked afterwards.
        test::FileSizeLimit limit(16); // the temporary file cannot grow past 16 bytes
        status = AtomicFile::write(target, std::string(4096, 'x'));
    }
    ASSERT_FALSE(status);
    EXPECT_EQ(status.code(), StorageError::Io);
    EXPECT_NE(status.error().find(target.string()), std::string::npos) << status.error();
    EXPECT_EQ(test::readFile(target), "previous");
    EXPECT_EQ(dir.names(), std::set<std::string>{"prefs.txt"});
}

TEST(AtomicFileTest, FailsCleanlyWhenTheTargetCannotBeReplaced) {
    TempFolder dir;
    test::writeFile(dir / "plain", "a regular file");
    std::filesystem::create_directories(dir / "folder" / "inside");
    struct Case {
        const char* name;
        std::filesystem::path target;
        StorageError code;
    };
    // An empty path is refused as a bad name, while the other targets fail in the file system and
    // report Io.
    const Case cases[] = {
        {"parent is a regular file", dir / "plain" / "x.dat", StorageError::Io},
        {"parent does not exist", dir / "missing" / "x.dat", StorageError::Io},
        {"a folder stands where the file goes", dir / "folder", StorageError::Io},
        {"no file name", std::filesystem::path(), StorageError::BadName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorageStatus status = AtomicFile::write(c.target, "new content");
        ASSERT_FALSE(status);
        EXPECT_EQ(status.code(), c.code);
        EXPECT_FALSE(status.error().empty());
    }
    // The failed writes must leave the obstacles themselves as they were, including what is inside
    // the folder.
    EXPECT_EQ(test::readFile(dir / "plain"), "a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder" / "inside"));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"folder", "plain"}));
}

TEST(AtomicFileTest, ReadWholeFileHonoursCapAndReportsWhy) {
    TempFolder dir;
    test::writeFile(dir / "ten", "0123456789");
    std::filesystem::create_directory(dir / "folder");

    // The cap is inclusive: ten bytes pass with a cap of 10, and a cap of 9 gives TooLarge instead
    // of a shortened text.
    auto exact = AtomicFile::readWholeFile(dir / "ten", 10);
    ASSERT_TRUE(exact) << exact.error();
    EXPECT_EQ(exact.value(), "0123456789");

    struct Case {
        const char* name;
        std::filesystem::path path;
        std::size_t cap;
        StorageError code;
    };
    const Case cases[] = {
        {"over the cap", dir / "ten", 9, StorageError::TooLarge},
        {"missing", dir / "nothing", 100, StorageError::NotFound},
        {"a folder", dir / "folder", 100, StorageError::Io},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = AtomicFile::readWholeFile(c.path, c.cap);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.code(), c.code);
        EXPECT_NE(result.error().find(c.path.string()), std::string::npos) << result.error();
    }
}

} // namespace
} // namespace engine
