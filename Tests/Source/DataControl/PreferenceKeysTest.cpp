/*
 * Checks the table of preference keys against itself, then against what the game really stores.
 * The second test starts the program twice on one data folder: the first process performs a first
 * launch, the second lists the stored preferences as text. That text is parsed into a map and
 * compared with the table's kinds and with fixed values.
 */
#include "Source/DataControl/PreferenceKeys.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace velkora;

namespace {

// Gives nullptr for a key outside the table; the launch test relies on this to skip the kind check
// for such keys.
const PreferenceKeyInfo* findKey(std::string_view key) {
    for (const auto& k : kPreferenceKeyTable) {
        if (k.key == key) {
            return &k;
        }
    }
    return nullptr;
}

TEST(PreferenceKeysTest, EveryKeyIsListedOnceWithADefaultOfItsKind) {
    std::set<std::string_view> keys;
    engine::PreferenceStore scratch{std::filesystem::path()};
    for (const auto& k : kPreferenceKeyTable) {
        // insert reports false in second when the key is already in the set, which exposes a
        // duplicate row.
        EXPECT_TRUE(keys.insert(k.key).second) << k.key;
        // A null default means the key has none, as with run0.
        if (k.defaultValue) {
            EXPECT_TRUE(scratch.setFromText(k.key, k.kind, k.defaultValue)) << k.key << " " << k.defaultValue;
        }
    }
    EXPECT_EQ(findKey("previousnotifyid")->defaultValue, std::string("-1"));
    EXPECT_EQ(findKey("inputtype")->defaultValue, std::string("1"));
    EXPECT_EQ(findKey("run0")->defaultValue, nullptr);
    EXPECT_EQ(findKey("lastclaimtime")->kind, engine::PreferenceKind::String);
}

// A first launch of the game writes the profile, the settings and the first-launch marker, each
// with the kind of the key table.
TEST(PreferenceKeysTest, AFirstLaunchWritesItsKeysWithTheirKinds) {
    test::TempDir dir;
    auto run = test::runVelkora({"--headless", "--data-dir", dir.str(), "--quit-after", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto list = test::runVelkora({"prefs", "list", "--data-dir", dir.str()});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    std::map<std::string, std::pair<std::string, std::string>> written; // key -> kind, value
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string key, kind, value;
        // Splits at whitespace, so a value containing blanks would be cut to its first word.
        fields >> key >> kind >> value;
        written[key] = {kind, value};
        if (const PreferenceKeyInfo* info = findKey(key)) {
            EXPECT_EQ(kind, engine::preferenceKindName(info->kind)) << key;
        }
    }
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"run0", {"string", "check"}},     {"usercash", {"int", "250"}},       {"userdiamonds", {"int", "3"}},
        {"highscoreoneway", {"int", "0"}}, {"highscoretwoways", {"int", "0"}}, {"bgmvol", {"float", "0.5"}},
        {"sfxvol", {"float", "0.5"}},      {"quality", {"int", "0"}},          {"inputtype", {"int", "1"}},
    };
    for (const auto& [key, kindAndValue] : expected) {
        // Checked before the lookup below, because operator[] would quietly insert an empty pair.
        // Keys beyond the expected ones are allowed.
        ASSERT_TRUE(written.count(key)) << key << " missing from:\n" << list.out;
        EXPECT_EQ(written[key], kindAndValue) << key;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "CarsData.dat"));
}

} // namespace
