/*
 * Checks the command line at two levels. The first three tests call parseCommandLine in process
 * and look at which alternative comes back in the variant: RunOptions, PrefsCommand or UsageError.
 * The rest start the real binary through runVelkora and judge it by exit code, captured output and
 * the files it leaves in the data folder. Tests that need a folder make their own TempDir, and the
 * launches inside one test build on each other, so their order matters.
 */
#include "App/CommandLine.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace velkora::app;
using velkora::test::runVelkora;
using velkora::test::TempDir;

namespace {

TEST(CommandLineTest, ParsesOptions) {
    auto parsed = parseCommandLine({"--data-dir", "/tmp/x", "--seed", "7", "--dt", "0.02", "--quit-after",
                                    "60", "--scene", "race", "--autopilot", "drive", "--ads", "skip", "--now",
                                    "2026-12-22T20:00:00", "--summary", "--screenshot", "a.png", "--at", "2"});
    // ASSERT rather than EXPECT: with another alternative in the variant, the std::get below would
    // throw instead of reporting a plain failure.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
    const auto& o = std::get<RunOptions>(parsed);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_FLOAT_EQ(*o.dt, 0.02f);
    EXPECT_DOUBLE_EQ(*o.quitAfter, 60.0);
    EXPECT_EQ(o.scene, "race");
    EXPECT_EQ(o.autopilot, "drive");
    EXPECT_EQ(o.ads, "skip");
    EXPECT_EQ(o.now->hour, 20);
    EXPECT_TRUE(o.summary);
    EXPECT_DOUBLE_EQ(*o.screenshotAt, 2.0);
}

TEST(CommandLineTest, RejectsBadArguments) {
    // Each row is one whole command line with a single reason to be refused: an unknown option, a
    // missing value, a value out of range or of the wrong form, a day that doesn't exist (30
    // February), or --screenshot and --at given without each other. A row must hold at least one
    // word, because the failure message reads args[0] and args.back().
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seed"},           {"--seed", "-1"},        {"--seed", "x"},
        {"--dt", "0"},        {"--dt", "nan"},      {"--quit-after", "-2"}, {"--scene", "moon"},
        {"--autopilot", "x"}, {"--ads", "maybe"},   {"--now", "tomorrow"},  {"--now", "2026-02-30T00:00:00"},
        {"--screenshot", "a.png"}, {"--at", "1"},   {"--data-dir"},         {"prefs", "get"},
        {"prefs", "set", "k", "int"}, {"prefs", "set", "k", "bool", "1"}, {"prefs", "frobnicate"},
        // Frame steps that are 0 or denormal as a float, or too small to move the clock.
        {"--dt", "1e-46"}, {"--dt", "1e-40"}, {"--dt", "0.00001"}, {"--dt", "1.5"}, {"--dt", "1e300"},
        // A headless run draws nothing to take a picture of.
        {"--headless", "--screenshot", "a.png", "--at", "1"},
    };
    for (const auto& args : bad) {
        EXPECT_TRUE(std::holds_alternative<UsageError>(parseCommandLine(args))) << args[0] << " " << args.back();
    }
    // As a float 1e-46 rounds to 0, yet the message must still tell the user the accepted range.
    const auto dt = std::get<UsageError>(parseCommandLine({"--dt", "1e-46"}));
    EXPECT_NE(dt.message.find("0.0001 to 1"), std::string::npos) << dt.message;
    // Both ends of the range are included: 0.0001 and 1 parse, while 0.00001 and 1.5 are refused
    // in the table above.
    EXPECT_FLOAT_EQ(*std::get<RunOptions>(parseCommandLine({"--dt", "0.0001"})).dt, 0.0001f);
    EXPECT_FLOAT_EQ(*std::get<RunOptions>(parseCommandLine({"--dt", "1"})).dt, 1.0f);
}

TEST(CommandLineTest, PrefsCommands) {
    // --data-dir is also accepted after the words of a prefs command.
    auto p =
        std::get<PrefsCommand>(parseCommandLine({"prefs", "set", "usercash", "int", "5", "--data-dir", "d"}));
    EXPECT_EQ(p.action, "set");
    EXPECT_EQ(p.key, "usercash");
    EXPECT_EQ(p.kind, "int");
    // The value is still text here. Whether it fits its kind is settled when the command runs, so
    // "int lots" ends with exit code 1 further down and not with a usage error.
    EXPECT_EQ(p.value, "5");
    EXPECT_EQ(p.dataDir, "d");
    EXPECT_EQ(std::get<PrefsCommand>(parseCommandLine({"prefs"})).action, "list");
}

