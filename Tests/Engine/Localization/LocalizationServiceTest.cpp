/*
 * Checks how LocalizationService turns a folder of JSON language tables into texts looked up by
 * key, and what it does when languages, terms or files are missing or malformed. The fixture
 * writes files into a temporary folder; tests load them, switch languages and read texts back. Log
 * messages are part of the expected behaviour, so a LogCapture is created just before the calls
 * whose messages count. Some tests call the LocalizationFiles helpers directly and need no folder.
 */
#include "Engine/Localization/LocalizationService.h"
#include "Engine/Core/Log.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using engine::LanguageInfo;
using engine::LocalizationFiles;
using engine::LocalizationService;
using engine::LogCapture;
using engine::LogLevel;

namespace {

const char* kEnglish = R"({"code": "en", "name": "English",
    "terms": {"GAME/GOOD": "Good!", "GAME/SPEND": "Spend", "IAP/NEED_MORE_CASH": "You need {0} more cash."}})";
const char* kGerman = R"({"code": "de", "name": "Deutsch",
    "terms": {"GAME/GOOD": "Gut!", "GAME/SPEND": "Zahle", "IAP/NEED_MORE_CASH": "Dir fehlen {0} Geld."}})";
// Lists the same three keys as both tables above, so a standard load has no difference to warn
// about.
const char* kCatalogue =
    R"({"terms": {"GAME/GOOD": "praise", "GAME/SPEND": "pay", "IAP/NEED_MORE_CASH": "pop-up"}})";

class LocalizationServiceTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a load can read it. Binary mode keeps the bytes as given.
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
    // Returns the number of language tables loaded; terms.json is not one of them, so the result
    // is 2 for three files.
    int loadStandard() {
        write("en.json", kEnglish);
        write("de.json", kGerman);
        write("terms.json", kCatalogue);
        return service.loadFolder(dir.path());
    }
    // Declared before service, so the folder is removed only after the service is destroyed.
    velkora::test::TempDir dir;
    LocalizationService service;
};

TEST_F(LocalizationServiceTest, LoadsEveryTableAndStartsInThePreferredLanguage) {
    LogCapture log;
    EXPECT_EQ(loadStandard(), 2);
    // The streamed text is evaluated only when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // The list is ordered by code, so de comes first, yet en is the language in use: the default
    // preference decides, not the position.
    EXPECT_EQ(service.languages(), (std::vector<LanguageInfo>{{"de", "Deutsch"}, {"en", "English"}}));
    EXPECT_EQ(service.currentLanguage(), "en");
    EXPECT_EQ(service.currentLanguageName(), "English");
    EXPECT_EQ(service.get("GAME/GOOD"), "Good!");
    ASSERT_TRUE(service.catalogue());
    EXPECT_EQ(service.catalogue()->terms.size(), 3u);
}

TEST_F(LocalizationServiceTest, WithoutThePreferredLanguageTheFallbackOrTheFirstTableIsUsed) {
    write("en.json", kEnglish);
    write("de.json", kGerman);
    service.loadFolder(dir.path(), "fr", "en");
    EXPECT_EQ(service.currentLanguage(), "en");
    // With neither the preferred language nor a named fallback to go by, the first table, de, is
    // used, even though en was current before the reload.
    service.loadFolder(dir.path(), "fr");
    EXPECT_EQ(service.currentLanguage(), "de");
}

