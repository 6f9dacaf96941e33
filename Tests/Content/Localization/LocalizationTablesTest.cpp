/*
 * Loads the localization folder from the source tree and checks each language against the term
 * catalogue: no term missing, no empty text, no unsupported markup, and the same placeholders as
 * in English. The fixture loads the tables anew for each test and fails on anything logged
 * meanwhile. The service has one current language, so texts are read by switching it first.
 */
#include "Engine/Core/Log.h"
#include "Engine/Localization/LocalizationService.h"
#include "Engine/Text/RichText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using engine::LocalizationService;
using engine::LogCapture;

namespace {

// The macro is set by the build, so the path does not depend on the directory the tests are
// started from.
const std::filesystem::path kFolder = std::filesystem::path(VELKORA_SOURCE_DIR) / "Content" / "Localization";

// The terms the game's screens look up by name.
const char* const kGameTerms[] = {
    "GAME/GOOD",          "GAME/GREAT",        "GAME/AWESOME",    "GAME/AMAZING",    "GAME/WARMED UP",
    "GAME/SPEEDING",      "GAME/SUPERSONIC",   "GAME/HYPERSONIC", "GAME/ULTRASONIC", "GAME/QUOTE1",
    "GAME/QUOTE2",        "GAME/QUOTE3",       "GAME/QUOTE4",     "GAME/SPEND",      "IAP/NEED_MORE_BOTH",
    "IAP/NEED_MORE_CASH", "IAP/NEED_MORE_DIA", "MAINMENU/MAX",
};

// "{0}", "{1}", ... found in a text.
std::set<std::string> placeholders(const std::string& text) {
    // A set ignores order and repeats, so a translation may reorder its placeholders or use one
    // twice. An opening brace that is never closed is skipped.
    std::set<std::string> found;
    for (std::size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        const std::size_t end = text.find('}', i);
        if (end != std::string::npos) {
            // In "Need {0} and {1}" the first brace is at 5 and its end at 7, so three characters
            // from 5 give "{0}".
            found.insert(text.substr(i, end - i + 1));
        }
    }
    return found;
}

class LocalizationTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture ends with SetUp, so lines logged later by a test are not counted as loading
        // problems.
        LogCapture log;
        service.loadFolder(kFolder);
        for (const auto& line : log.lines()) {
            ADD_FAILURE() << "loading logged: " << line.text;
        }
        // A fatal failure here makes the framework skip the test body, which dereferences the
        // catalogue without asking again.
        ASSERT_TRUE(service.catalogue());
    }
    // Switches the service to the given language and leaves it there. The returned map is the
    // shared member, which the next call clears, so a caller that needs two languages at once must
    // copy it. Terms without a text are left out, and at() on them throws.
    const engine::TermMap& textsOf(const std::string& code) {
        service.setLanguage(code);
        terms.clear();
        for (const auto& [key, note] : service.catalogue()->terms) {
            if (service.hasTerm(key)) {
                terms[key] = service.get(key);
            }
        }
        return terms;
    }
    LocalizationService service;
    engine::TermMap terms;
};

TEST_F(LocalizationTablesTest, EnglishAndAnotherLanguageAreShipped) {
    ASSERT_GE(service.languages().size(), 2u);
    EXPECT_TRUE(service.hasLanguage("en"));
    // No language has been set yet, so this is the default after loading.
    EXPECT_EQ(service.currentLanguage(), "en");
}

TEST_F(LocalizationTablesTest, TheCatalogueListsEveryTermTheGameLooksUp) {
    for (const char* term : kGameTerms) {
        EXPECT_TRUE(service.catalogue()->terms.contains(term)) << term;
    }
    for (const auto& [key, note] : service.catalogue()->terms) {
        EXPECT_FALSE(note.empty()) << key << " needs a note for translators";
    }
}

TEST_F(LocalizationTablesTest, EveryLanguageHasExactlyTheCatalogueWithRealTexts) {
    // Taken by value, so it stays valid while the loop switches languages.
    const engine::TermMap english = textsOf("en");
    for (const auto& language : service.languages()) {
        SCOPED_TRACE(language.code);
        service.setLanguage(language.code);
        std::size_t count = 0;
        for (const auto& [key, note] : service.catalogue()->terms) {
            // Stops at the first missing term, before its text is requested.
            ASSERT_TRUE(service.hasTerm(key)) << key;
            const std::string& text = service.get(key);
            EXPECT_FALSE(text.empty()) << key;
            // Supported tags are stripped first, so a "<" that remains belongs to a misspelt or
            // unknown tag, or to a stray character.
            EXPECT_EQ(engine::RichText::stripTags(text).find('<'), std::string::npos)
                << key << ": markup that is not one of the supported tags: " << text;
            EXPECT_EQ(placeholders(text), placeholders(english.at(key))) << key << ": " << text;
            ++count;
        }
        // Nothing beyond the catalogue either (loading would have warned, but count it).
        EXPECT_EQ(count, service.catalogue()->terms.size());
    }
}

TEST_F(LocalizationTablesTest, NeedMoreTextsCarryTheirAmounts) {
    for (const auto& language : service.languages()) {
        const engine::TermMap& t = textsOf(language.code);
        EXPECT_EQ(placeholders(t.at("IAP/NEED_MORE_BOTH")), (std::set<std::string>{"{0}", "{1}"}))
            << language.code;
        EXPECT_EQ(placeholders(t.at("IAP/NEED_MORE_CASH")), (std::set<std::string>{"{0}"})) << language.code;
        // This text uses {1} even though it has one amount, which lets the same pair of arguments
        // fill any of the three texts.
        EXPECT_EQ(placeholders(t.at("IAP/NEED_MORE_DIA")), (std::set<std::string>{"{1}"})) << language.code;
    }
}

} // namespace
