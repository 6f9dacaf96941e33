/*
 * Follows design events from the static Analytics calls to a sink, and checks what is stored and
 * what happens when storing fails. A memory sink shows the recorded events themselves, while the
 * JSON lines sink turns an event into one line and appends it to a file. The current sink belongs
 * to Analytics and is shared by the whole process, so tests that go through Analytics use a
 * fixture that resets it. The sink's formatting and its full-disk case are tested on the class
 * directly.
 */
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Analytics/JsonLinesAnalyticsSink.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using engine::Analytics;
using engine::AnalyticsEvent;
using engine::JsonLinesAnalyticsSink;
using engine::LogCapture;
using engine::LogLevel;
using engine::MemoryAnalyticsSink;

namespace {

// Opens the file separately from the sink, so it sees just what has left the sink's buffer. A
// missing file gives an empty list.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // Without the reset, a sink set by one test would still receive the events of the next.
    void TearDown() override { Analytics::reset(); }
};

} // namespace

TEST(JsonLinesAnalyticsSinkTest, LineShapeValuesAndEscaping) {
    struct Case {
        AnalyticsEvent event;
        std::string line;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Whole numbers keep a decimal, as in 350.0, and a missing value is written as null. NaN has
    // no JSON form, so it becomes null too. Quotes, backslashes and control characters are
    // escaped, while valid UTF-8 passes through as raw bytes.
    const Case cases[] = {
        {{1.5, "gameplay:gamestarted", std::nullopt},
         R"({"t":1.5,"event":"gameplay:gamestarted","value":null})"},
        {{0.0, "gameover:totalcashearned", 350.0},
         R"({"t":0.0,"event":"gameover:totalcashearned","value":350.0})"},
        {{2.017, "gameover:timetakensec", 12.3},
         R"({"t":2.017,"event":"gameover:timetakensec","value":12.3})"},
        {{3.0, "garagebuy:car:a", -0.5}, R"({"t":3.0,"event":"garagebuy:car:a","value":-0.5})"},
        {{3.0, "garagebuy:car:x", nan}, R"({"t":3.0,"event":"garagebuy:car:x","value":null})"},
        {{4.0, "garagebuy:car:Say \"hi\"\\", std::nullopt},
         R"({"t":4.0,"event":"garagebuy:car:Say \"hi\"\\","value":null})"},
        {{4.0, "a\nb\tc\x01", std::nullopt}, R"({"t":4.0,"event":"a\nb\tc\u0001","value":null})"},
        {{4.0, "languagetrack:f\xc3\xbc", std::nullopt},
         "{\"t\":4.0,\"event\":\"languagetrack:f\xc3\xbc\",\"value\":null}"},
        // Bytes that are no UTF-8 become U+FFFD instead of spoiling the line.
        {{4.0, "bad\xff", std::nullopt}, "{\"t\":4.0,\"event\":\"bad\xef\xbf\xbd\",\"value\":null}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonLinesAnalyticsSink::formatLine(c.event), c.line);
    }
}

TEST_F(AnalyticsTest, EventsCarryRealTimeAndTheValueMeant) {
    engine::Runtime r;
    // The raw pointer is kept to read the events later, since setSink takes ownership. It must not
    // be used once another sink is set.
    auto* sink = new MemoryAnalyticsSink;
    Analytics::setSink(std::unique_ptr<MemoryAnalyticsSink>(sink));
    EXPECT_FALSE(Analytics::isInitialized());
    Analytics::designEvent("menuprogression:initloaded"); // before initialize: still recorded

    engine::Time::setTimeScale(0.0f); // game time stands, real time runs
    r.frame(1.0f);
    // Real time is now 1 + 1/60 = 1.01667 s, which the events carry rounded to milliseconds as
    // 1.017.
    r.frame(1.0f / 60.0f);
    Analytics::initialize();
    EXPECT_TRUE(Analytics::isInitialized());
    // The float nearest to 12.3 widens to about 12.3000002 as a double; the event must hold plain
    // 12.3.
    Analytics::designEvent("gameover:timetakensec", 12.3f);

    LogCapture log;
    // A value that is not finite costs the event its value but not its place: it is warned about
    // and still recorded. The nameless event further down is dropped altogether.
    Analytics::designEvent("gameover:speedcash", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "gameover:speedcash has no finite value"));
    Analytics::designEvent("");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "without a name was dropped"));

    const std::vector<AnalyticsEvent> expected{
        {0.0, "menuprogression:initloaded", std::nullopt},
        {1.017, "gameover:timetakensec", 12.3},
        {1.017, "gameover:speedcash", std::nullopt},
    };
    // Compared before the sink is replaced below, while the pointer is still good.
    EXPECT_EQ(sink->events(), expected);

    // Without a sink events go nowhere, quietly.
    Analytics::setSink(nullptr);
    Analytics::designEvent("gameplay:restart");
}