TEST_F(LocalizationServiceTest, SwitchingLanguageChangesTextsAndTellsListeners) {
    loadStandard();
    std::vector<std::string> heard;
    // The listener looks up a text while it is being called, so "de:Gut!" proves the new language
    // is already in force when listeners hear of it.
    const int id = service.subscribe(
        [&](const std::string& code) { heard.push_back(code + ":" + service.get("GAME/GOOD")); });
    EXPECT_TRUE(service.setLanguage("de"));
    EXPECT_EQ(service.get("GAME/GOOD"), "Gut!");
    EXPECT_TRUE(service.setLanguage("de")) << "the same language again is fine";
    EXPECT_EQ(heard, (std::vector<std::string>{"de:Gut!"})) << "and tells nobody";

    LogCapture log;
    // A refused switch returns false and leaves the current language alone.
    EXPECT_FALSE(service.setLanguage("fr"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Language 'fr' is not loaded; the language stays 'de'"));
    EXPECT_EQ(service.currentLanguage(), "de");

    service.unsubscribe(id);
    service.setLanguage("en");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(service.listenerCount(), 0u);
}

TEST_F(LocalizationServiceTest, AListenerRemovedDuringTheAnnouncementIsNotCalled) {
    loadStandard();
    // Captured by reference, because the first listener needs an id that exists only once the
    // second has been subscribed.
    int second = 0;
    int calls = 0;
    service.subscribe([&](const std::string&) {
        ++calls;
        service.unsubscribe(second);
    });
    second = service.subscribe([&](const std::string&) { ++calls; });
    // The first listener runs first, counts 1 and removes the second. Had the second still been
    // called, the count would be 2.
    service.setLanguage("de");
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationServiceTest, AMissingTermGivesItsKeyAndOneWarningPerKeyAndLanguage) {
    loadStandard();
    LogCapture log;
    // Three lookups of the same missing key must leave a single warning, so a text asked for again
    // and again doesn't fill the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(service.get("GAME/NOPE"), "GAME/NOPE");
    }
    EXPECT_EQ(log.count("Localization term 'GAME/NOPE' is missing in language 'en'"), 1);
    EXPECT_EQ(service.get("GAME/OTHER"), "GAME/OTHER");
    EXPECT_EQ(log.count("Localization term 'GAME/OTHER' is missing in language 'en'"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    // Warnings are remembered per language too, so the same key is reported once more after the
    // switch.
    service.setLanguage("de");
    service.get("GAME/NOPE");
    service.get("GAME/NOPE");
    EXPECT_EQ(log.count("Localization term 'GAME/NOPE' is missing in language 'de'"), 1);
    EXPECT_FALSE(service.hasTerm("GAME/NOPE"));
    EXPECT_TRUE(service.hasTerm("GAME/GOOD"));

    log.clear();
    EXPECT_EQ(service.get(""), "");
    EXPECT_TRUE(log.lines().empty()) << "no term, no lookup";
}

TEST_F(LocalizationServiceTest, NothingLoadedGivesKeysAndSaysWhy) {
    LogCapture log;
    // An absent folder gives two errors, one for the folder and one for ending up without a table.
    // Lookups then return their key.
    EXPECT_EQ(service.loadFolder(dir.path() / "absent"), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "can't be read"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "No localization table could be loaded"));
    EXPECT_EQ(service.currentLanguage(), "");
    EXPECT_EQ(service.get("GAME/GOOD"), "GAME/GOOD");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'GAME/GOOD' asked for while no language is loaded"));
}

TEST_F(LocalizationServiceTest, ReloadingTellsListenersOnlyWhenTheLanguageChanges) {
    loadStandard();
    int calls = 0;
    service.subscribe([&](const std::string&) { ++calls; });
    // The language is en before and after this reload, so nobody is told. Loading with de is a
    // change, and so is clear, which leaves no language at all; that makes two calls.
    service.loadFolder(dir.path());
    EXPECT_EQ(calls, 0);
    service.loadFolder(dir.path(), "de");
    EXPECT_EQ(calls, 1);
    service.clear();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(service.languages().empty());
    EXPECT_FALSE(service.catalogue());
}

struct BadFile {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string text;
    // A fragment expected somewhere in the logged error, not the whole message.
    const char* reason;
};

class LocalizationBadFiles : public LocalizationServiceTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LocalizationBadFiles, AreSkippedWithAnErrorNamingTheFile) {
    const BadFile& c = GetParam();
    // Read before xx.json. The sameCodeTwice case depends on that: the second file with code en is
    // the one refused and named in the error.
    write("en.json", kEnglish);
    write("xx.json", c.text);
    LogCapture log;
    EXPECT_EQ(service.loadFolder(dir.path()), 1);
    ASSERT_FALSE(log.lines().empty());
    // The last line has to be the error about the bad file, so nothing may be logged after it.
    const auto& line = log.lines().back();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("xx.json"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
    EXPECT_EQ(service.get("GAME/GOOD"), "Good!") << "the other table carries on";
}

// Builds a table that is valid apart from its depth. The brackets sit under "x", outside "terms",
// so the limit is shown to cover the whole file.
std::string nested(int depth) {
    return R"({"code": "fr", "name": "Fr", "terms": {}, "x": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

// Where a case lacks or spoils one member, the others are kept valid, so the expected reason is
// the only one that applies. In tooLarge the term alone is 1024 * 1024 letters, and the JSON
// around it pushes the file over 1 MiB. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationBadFiles,
    ::testing::Values(
        BadFile{"notJson", "{\"code\": \"fr\",", "not valid JSON"},
        BadFile{"notAnObject", "[1, 2]", "not a JSON object"},
        BadFile{"noCode", R"({"name": "X", "terms": {}})", "no valid \"code\""},
        BadFile{"codeNotAString", R"({"code": 7, "name": "X", "terms": {}})", "no valid \"code\""},
        BadFile{"codeNotALanguage", R"({"code": "en glish", "name": "X", "terms": {}})", "no valid \"code\""},
        BadFile{"noName", R"({"code": "fr", "terms": {}})", "no \"name\""},
        BadFile{"termsNotAnObject", R"({"code": "fr", "name": "Fr", "terms": ["a"]})", "no \"terms\" object"},
        BadFile{"tooDeep", nested(40), "nested deeper than 16"},
        BadFile{"tooLarge",
                R"({"code": "fr", "name": "Fr", "terms": {"A": ")" + std::string(1024 * 1024, 'a') + "\"}}",
                "larger than 1 MiB"},
        BadFile{"sameCodeTwice", kEnglish, "language 'en' is already loaded"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(LocalizationServiceTest, BracketsInsideStringsDoNotCountAsNesting) {
    // 40 brackets would break the limit of 16 if they were counted. The escaped quote after them
    // must not end the string, or the brace behind it would be taken for structure.
    const std::string text =
        R"({"code": "fr", "name": "Fr", "terms": {"A": ")" + std::string(40, '[') + R"(\"{"}})";
    const auto table = LocalizationFiles::parseTable(text, "inline");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->terms.at("A"), std::string(40, '[') + "\"{");
}

