/*
 * Checks how a data folder is picked from three candidate sources, created on disk and used to
 * resolve file names. The choosing tests compare path text, while the opening and naming tests
 * work in a temporary folder. Failures come back as results with a StorageError code and a
 * message, so the tests assert the result before they read its value.
 */
#include "Engine/Storage/DataFolder.h"

#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::TempFolder;

TEST(DataFolderTest, ChoosesExplicitThenXdgThenHome) {
    struct Case {
        const char* name;
        DataFolder::Sources sources;
        std::string expected; // empty: no folder can be chosen
    };
    // An explicit folder is used without a suffix, while the other two sources get theirs
    // appended: "/xdg" becomes "/xdg/velkora". Folding "/tmp/a/../b/" keeps the trailing slash,
    // and path comparison tells "/tmp/b/" from "/tmp/b".
    const Case cases[] = {
        {"explicit wins", {"/tmp/given", "/xdg", "/home/p"}, "/tmp/given"},
        {"xdg data home", {"", "/xdg", "/home/p"}, "/xdg/velkora"},
        {"relative xdg is ignored", {"", "relative/xdg", "/home/p"}, "/home/p/.local/share/velkora"},
        {"home", {"", "", "/home/p"}, "/home/p/.local/share/velkora"},
        {"dots are folded", {"/tmp/a/../b/", "", ""}, "/tmp/b/"},
        {"nothing set", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chosen = DataFolder::choose(c.sources);
        if (c.expected.empty()) {
            ASSERT_FALSE(chosen);
            EXPECT_EQ(chosen.code(), StorageError::BadName);
            EXPECT_NE(chosen.error().find("--data-dir"), std::string::npos) << chosen.error();
        } else {
            ASSERT_TRUE(chosen) << chosen.error();
            EXPECT_EQ(chosen.value(), std::filesystem::path(c.expected));
        }
    }
}

TEST(DataFolderTest, RelativeExplicitFolderBecomesAbsolute) {
    auto chosen = DataFolder::choose({"rel/data", "", ""});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen.value(), (std::filesystem::current_path() / "rel/data").lexically_normal());
}

TEST(DataFolderTest, OpenCreatesMissingFoldersAndFailsWhereAFileIsInTheWay) {
    TempFolder dir;
    auto opened = DataFolder::open(DataFolder::Sources{"", (dir / "xdg").string(), ""});
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->path(), dir / "xdg" / "velkora");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg" / "velkora"));

    test::writeFile(dir / "file", "x");
    // The first path is itself a regular file; the second would need that file as a parent folder.
    for (const auto& blocked : {dir / "file", dir / "file" / "below"}) {
        SCOPED_TRACE(blocked.string());
        auto failed = DataFolder::open(blocked);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.code(), StorageError::Io);
        EXPECT_NE(failed.error().find(blocked.string()), std::string::npos) << failed.error();
    }
    EXPECT_EQ(test::readFile(dir / "file"), "x");
}

TEST(DataFolderTest, FileNamesMustStayInsideTheFolder) {
    TempFolder dir;
    auto folder = DataFolder::open(dir.path());
    ASSERT_TRUE(folder);
    struct Case {
        std::string name;
        bool accepted;
    };
    // Dots are refused only as a whole path component, so "..hidden..name" passes. "a/./b" and
    // "a//b" would stay inside the folder but are refused as well. The NUL case needs the explicit
    // length 8, because a plain literal would end at the NUL and test the acceptable name "nul".
    const Case cases[] = {
        {"CarsData.dat", true},
        {"cache/zpad.png", true},
        {"..hidden..name", true},
        {"", false},
        {"/zpad.png", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../outside", false},
        {"a/../../outside", false},
        {"a/./b", false},
        {"a//b", false},
        {"dir/", false},
        {std::string("nul\0byte", 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "'");
        auto path = folder->file(c.name);
        ASSERT_EQ(path.ok(), c.accepted) << path.error();
        if (c.accepted) {
            EXPECT_EQ(path.value(), dir.path() / c.name);
        } else {
            EXPECT_EQ(path.code(), StorageError::BadName);
        }
    }
}

} // namespace
} // namespace engine
