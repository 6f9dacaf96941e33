/*
 * Checks how the log turns rich-text tags into ANSI escapes or plain text, and how its file
 * behaves on a reopen and on a failed open. The log is reached through static calls, so the tests
 * share its echo setting and its open file: the tests that turn the echo off turn it back on, and
 * the file test closes its file before reading it.
 */
#include "Engine/Core/Log.h"

#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Reads the whole file through its stream buffer. A file that can't be opened gives an empty
// string, which fails the checks that expect text.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(LogTest, RichTextRendersAsAnsiStylesOrPlainText) {
    struct Case {
        const char* text;
        const char* ansi;
        const char* plain;
    };
    // Closing an inner style resets everything and then writes the styles still open again: after
    // the red text comes 0m, then 1m for the bold around it. ff8000 becomes 255;128;0.
    const Case cases[] = {
        {"<b><color=red>Game over!</color></b>", "\x1b[1m\x1b[31mGame over!\x1b[0m\x1b[1m\x1b[0m",
         "Game over!"},
        {"<color=green>[Save report] saved <b>cars</b> resources</color>\npath: /x",
         "\x1b[32m[Save report] saved \x1b[1mcars\x1b[0m\x1b[32m resources\x1b[0m\npath: /x",
         "[Save report] saved cars resources\npath: /x"},
        {"<color=#ff8000>hex</color> <i>it</i> <size=20>big</size>",
         "\x1b[38;2;255;128;0mhex\x1b[0m \x1b[3mit\x1b[0m big\x1b[0m", "hex it big"},
        // Not tags: left as they are.
        {"a < b, <none>, <color>, x<b", "a < b, <none>, <color>, x<b", "a < b, <none>, <color>, x<b"},
        // A stray closer changes nothing; an unclosed style is reset at the end of the line.
        {"</b>plain <b>bold", "plain \x1b[1mbold\x1b[0m", "plain bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Log::renderAnsi(c.text), c.ansi);
        EXPECT_EQ(Log::stripTags(c.text), c.plain);
    }
}

TEST(LogTest, TheFileKeepsEveryLineStrippedAndThePreviousRunAsDotOne) {
    velkora::test::TempDir dir;
    const auto path = dir.path() / "velkora.log";
    LogCapture capture; // the console stays quiet
    Log::setEchoToStderr(false);
    ASSERT_EQ(Log::openFile(path), "");
    Log::info("<b><color=red>Game over!</color></b>");
    Log::warning("first run");
    // Opening the same path again moves what was written so far to velkora.log.1 and starts an
    // empty file.
    ASSERT_EQ(Log::openFile(path), "");
    Log::info("second run");
    Log::closeFile();
    Log::setEchoToStderr(true);

    const std::string previous = slurp(dir.path() / "velkora.log.1");
    EXPECT_NE(previous.find("[info] Game over!\n"), std::string::npos) << previous;
    EXPECT_NE(previous.find("[warning] first run\n"), std::string::npos) << previous;
    const std::string current = slurp(path);
    EXPECT_NE(current.find("[info] second run\n"), std::string::npos) << current;
    EXPECT_EQ(current.find("first run"), std::string::npos) << current;
    EXPECT_EQ(capture.lines().front().text, "<b><color=red>Game over!</color></b>")
        << "the text stays as logged";
}

TEST(LogTest, AnUnwritableFileIsReportedAndTheLogGoesOn) {
    velkora::test::TempDir dir;
    // Nothing creates the directory, so the open fails, and the reason comes back as text.
    const std::string problem = Log::openFile(dir.path() / "missing" / "velkora.log");
    EXPECT_NE(problem.find("can't be opened"), std::string::npos) << problem;
    LogCapture capture;
    Log::setEchoToStderr(false);
    Log::info("still logged");
    Log::setEchoToStderr(true);
    EXPECT_TRUE(capture.contains("still logged"));
}

} // namespace
} // namespace engine