TEST_F(LocalizationServiceTest, ATermThatIsNotTextIsLeftOutAndTheRestLoads) {
    LogCapture log;
    // B is a number and is dropped, as is the empty key. C keeps its empty text and only earns a
    // warning, so A and C remain and the size is 2.
    const auto table = LocalizationFiles::parseTable(
        R"({"code": "fr", "name": "Fran\u00e7ais", "terms": {"A": "a", "B": 3, "C": "", "": "x"}})",
        "fr.json");
    ASSERT_TRUE(table);
    // The literal is split because a hex escape swallows all hex digits that follow, and the "a"
    // of "ais" is one.
    EXPECT_EQ(table->name, "Fran\xc3\xa7"
                           "ais");
    EXPECT_EQ(table->terms.size(), 2u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'fr.json': term 'B' is left out, its text is not a string"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'fr.json': an empty term key is left out"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'fr.json': term 'C' has an empty text"));
}

TEST_F(LocalizationServiceTest, TablesAreCheckedAgainstTheCatalogue) {
    write("terms.json", kCatalogue);
    // Against the catalogue's three keys, this table has GAME/GOOD, lacks two and adds GAME/EXTRA.
    write("en.json",
          R"({"code": "en", "name": "English", "terms": {"GAME/GOOD": "Good!", "GAME/EXTRA": "x"}})");
    LogCapture log;
    service.loadFolder(dir.path());
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "en.json' lacks 2 term(s) of the catalogue: GAME/SPEND, IAP/NEED_MORE_CASH"));
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "en.json' has 1 term(s) the catalogue does not list: GAME/EXTRA"));
    EXPECT_EQ(service.get("GAME/EXTRA"), "x") << "checking does not drop anything";
}

struct CodeCase {
    const char* code;
    bool valid;
};

TEST(LocalizationLanguageCode, LettersThenOptionalParts) {
    // The first part must be two or three letters: "en" and "deu" pass, "e" and "engl" fail.
    // Further parts follow a hyphen and can't be empty, and one of nine characters is refused.
    const CodeCase cases[] = {{"en", true},   {"deu", true},    {"pt-BR", true}, {"zh-Hant-TW", true},
                              {"", false},    {"e", false},     {"engl", false}, {"en_GB", false},
                              {"en-", false}, {"en--x", false}, {"1a", false},   {"en-123456789", false},
                              {"de ", false}, {"../x", false}};
    for (const CodeCase& c : cases) {
        EXPECT_EQ(LocalizationFiles::isValidLanguageCode(c.code), c.valid) << c.code;
    }
}

} // namespace
