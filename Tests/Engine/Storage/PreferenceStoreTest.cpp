/*
 * Checks a typed key-value store that lives in memory and is loaded from and saved to a small text
 * file. Values are set and read in memory, save() writes them, and the destructor saves whatever
 * is still unsaved, so many tests use an inner block to end one store before a second one reads
 * the file. A damaged file is moved aside and the store starts empty, while a file that cannot be
 * read makes load() fail. Captured log lines show which of these cases produce a warning.
 */
#include "Engine/Storage/PreferenceStore.h"

#include "Engine/Core/Log.h"
#include "Tests/Engine/Storage/StorageTestSupport.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace engine {
namespace {

using test::TempFolder;

// googletest builds a new fixture object for each test, so dir is constructed anew and no test
// sees another's store file.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The echo setting is not held by the fixture and would outlast it, so TearDown turns it back
    // on.
    void SetUp() override { Log::setEchoToStderr(false); }
    void TearDown() override { Log::setEchoToStderr(true); }

    std::filesystem::path file() const { return dir / std::string(PreferenceStore::kFileName); }

    // Names in the folder other than the store file itself.
    std::set<std::string> asideNames() const {
        // Erasing a name that is not in the set does nothing, so this also works after the store
        // file has been moved aside.
        auto names = dir.names();
        names.erase(std::string(PreferenceStore::kFileName));
        return names;
    }

    TempFolder dir;
};

TEST_F(PreferenceStoreTest, KindsAreKeptApart) {
    PreferenceStore store(file());
    // A key holds one value of one kind. A getter for a different kind does not convert; it
    // returns the caller's fallback, just as it does for an absent key.
    store.setInt("k", 7);
    EXPECT_EQ(store.getInt("k"), 7);
    EXPECT_EQ(store.getFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("k", "fallback"), "fallback");
    EXPECT_EQ(store.kindOf("k"), PreferenceKind::Int);

    store.setString("k", "text"); // another kind replaces the value
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "text");
    EXPECT_EQ(store.kindOf("k"), PreferenceKind::String);

    store.setFloat("k", 0.25f);
    EXPECT_EQ(store.getFloat("k"), 0.25f);
    EXPECT_EQ(store.getString("k", "none"), "none");

    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.getInt("absent", 3), 3);
    EXPECT_EQ(store.kindOf("absent"), std::nullopt);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store(file());
    store.setInt("a", 1);
    store.setString("b", "2");
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_TRUE(store.hasKey("b"));
    // Deleting a key that does not exist is accepted, so callers need not test hasKey() first.
    store.deleteKey("never there");
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(PreferenceStoreTest, EntriesAreSortedWithTextForms) {
    // Keys go in unsorted to show that entries() orders them by name. Floats take a short text
    // form: 0.1f is listed as "0.1", not as the longer decimal expansion of the nearest float.
    PreferenceStore store(file());
    store.setString("run0", "check");
    store.setFloat("bgmvol", 0.1f);
    store.setInt("usercash", -250);
    store.setFloat("tiny", 1e-7f);
    store.setFloat("whole", 250.0f);
    const std::vector<PreferenceEntry> expected = {
        {"bgmvol", PreferenceKind::Float, "0.1"}, {"run0", PreferenceKind::String, "check"},
        {"tiny", PreferenceKind::Float, "1e-07"}, {"usercash", PreferenceKind::Int, "-250"},
        {"whole", PreferenceKind::Float, "250"},
    };
    EXPECT_EQ(store.entries(), expected);
    EXPECT_EQ(store.entry("run0"), expected[1]);
    EXPECT_EQ(store.entry("absent"), std::nullopt);
}

