/*
 * Checks that a file is replaced as a whole or not at all, and that the temporary files used for
 * this can be recognised and cleared. AtomicFile::write puts the new content in a temporary beside
 * the target and renames it into place, so after each outcome the tests look at the content and at
 * the folder's names. Failures come back as a status with a code and a text. Reading takes a size
 * cap, and cleaning goes through a folder tree without following links.
 */
#include "Engine/Storage/AtomicFile.h"

#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace engine {
namespace {

using test::TempFolder;

TEST(AtomicFileTest, WritesAndReplacesWholeContentWithoutLeftovers) {
    TempFolder dir;
    const auto target = dir / "data.bin";
    // The length is given because the text holds a zero byte: 5 + 1 + 7 + 1 = 14. Without it the
    // string would end after `first`.
    const std::string first("first\0version\n", 14);
    ASSERT_TRUE(AtomicFile::write(target, first)) << "first write";
    EXPECT_EQ(test::readFile(target), first);

    const std::string second = "2";
    ASSERT_TRUE(AtomicFile::write(target, second));
    EXPECT_EQ(test::readFile(target), second);
    // The folder holds the target alone, so neither write left its temporary behind.
    EXPECT_EQ(dir.names(), std::set<std::string>{"data.bin"});

    // Empty content is a valid write and gives a file of zero bytes.
    ASSERT_TRUE(AtomicFile::write(target, std::string()));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
}

TEST(AtomicFileTest, FailedWriteKeepsPreviousFileAndRemovesTemporary) {
    TempFolder dir;
    const auto target = dir / "prefs.txt";
    test::writeFile(target, "previous");
    // Declared outside the block because the size limit must be lifted before the result is
    // checked and files are read.
    StorageStatus status = StorageStatus::success();
    {
        test::FileSizeLimit limit(16); // the temporary file cannot grow past 16 bytes
        status = AtomicFile::write(target, std::string(4096, 'x'));
    }
    ASSERT_FALSE(status);
    EXPECT_EQ(status.code(), StorageError::Io);
    // The error names the file the caller asked for, which the caller knows, and not just the
    // temporary.
    EXPECT_NE(status.error().find(target.string()), std::string::npos) << status.error();
    EXPECT_EQ(test::readFile(target), "previous");
    EXPECT_EQ(dir.names(), std::set<std::string>{"prefs.txt"});
}

TEST(AtomicFileTest, FailsCleanlyWhenTheTargetCannotBeReplaced) {
    TempFolder dir;
    test::writeFile(dir / "plain", "a regular file");
    // The folder has something in it, so a rename over it or a removal would show as lost content.
    std::filesystem::create_directories(dir / "folder" / "inside");
    struct Case {
        const char* name;
        std::filesystem::path target;
        StorageError code;
    };
    // The first three fail in the file system and give Io; an empty path has no file name and is
    // refused as BadName.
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
    EXPECT_EQ(test::readFile(dir / "plain"), "a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder" / "inside"));
    // The failed writes left no temporary, and the absent parent `missing` was not created for
    // them.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"folder", "plain"}));
}

