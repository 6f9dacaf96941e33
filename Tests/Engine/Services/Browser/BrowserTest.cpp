/*
 * Follows an address from a string to a started program: checkOpenableAddress() refuses it with a
 * reason or returns it encoded, Browser hands accepted addresses to the installed opener, and
 * DesktopAddressOpener runs a program with the address as its argument. The installed opener and
 * the log's echo setting are shared by the whole process, so the tests that change them put them
 * back before they end.
 */
#include "Engine/Services/Browser/Browser.h"

#include "Engine/Core/Log.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {
namespace {

TEST(BrowserTest, OnlyWebAddressesAndTheStoresSchemeAreOpened) {
    struct Case {
        const char* address;
        const char* refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"file:///etc/passwd", "only http and https addresses are opened, not 'file:'"},
        {"javascript:alert(document.cookie)", "not 'javascript:'"},
        {"data:text/html,<script>x</script>", "not 'data:'"},
        {"-oProxyCommand=touch /tmp/x", "may not start with '-'"},
        {"--help", "may not start with '-'"},
        {" https://example.com", "blanks around the address"},
        {"https://example.com/\n--new-window", "control characters"},
        {"", "empty address"},
        {"http://", "without a host"},
        {"https:///path", "without a host"},
        {"https:example.com", "without a host"},
        {"market://details?id=com.velkora", "not 'market:'"},
        {"example.com", "no scheme"},
        {"https://example.com/page", nullptr},
        {"HTTP://Example.com", nullptr},
    };
    for (const Case& c : cases) {
        const OpenableAddress checked = checkOpenableAddress(c.address);
        if (c.refusal) {
            EXPECT_FALSE(checked.ok()) << c.address;
            // A refused address comes back empty, so a caller that forgets to test ok() holds
            // nothing it could open.
            EXPECT_TRUE(checked.address.empty()) << c.address;
            EXPECT_NE(checked.refusal.find(c.refusal), std::string::npos)
                << c.address << ": " << checked.refusal;
        } else {
            EXPECT_TRUE(checked.ok()) << c.address << ": " << checked.refusal;
        }
    }
    // The same address is refused in the table above; it passes only because its scheme is listed
    // in the second argument.
    EXPECT_TRUE(checkOpenableAddress("market://details?id=com.velkora", {"market"}).ok());
}

TEST(BrowserTest, CharactersOutsideTheAddressSyntaxAreEncodedAndTheSchemeLowered) {
    // Only the scheme is lowered; the host keeps its capital E, and the blank becomes %20.
    EXPECT_EQ(checkOpenableAddress("HTTPS://Example.com/a b").address, "https://Example.com/a%20b");
    EXPECT_EQ(checkOpenableAddress("https://x.example/?q=`id`|rm\"<>\\^{}").address,
              "https://x.example/?q=%60id%60%7Crm%22%3C%3E%5C%5E%7B%7D");
    // Query characters keep their meaning; they reach the opener as one argument, never a shell.
    EXPECT_EQ(checkOpenableAddress("https://x.example/?a=1&b=$(reboot);c='d'").address,
              "https://x.example/?a=1&b=$(reboot);c='d'");
    // Encoding works byte by byte: the accented letter is two bytes in UTF-8, C3 and A9, and so
    // becomes two escapes.
    EXPECT_EQ(checkOpenableAddress("https://x.example/caf\xc3\xa9").address, "https://x.example/caf%C3%A9");
}

TEST(BrowserTest, RefusedAddressesAreLoggedAndNeverReachTheOpener) {
    LogCapture log;
    Log::setEchoToStderr(false);
    auto recording = std::make_unique<RecordingAddressOpener>();
    // install() takes over the unique_ptr, so this plain pointer is kept for reading what was
    // opened; it is not used after Browser::reset().
    RecordingAddressOpener* opener = recording.get();
    auto previous = Browser::install(std::move(recording));
    EXPECT_FALSE(Browser::openURL("file:///etc/passwd"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Address not opened: only http and https"));
    // The address already contains %3D. It must arrive unchanged, not encoded a second time as
    // %253D.
    EXPECT_TRUE(Browser::openURL("https://store.example/velkora?referrer=utm_source%3DratingPanel"));
    EXPECT_EQ(opener->opened(),
              std::vector<std::string>{"https://store.example/velkora?referrer=utm_source%3DratingPanel"});
    Browser::setExtraSchemes({"market"});
    EXPECT_TRUE(Browser::openURL("market://details?id=com.velkora"));
    EXPECT_EQ(opener->opened().size(), 2u);
    Browser::reset();
    Browser::install(std::move(previous));
    Log::setEchoToStderr(true);
}

TEST(BrowserTest, TheDesktopOpenerStartsItsProgramWithTheAddressAsItsOneArgument) {
    velkora::test::TempDir dir;
    const auto program = dir.path() / "opener";
    const auto record = dir.path() / "arguments";
    {
        // The inner scope closes the stream, so the script is complete on disk before it is run.
        std::ofstream script(program);
        // The script writes the number of its arguments and then each one on its own line, so a
        // split address would show as a count above 1.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The blank and the backquotes get encoded by the check, while '$(', ')' and ';' stay as they
    // are and must reach the program literally.
    const std::string address =
        "https://x.example/?a=$(touch " + (dir.path() / "pwned").string() + ");b=`id`";
    const OpenableAddress checked = checkOpenableAddress(address);
    ASSERT_TRUE(checked.ok());
    {
        DesktopAddressOpener opener(program.string());
        opener.open(checked.address);
        // open() doesn't wait for the program, so the loop polls, calling reapFinished() so that
        // the count can fall. The deadline keeps a hanging program from blocking the test, and the
        // steady clock is not moved by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (opener.runningCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            opener.reapFinished();
        }
        EXPECT_EQ(opener.runningCount(), 0u);
    }
    // Read only after the opener has no running program left; earlier the file might be absent or
    // half written.
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + checked.address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned")) << "nothing in the address was run";

    LogCapture log;
    Log::setEchoToStderr(false);
    // A program that can't be started shows up as a warning in the log, and nothing is counted as
    // running.
    DesktopAddressOpener missing((dir.path() / "no-such-program").string());
    missing.open("https://x.example");
    Log::setEchoToStderr(true);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "can't be started"));
    EXPECT_EQ(missing.runningCount(), 0u);
}

} // namespace
} // namespace engine