// A file that can't be opened gives an empty string, so a check that looks for some text in it
// fails instead of throwing.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The console shows warnings, errors and milestones (everything with --verbose); velkora.log
// in the data folder holds every line of the run, velkora.log.1 the run before.
TEST(VelkoraBinaryTest, FirstAndLaterLaunchesAndTheirLogs) {
    TempDir dir;
    auto first = runVelkora({"--headless", "--data-dir", dir.str(), "--quit-after", "1"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err.find("First launch."), std::string::npos)
        << "info stays off the console: " << first.err;
    EXPECT_NE(first.err.find("[info] Velkora started"), std::string::npos) << "a milestone: " << first.err;
    EXPECT_NE(slurp(dir.path() / "velkora.log").find("First launch. Resetting all data containers."),
              std::string::npos);
    // Same folder as before, so this run finds saved data. It needs --verbose because the line
    // looked for next is info, which the console otherwise leaves out.
    auto second = runVelkora({"--headless", "--verbose", "--data-dir", dir.str(), "--quit-after", "1"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("Data will be loaded from disk."), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("First launch."), std::string::npos);
    // The second start moved the first run's log to velkora.log.1 and began a new velkora.log, so
    // the first launch shows up in the older file alone.
    EXPECT_NE(slurp(dir.path() / "velkora.log.1").find("First launch."), std::string::npos);
    EXPECT_EQ(slurp(dir.path() / "velkora.log").find("First launch."), std::string::npos);
}

// Exit code 2 means the command line itself was refused; a well-formed command that fails ends
// with 1, as in the tests below. Asking for --help is a success.
TEST(VelkoraBinaryTest, UsageErrorsExitWithTwoAndPrintTheUsage) {
    auto r = runVelkora({"--frobnicate"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: velkora"), std::string::npos);
    EXPECT_EQ(runVelkora({"--help"}).exitCode, 0);
}

TEST(VelkoraBinaryTest, WithoutADisplayTheWindowedGameSaysSoInOneLine) {
    TempDir dir;
    // Both variables are emptied so that the test behaves the same on a desktop, where X11 or
    // Wayland would otherwise be found.
    auto r = runVelkora({"--data-dir", dir.str()}, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(VelkoraBinaryTest, PrefsListGetSetDelete) {
    TempDir dir;
    const std::string d = dir.str();
    EXPECT_EQ(runVelkora({"prefs", "set", "usercash", "int", "250", "--data-dir", d}).exitCode, 0);
    EXPECT_EQ(runVelkora({"prefs", "set", "bgmvol", "float", "0.5", "--data-dir", d}).exitCode, 0);
    EXPECT_EQ(runVelkora({"prefs", "set", "name", "string", "a b", "--data-dir", d}).exitCode, 0);
    // Refused, and the 250 stored before must survive, as the list below shows.
    EXPECT_EQ(runVelkora({"prefs", "set", "usercash", "int", "lots", "--data-dir", d}).exitCode, 1);
    // The list is ordered by key, not by when each was set: usercash was stored first and comes
    // last.
    EXPECT_EQ(runVelkora({"prefs", "list", "--data-dir", d}).out,
              "bgmvol float 0.5\nname string a b\nusercash int 250\n");
    auto get = runVelkora({"prefs", "get", "usercash", "--data-dir", d});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "250\n");
    EXPECT_EQ(runVelkora({"prefs", "delete", "usercash", "--data-dir", d}).exitCode, 0);
    EXPECT_EQ(runVelkora({"prefs", "get", "usercash", "--data-dir", d}).exitCode, 1);
}

TEST(VelkoraBinaryTest, DamagedPreferenceFileDoesNotStopTheGame) {
    TempDir dir;
    {
        // The inner block closes the stream, so the whole file is on disk before the game starts.
        std::ofstream f(dir.path() / "prefs.txt", std::ios::binary);
        f << "velkora-prefs 1\nint usercash \x01\x02garbage";
    }
    auto r = runVelkora({"--headless", "--verbose", "--data-dir", dir.str(), "--quit-after", "0.5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // With its store unreadable the game starts over as on a first launch.
    EXPECT_NE(r.err.find("First launch."), std::string::npos);
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        // rfind with position 0 tests for a prefix, so whatever follows "damaged" in the name is
        // accepted, while prefs.txt itself doesn't match.
        setAside |= e.path().filename().string().rfind("prefs.txt.damaged", 0) == 0;
    }
    EXPECT_TRUE(setAside) << "the damaged file is kept aside";
}

} // namespace