TEST_F(PreferenceStoreTest, RoundTripThroughTheFileKeepsEveryValueExactly) {
    // The literal has 11 characters, and the length 12 also takes in its closing NUL, so the
    // string holds two NUL bytes. It continues with a two-byte UTF-8 letter and 0xFF, which is
    // never valid UTF-8. The store must therefore treat strings as raw bytes, in keys as well as
    // in values.
    const std::string awkward = std::string("a b\\c\nd\te\0f", 12) + "\xc3\xa9\xff";
    {
        PreferenceStore store(file());
        store.setInt("min", std::numeric_limits<std::int32_t>::min());
        store.setInt("max", std::numeric_limits<std::int32_t>::max());
        store.setFloat("denormal", std::numeric_limits<float>::denorm_min());
        store.setFloat("big", FLT_MAX);
        store.setFloat("negzero", -0.0f);
        store.setFloat("inf", -INFINITY);
        store.setFloat("nan", NAN);
        store.setFloat("third", 1.0f / 3.0f);
        store.setString("empty", "");
        store.setString(awkward, awkward);
        store.setString("", "empty key");
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.isDirty());
    }
    // Kept so that the file can be compared byte for byte once it has been loaded and saved again.
    const std::string written = test::readFile(file());

    PreferenceStore loaded(file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(loaded.getInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(loaded.getFloat("denormal"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(loaded.getFloat("big"), FLT_MAX);
    // Negative zero compares equal to zero, so only the sign bit shows that it survived. NaN
    // compares unequal even to itself and likewise needs its own test below.
    EXPECT_TRUE(std::signbit(loaded.getFloat("negzero")));
    EXPECT_EQ(loaded.getFloat("inf"), -INFINITY);
    EXPECT_TRUE(std::isnan(loaded.getFloat("nan")));
    EXPECT_EQ(loaded.getFloat("third"), 1.0f / 3.0f);
    EXPECT_TRUE(loaded.hasKey("empty"));
    // The fallback "x" would come back if the empty value had been lost, so this tells a stored
    // empty string from an absent key.
    EXPECT_EQ(loaded.getString("empty", "x"), "");
    EXPECT_EQ(loaded.getString(awkward), awkward);
    EXPECT_EQ(loaded.getString(""), "empty key");
    EXPECT_EQ(loaded.entries().size(), 11u);
    EXPECT_FALSE(loaded.isDirty());

    ASSERT_TRUE(loaded.save());
    EXPECT_EQ(test::readFile(file()), written) << "a load and a save must not change the file";
    EXPECT_EQ(written.find('\r'), std::string::npos);
}

TEST_F(PreferenceStoreTest, FileFormatIsTheDocumentedText) {
    PreferenceStore store(file());
    store.setString("run0", "check");
    store.setInt("usercash", 250);
    store.setFloat("bgmvol", 0.5f);
    store.setString("odd key", "back\\slash");
    ASSERT_TRUE(store.save());
    // Lines are sorted by key, not by the order of the set calls or by kind. A space separates the
    // columns, so one inside a key is written as \x20, and a backslash is doubled. The last line
    // carries the number of entries, here 4, which lets a reader notice lost lines.
    EXPECT_EQ(test::readFile(file()), "velkora-prefs 1\n"
                                      "float bgmvol 0.5\n"
                                      "string odd\\x20key back\\\\slash\n"
                                      "string run0 check\n"
                                      "int usercash 250\n"
                                      "end 4\n");
}

TEST_F(PreferenceStoreTest, SavesOnDestructionOnlyWhenDirty) {
    {
        PreferenceStore untouched(file());
        // A missing file is not a failure: load() succeeds and the store stays clean, so its
        // destructor has nothing to save.
        ASSERT_TRUE(untouched.load());
    }
    EXPECT_FALSE(std::filesystem::exists(file())) << "a clean store must not write";
    {
        PreferenceStore store(file());
        store.setInt("usercash", 99);
        // There is no save() call here; the value reaches the file when the block ends and the
        // store is destroyed.
        EXPECT_TRUE(store.isDirty());
    }
    PreferenceStore reloaded(file());
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.getInt("usercash"), 99);

    reloaded.setInt("usercash", 99); // the same value changes nothing
    EXPECT_FALSE(reloaded.isDirty());
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideWithOneWarningAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Each content breaks one rule of the format. 2147483648 is one above the largest 32-bit int,
    // and "wrong count" lists one entry but ends with 2. The binary case passes the length 16
    // because its bytes include NULs that would otherwise cut the string short.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"another format", "{\"usercash\": 5}\n"},
        {"newer version", "velkora-prefs 2\nend 0\n"},
        {"unknown kind", "velkora-prefs 1\nbool flag 1\nend 1\n"},
        {"float text in an int", "velkora-prefs 1\nint usercash 2.5\nend 1\n"},
        {"int out of range", "velkora-prefs 1\nint usercash 2147483648\nend 1\n"},
        {"float junk", "velkora-prefs 1\nfloat bgmvol loud\nend 1\n"},
        {"bad escape", "velkora-prefs 1\nstring k a\\qb\nend 1\n"},
        {"short hex escape", "velkora-prefs 1\nstring k a\\x4\nend 1\n"},
        {"raw space in a value", "velkora-prefs 1\nstring k a b\nend 1\n"},
        {"missing value", "velkora-prefs 1\nint usercash\nend 1\n"},
        {"windows line ends", "velkora-prefs 1\r\nend 0\r\n"},
        {"duplicate key", "velkora-prefs 1\nint k 1\nint k 2\nend 2\n"},
        {"wrong count", "velkora-prefs 1\nint k 1\nend 2\n"},
        {"no end line", "velkora-prefs 1\nint k 1\n"},
        {"text after the end", "velkora-prefs 1\nend 0\nint k 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "prefs.txt";
        test::writeFile(path, c.content);
        LogCapture log;
        PreferenceStore store(path);
        store.setInt("stale", 1); // load replaces what was in memory
        // Damage still counts as a successful load, since the store is usable, only empty. It is
        // also clean, so destroying it does not write a new file over the old path.
        ASSERT_TRUE(store.load());
        EXPECT_TRUE(store.entries().empty());
        EXPECT_FALSE(store.isDirty());

        ASSERT_EQ(log.lines().size(), 1u);
        const auto& line = log.lines()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        auto names = folder.names();
        // Only one name is left in the folder, which proves that the damaged file was renamed and
        // not copied.
        ASSERT_EQ(names.size(), 1u);
        const std::string aside = *names.begin();
        EXPECT_EQ(aside.rfind("prefs.txt.damaged-", 0), 0u) << aside;
        EXPECT_EQ(test::readFile(folder / aside), c.content) << "the damaged file is kept as it was";
        // The closing quote matters: the aside path begins with the original path, so a search
        // without it would also match when only the aside path is in the message.
        EXPECT_NE(line.text.find(path.string() + "'"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find((folder / aside).string()), std::string::npos) << line.text;
    }
}

TEST_F(PreferenceStoreTest, EveryTruncationOfAValidFileIsDamaged) {
    {
        PreferenceStore store(file());
        store.setInt("usercash", 250);
        store.setString("run0", "check");
        store.setFloat("sfxvol", 0.5f);
        ASSERT_TRUE(store.save());
    }
    const std::string valid = test::readFile(file());
    // The longest prefix lacks just the final newline, so even a complete end line is damaged
    // without its line break. An empty file, length 0, counts as damaged too, unlike a missing
    // one.
    for (std::size_t length = 0; length < valid.size(); ++length) {
        SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
        test::writeFile(file(), valid.substr(0, length));
        LogCapture log;
        PreferenceStore store(file());
        ASSERT_TRUE(store.load());
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(log.lines().size(), 1u);
        // The same folder serves every prefix, so the aside files are removed here to keep them
        // from piling up.
        for (const auto& name : asideNames()) {
            std::filesystem::remove(dir / name);
        }
    }
}

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
    // The three rounds run in quick succession, so the aside name must stay unique even when files
    // are damaged at nearly the same moment.
    for (int i = 0; i < 3; ++i) {
        test::writeFile(file(), "junk " + std::to_string(i));
        LogCapture log;
        PreferenceStore store(file());
        ASSERT_TRUE(store.load());
    }
    // Aside names are not predictable here, so the contents are compared. An overwritten file
    // would leave fewer than three strings in the set.
    std::set<std::string> contents;
    for (const auto& name : asideNames()) {
        contents.insert(test::readFile(dir / name));
    }
    EXPECT_EQ(contents, (std::set<std::string>{"junk 0", "junk 1", "junk 2"}));
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsThePreviousFileAndStaysDirty) {
    {
        PreferenceStore store(file());
        store.setInt("usercash", 250);
        ASSERT_TRUE(store.save());
    }
    const std::string before = test::readFile(file());
    PreferenceStore store(file());
    ASSERT_TRUE(store.load());
    // This value alone is far larger than the 64-byte limit set below, so the save has to fail
    // part way.
    store.setString("long", std::string(4096, 'x'));
    StorageStatus status = StorageStatus::success();
    {
        // The limit applies only inside this block. The status is declared outside it so that it
        // can be checked afterwards, and the retry further down needs the limit gone.
        test::FileSizeLimit limit(64);
        status = store.save();
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find(file().string()), std::string::npos) << status.error();
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(test::readFile(file()), before);
    EXPECT_TRUE(asideNames().empty()) << "no temporary file is left behind";

    ASSERT_TRUE(store.save()) << "a later save can succeed";
    PreferenceStore reloaded(file());
    ASSERT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.getString("long").size(), 4096u);
}

TEST_F(PreferenceStoreTest, StoreWithoutAFileStaysInMemory) {
    LogCapture log;
    {
        // Braces are needed here: with parentheses the line would declare a function instead of a
        // store. An empty path means there is no file, so load() has nothing to read and succeeds.
        PreferenceStore store{std::filesystem::path()};
        ASSERT_TRUE(store.load());
        store.setInt("usercash", 5);
        EXPECT_EQ(store.getInt("usercash"), 5);
        StorageStatus status = store.save();
        ASSERT_FALSE(status);
        // The store still holds an unsaved change when the block ends, so its destructor must cope
        // with the missing file name without logging anything.
        EXPECT_EQ(status.code(), StorageError::BadName);
    }
    EXPECT_TRUE(log.lines().empty()) << "destroying a memory-only store is not an error";
}

TEST_F(PreferenceStoreTest, UnreadableFileFailsToLoadAndIsLeftAlone) {
    // A folder stands where the store file should be, so the path exists but cannot be read as a
    // file. This is an Io failure and not damage: nothing is moved aside and no warning is logged.
    std::filesystem::create_directories(file() / "inside");
    LogCapture log;
    PreferenceStore store(file());
    StorageStatus status = store.load();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.code(), StorageError::Io);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(std::filesystem::is_directory(file() / "inside"));
    EXPECT_TRUE(asideNames().empty());
}

