/*
 * Checks the static Localization functions over one process-wide service, and how they keep the
 * chosen language in Preferences. Each test writes its own two tables and clears the service at
 * the end, because its state would otherwise carry over into the next test. Tests about the stored
 * choice open ScopedServices before touching Preferences; the last one runs with the services
 * closed.
 */
#include "Engine/Localization/Localization.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Localization;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

// The process-wide service, loaded from a folder of its own and emptied afterwards.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(tables.path() / "en.json")
            << R"({"code": "en", "name": "English", "terms": {"T": "Text"}})";
        std::ofstream(tables.path() / "de.json")
            << R"({"code": "de", "name": "Deutsch", "terms": {"T": "Text-de"}})";
    }
    void TearDown() override { Localization::service().clear(); }
    velkora::test::TempDir tables;
};

TEST_F(LocalizationTest, TheChosenLanguageIsStoredAndComesBackAfterARelaunch) {
    velkora::test::ScopedServices services;
    EXPECT_EQ(Localization::load(tables.path()), 2);
    EXPECT_EQ(Localization::currentLanguage(), "en");
    // Loading settles on en by default but doesn't store it; only a successful setLanguage does.
    EXPECT_FALSE(Preferences::hasKey(Localization::kLanguagePreference)) << "nothing chosen yet";

    EXPECT_TRUE(Localization::setLanguage("de"));
    EXPECT_EQ(Localization::get("T"), "Text-de");
    EXPECT_EQ(Preferences::getString(Localization::kLanguagePreference), "de");
    EXPECT_FALSE(Localization::setLanguage("xx"));
    EXPECT_EQ(Preferences::getString(Localization::kLanguagePreference), "de");

    Preferences::save();
    services.relaunch();
    // Drops the language held in memory, so the de seen after loading can only come from the saved
    // preference.
    Localization::service().clear();
    Localization::load(tables.path());
    EXPECT_EQ(Localization::currentLanguage(), "de");
    EXPECT_EQ(Localization::currentLanguageName(), "Deutsch");
}

TEST_F(LocalizationTest, AStoredLanguageThatIsGoneFallsBack) {
    velkora::test::ScopedServices services;
    // No fr.json exists, so the load has to fall back to en and say so.
    Preferences::setString(Localization::kLanguagePreference, "fr");
    LogCapture log;
    Localization::load(tables.path());
    EXPECT_EQ(Localization::currentLanguage(), "en");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "The stored language 'fr' is not available; using 'en'"));
}

TEST_F(LocalizationTest, WorksWithoutTheServicesOpen) {
    // With the services open the test would pass without showing anything about a closed store.
    ASSERT_FALSE(engine::Services::isOpen());
    LogCapture log;
    Localization::load(tables.path(), "de");
    EXPECT_TRUE(Localization::setLanguage("en"));
    EXPECT_EQ(Localization::get("T"), "Text");
    EXPECT_TRUE(log.lines().empty()) << "no warning about an unopened store";
}

} // namespace