TEST_F(AnalyticsTest, LocalSinkAppendsFlushedLinesToTheDataFolder) {
    velkora::test::TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    Analytics::openLocalSink(dir.path());
    Analytics::designEvent("gameplay:gamestarted");
    Analytics::designEvent("accidentcontinueprogression:paydiamond", 2.0f);
    // Read while the sink still holds the file open: every line is already on disk.
    EXPECT_EQ(readLines(file),
              (std::vector<std::string>{
                  R"({"t":0.0,"event":"gameplay:gamestarted","value":null})",
                  R"({"t":0.0,"event":"accidentcontinueprogression:paydiamond","value":2.0})",
              }));

    // The next launch adds to the file.
    Analytics::reset();
    // Opening again must append and not truncate: two lines from before plus one new line make
    // three.
    Analytics::openLocalSink(dir.path());
    Analytics::designEvent("gameplay:restart");
    EXPECT_EQ(readLines(file).size(), 3u);
    EXPECT_EQ(readLines(file).back(), R"({"t":0.0,"event":"gameplay:restart","value":null})");
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    velkora::test::TempDir dir;
    const auto folder = dir.path() / "not-yet";
    LogCapture log;
    Analytics::openLocalSink(folder); // the folder is missing
    Analytics::designEvent("gameplay:gamestarted");
    Analytics::designEvent("gameplay:restart");
    // Two events fail but the message appears once, so a lasting failure does not fill the log.
    EXPECT_EQ(log.count("Analytics events can't be written to " + (folder / "analytics.jsonl").string() +
                        ": No such file or directory; the game goes on without them"),
              1);
    // The sink stays installed although its file could not be opened; that is what lets a later
    // event try again.
    auto* sink = dynamic_cast<JsonLinesAnalyticsSink*>(Analytics::sink());
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->failing());

    // Once the file can be written again, events go on from there.
    std::filesystem::create_directories(folder);
    // Recording an event is itself the retry. The two earlier events are not kept for later, so
    // the file ends up with this one line.
    Analytics::designEvent("gameplay:gameovershow");
    EXPECT_FALSE(sink->failing());
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "written to " + (folder / "analytics.jsonl").string() + " again"));
    EXPECT_EQ(readLines(folder / "analytics.jsonl"),
              (std::vector<std::string>{R"({"t":0.0,"event":"gameplay:gameovershow","value":null})"}));
}

// On Linux /dev/full can be opened, but writing to it fails with "No space left on device". This
// covers a failure at the write, where the test with the missing folder covers one at opening.
TEST(JsonLinesAnalyticsSinkTest, FullDiskIsAWriteFailure) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    LogCapture log;
    JsonLinesAnalyticsSink sink("/dev/full"); // opens, but no write gets through
    EXPECT_FALSE(sink.failing());
    // A buffered stream would hide the refusal until it is flushed, so the failure shows here only
    // because lines are flushed as they are recorded.
    sink.record({1.0, "gameplay:gamestarted", std::nullopt});
    sink.record({2.0, "gameplay:restart", std::nullopt});
    EXPECT_TRUE(sink.failing());
    EXPECT_EQ(
        log.count("Analytics events can't be written to /dev/full: No space left on device; the game goes "
                  "on without them"),
        1);
}