TEST_F(PreferenceStoreTest, SetFromTextParsesTheKindOrChangesNothing) {
    struct Case {
        PreferenceKind kind;
        std::string text;
        bool accepted;
        std::string shown; // the entry's text form after a successful set
    };
    // The whole text must parse, so "12abc" is refused rather than read as 12. 1e99 is refused
    // because a float ends near 3.4e38. Accepted numbers are shown in the store's own form: "1e3"
    // becomes "1000".
    const Case cases[] = {
        {PreferenceKind::Int, "42", true, "42"},
        {PreferenceKind::Int, "-2147483648", true, "-2147483648"},
        {PreferenceKind::Int, "2147483648", false, ""},
        {PreferenceKind::Int, "4.2", false, ""},
        {PreferenceKind::Int, "", false, ""},
        {PreferenceKind::Int, "12abc", false, ""},
        {PreferenceKind::Float, "0.25", true, "0.25"},
        {PreferenceKind::Float, "1e3", true, "1000"},
        {PreferenceKind::Float, "abc", false, ""},
        {PreferenceKind::Float, "1e99", false, ""},
        {PreferenceKind::String, "any text at all", true, "any text at all"},
        {PreferenceKind::String, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(preferenceKindName(c.kind)) + " '" + c.text + "'");
        PreferenceStore store(file());
        // The key starts with a string value, so a refused text can be seen to change neither its
        // value nor its kind.
        store.setString("key", "before");
        StorageStatus status = store.setFromText("key", c.kind, c.text);
        ASSERT_EQ(status.ok(), c.accepted) << status.error();
        auto entry = store.entry("key");
        ASSERT_TRUE(entry);
        if (c.accepted) {
            EXPECT_EQ(entry->kind, c.kind);
            EXPECT_EQ(entry->value, c.shown);
        } else {
            EXPECT_EQ(status.code(), StorageError::BadData);
            EXPECT_EQ(store.getString("key"), "before");
        }
    }
}

TEST_F(PreferenceStoreTest, KindNamesRoundTrip) {
    for (PreferenceKind kind : {PreferenceKind::Int, PreferenceKind::Float, PreferenceKind::String}) {
        EXPECT_EQ(parsePreferenceKind(preferenceKindName(kind)), kind);
    }
    // Parsing is exact: case counts, and other type names are not accepted as aliases.
    EXPECT_EQ(parsePreferenceKind("double"), std::nullopt);
    EXPECT_EQ(parsePreferenceKind("Int"), std::nullopt);
}

} // namespace
} // namespace engine