// write() renames a new file over the target, so a target left as it was keeps its inode.
ino_t inodeOf(const std::filesystem::path& path) {
    // lstat looks at a link itself and not at what it points to, so replacing a link counts as a
    // change. A path with nothing there gives 0.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(AtomicFileTest, WriteIfChangedLeavesOnlyAFileWithTheSameBytesAsItWas) {
    TempFolder dir;
    // Ten bytes with a zero in the middle: a comparison that stopped at the zero would take
    // `same\0bytez` for equal.
    const std::string bytes("same\0bytes", 10);
    struct Case {
        const char* name;
        std::string before; // what the target holds ("" with noFile: nothing there)
        bool noFile;
        bool link; // the target is a link to a file holding `before`
        // True for just one case: a regular file with equal bytes. A link is replaced by a real
        // file even when the bytes behind it match.
        bool keptAsItWas;
    };
    const Case cases[] = {
        {"the same bytes", bytes, false, false, true},
        {"one byte differs", std::string("same\0bytez", 10), false, false, false},
        {"a prefix of them", bytes.substr(0, 9), false, false, false},
        {"them and one more", bytes + "!", false, false, false},
        {"an empty file", "", false, false, false},
        {"no file yet", "", true, false, false},
        {"a link to the same bytes", bytes, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = dir / "data.bin";
        // Each case starts without a target. Removing a link takes away only the link, and
        // removing nothing is no error.
        std::filesystem::remove(target);
        if (c.link) {
            test::writeFile(dir / "elsewhere", c.before);
            std::filesystem::create_symlink(dir / "elsewhere", target);
        } else if (!c.noFile) {
            test::writeFile(target, c.before);
        }
        // The replacement is created while the old file still exists, so it can't be given the old
        // inode number. With no file before, this is 0 and can't match either.
        const ino_t inodeBefore = inodeOf(target);
        ASSERT_TRUE(AtomicFile::writeIfChanged(target, bytes));
        EXPECT_EQ(test::readFile(target), bytes);
        EXPECT_FALSE(std::filesystem::is_symlink(target));
        EXPECT_EQ(inodeOf(target) == inodeBefore, c.keptAsItWas);
    }
    // The path names an existing folder, so the call has to report failure.
    EXPECT_FALSE(AtomicFile::writeIfChanged(dir.path(), bytes)) << "a folder is not replaced";
}

TEST(AtomicFileTest, ReadWholeFileHonoursCapAndReportsWhy) {
    TempFolder dir;
    test::writeFile(dir / "ten", "0123456789");
    std::filesystem::create_directory(dir / "folder");

    // The cap is inclusive: ten bytes pass a cap of 10, and the case below with 9 is refused as a
    // whole instead of being cut.
    auto exact = AtomicFile::readWholeFile(dir / "ten", 10);
    ASSERT_TRUE(exact) << exact.error();
    EXPECT_EQ(exact.value(), "0123456789");

    struct Case {
        const char* name;
        std::filesystem::path path;
        std::size_t cap;
        StorageError code;
    };
    // Each cause has a code of its own, so a caller can tell a file that isn't there yet from one
    // it can't read.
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

TEST(AtomicFileTest, OnlyItsOwnTemporaryNamesCountAsTemporary) {
    // The pattern is a name, `.tmp.`, digits, a dot and digits up to the end.
    for (const char* name : {"prefs.txt.tmp.123.0", "CarsData.dat.tmp.9.63", "a.tmp.1.2"}) {
        EXPECT_TRUE(AtomicFile::isTemporaryName(name)) << name;
    }
    // Near misses, each breaking one part of the pattern: nothing in front, a number absent or
    // empty, letters for digits, another word, or something after the last number.
    for (const char* name : {"prefs.txt", ".tmp.1.2", "prefs.txt.tmp.123", "prefs.txt.tmp..0",
                             "prefs.txt.tmp.1.", "prefs.txt.tmp.x.0", "prefs.txt.temp.1.0",
                             "prefs.txt.damaged-20260101-120000", "notes.tmp", "prefs.txt.tmp.1.0.bak"}) {
        EXPECT_FALSE(AtomicFile::isTemporaryName(name)) << name;
    }
}

TEST(AtomicFileTest, StaleTemporariesAreRemovedAndNothingElse) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "cache/images");
    // Three leftovers, one of them two folders down, so the cleaning has to go into subfolders.
    for (const char* name : {"prefs.txt.tmp.41.0", "CarsData.dat.tmp.41.1", "cache/images/a.png.tmp.7.0"}) {
        test::writeFile(dir / name, "half");
    }
    for (const char* name : {"prefs.txt", "prefs.txt.damaged-20260101-120000", "notes.tmp"}) {
        test::writeFile(dir / name, "keep");
    }
    // A link named like a temporary file, to a file elsewhere: neither it nor its target is touched.
    TempFolder elsewhere;
    test::writeFile(elsewhere / "precious", "keep");
    std::filesystem::create_symlink(elsewhere / "precious", dir / "link.tmp.1.0");
    // A link to a folder must not be entered: behind it lies x.tmp.1.0, whose name alone would
    // have it removed.
    std::filesystem::create_directory_symlink(elsewhere.path(), dir / "linked-folder");
    test::writeFile(elsewhere / "x.tmp.1.0", "not ours");

    // The count is of files removed: two at the top and one under cache/images. Either link, if
    // followed or removed, would show in the two listings below.
    EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir.path()), 3);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"cache", "link.tmp.1.0", "linked-folder", "notes.tmp",
                                                  "prefs.txt", "prefs.txt.damaged-20260101-120000"}));
    // The subfolder loses its leftover but stays, even though it is now empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cache/images"));
    EXPECT_EQ(elsewhere.names(), (std::set<std::string>{"precious", "x.tmp.1.0"}));
}

} // namespace
} // namespace engine
