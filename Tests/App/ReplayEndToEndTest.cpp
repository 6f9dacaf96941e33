// Recordings and replays through the velkora binary: races recorded with the autopilot or a
// script and replayed without either give the same results and analytics to the millisecond;
// hostile recordings are refused in one line; the daily run is the same race all day.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;
namespace fs = std::filesystem;

// Binary mode keeps the bytes unaltered, so two files can be compared exactly. A file that can't
// be opened gives an empty string and no failure, so a caller comparing two files should also
// check that one of them holds something expected.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is flushed before a
// caller launches the binary on it. An existing file is overwritten.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A final newline adds no empty last line, and a last line without one still counts: "a\nb\n" and
// "a\nb" both give two lines. The line numbers expected by the refusal tests rely on this.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The --summary line: the last line of the output that is a JSON object.
nlohmann::json summaryOf(const test::RunResult& run) {
    // Stays a JSON null when no line starts with a brace. Parsing is told not to throw, so a
    // malformed line gives a discarded value instead.
    nlohmann::json summary;
    for (const std::string& line : linesOf(run.out)) {
        if (!line.empty() && line.front() == '{') {
            summary = nlohmann::json::parse(line, nullptr, false);
        }
    }
    return summary;
}

// Runs velkora headless, expecting a normal quit with a summary.
nlohmann::json run(const std::vector<std::string>& args) {
    // The common flags go first and the caller's follow, so callers pass only what differs between
    // runs.
    std::vector<std::string> all = {"--headless", "--summary"};
    all.insert(all.end(), args.begin(), args.end());
    const test::RunResult r = runVelkora(all);
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. After a failure the caller still gets whatever summary was printed.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return summaryOf(r);
}

// A refused recording: exit status 1 and one line on stderr naming the file and the line.
void expectRefused(const fs::path& recording, const fs::path& data, int line, const std::string& part) {
    const test::RunResult r =
        runVelkora({"--headless", "--data-dir", data.string(), "--replay", recording.string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::vector<std::string> err = linesOf(r.err);
    // Guards the call to back() below, which is undefined on an empty vector. It leaves only this
    // helper; the calling test goes on.
    ASSERT_FALSE(err.empty());
    const std::string& last = err.back();
    // The prefix has the form "velkora: PATH:LINE: ", and rfind with position 0 matches only at
    // the start of the message, so a wrong line number fails even if the rest of the text is
    // right.
    const std::string where = "velkora: " + recording.string() + ":" + std::to_string(line) + ": ";
    EXPECT_EQ(last.rfind(where, 0), 0u) << last;
    EXPECT_NE(last.find(part), std::string::npos) << last;
    EXPECT_EQ(r.out, "") << "a refused replay prints no summary";
}

// Returns the 1-based number of the nth line with that prefix. The countdown runs only on matching
// lines, since && skips it otherwise: with nth = 2 the first match leaves 1 and the second reaches
// 0. Without a match it records a failure and returns 0, which is no valid line for replaceLine.
int lineStarting(const std::string& text, const std::string& start, int nth = 1) {
    const std::vector<std::string> lines = linesOf(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) == 0 && --nth == 0) {
            return static_cast<int>(i) + 1;
        }
    }
    ADD_FAILURE() << "no line starts with " << start;
    return 0;
}

// The line number is 1-based and must lie within the text, as it is not checked here. The
// replacement may itself contain a newline, which inserts a line and moves the rest down by one.
std::string replaceLine(const std::string& text, int line, const std::string& with) {
    std::vector<std::string> lines = linesOf(text);
    lines[static_cast<size_t>(line - 1)] = with;
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

// The parameter is the random seed of the recorded race.
class ReplaySeedTest : public ::testing::TestWithParam<int> {};

// The two runs use separate data folders, "a" and "b", and the second is given no seed, scene,
// autopilot or duration. Whatever makes the summaries equal must therefore come from the
// recording.
TEST_P(ReplaySeedTest, ADriveRaceReplaysToTheSameResultsAndAnalytics) {
    TempDir dir;
    const fs::path recording = dir.path() / "race.rec";
    const std::string seed = std::to_string(GetParam());
    const nlohmann::json played =
        run({"--data-dir", (dir.path() / "a").string(), "--scene", "race", "--seed", seed, "--autopilot",
             "drive", "--quit-after", "120", "--record", recording.string()});
    const nlohmann::json replayed =
        run({"--data-dir", (dir.path() / "b").string(), "--replay", recording.string()});
    // Makes sure there was a race still going after 120 seconds, so that the equality below
    // doesn't merely compare two runs that never got started.
    ASSERT_EQ(played.value("race_state", ""), "running");
    EXPECT_GT(played.value("distance", 0), 3000);
    EXPECT_EQ(replayed, played);
    const std::string analytics = readFile(dir.path() / "a" / "analytics.jsonl");
    // Without this check, two missing or empty logs would compare as equal.
    EXPECT_NE(analytics.find("gameplay:gamestarted"), std::string::npos);
    EXPECT_EQ(readFile(dir.path() / "b" / "replay" / "analytics.jsonl"), analytics)
        << "the same events with the same values at the same times";
}

// Each seed becomes a test of its own, with one recording run and one replay.
INSTANTIATE_TEST_SUITE_P(Seeds, ReplaySeedTest, ::testing::Values(1, 2, 3, 4, 5));

// The menus, two wrecks with the continue offer declined (the autopilot's clicks), the cash paid
// out, a restart, the garage and the quit: all of it comes back from the recording alone, and the
// replay leaves the player's own data as it was.
TEST(ReplayTest, AWholeSessionReplaysOnItsOwnCopyOfTheData) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path walk = dir.path() / "walk.txt";
    // Each line is a time in seconds and an input. The first race gets from 4.5 to 45 to wreck and
    // reach its game over panel, the restarted one from 45 to 85; a slower race would leave the
    // Restart or Garage click without its button.
    writeFile(walk, "3.0  click Menu/Splash\n"
                    "3.2  click Menu/Rewards/DailyReward/Window/Claim\n"
                    "3.3  click Menu/Rewards/DailyReward/ClaimPopup/Window/Ok\n"
                    "3.5  click Menu/Garage/GarageScreen/Play\n"
                    "4.0  click Menu/GameType/Window/TwoWays\n"
                    "4.5  click Menu/Location/Window/WorldB\n"
                    "45   click RaceHud/GameOver/Window/Restart\n"
                    "85   click RaceHud/GameOver/Window/Garage\n"
                    "90   key down Escape\n"
                    "90.1 key up Escape\n"
                    "91   click Menu/Quit/Window/Yes\n");
    // A second launch, so that the recording starts from saved progress rather than a first run.
    run({"--data-dir", data.string(), "--scene", "race", "--seed", "9", "--autopilot", "crash",
         "--quit-after", "50"});
    const fs::path recording = dir.path() / "session.rec";
    const nlohmann::json played =
        run({"--data-dir", data.string(), "--seed", "7", "--autopilot", "crash", "--script", walk.string(),
             "--quit-after", "100", "--record", recording.string()});
    // The script went through both races and back to the garage; had a click missed, the session
    // would have ended elsewhere.
    ASSERT_EQ(played.value("scene", ""), "garage");
    const std::string text = readFile(recording);
    // The recording carries the state the session started from, both preferences and saved files,
    // as well as the inputs.
    EXPECT_NE(text.find("pref int usercash "), std::string::npos);
    EXPECT_NE(text.find("file CarsData.dat "), std::string::npos);
    EXPECT_NE(text.find("click RaceHud/ContinueOffer"), std::string::npos) << "the autopilot's declines";

    // Taken between the recording and the replay, because the replay is pointed at the same data
    // folder and these copies are what show it left the files alone.
    const std::string prefs = readFile(data / "prefs.txt");
    const std::string analytics = readFile(data / "analytics.jsonl");
    const nlohmann::json replayed = run({"--data-dir", data.string(), "--replay", recording.string()});
    EXPECT_EQ(replayed, played);
    EXPECT_GT(replayed.value("cash", 0), 0);
    EXPECT_EQ(readFile(data / "prefs.txt"), prefs) << "the replay's cash is not the player's";
    EXPECT_EQ(readFile(data / "analytics.jsonl"), analytics);
    // The player's log also holds the events of the first launch, so only its tail, as long as the
    // replay's log, is compared. A replay log longer than the player's would make the subtraction
    // wrap and substr throw.
    const std::string replayAnalytics = readFile(data / "replay" / "analytics.jsonl");
    EXPECT_EQ(analytics.substr(analytics.size() - replayAnalytics.size()), replayAnalytics)
        << "the session's events are the last of the player's log";

    // A folder of that name that no replay made is never emptied.
    const fs::path other = dir.path() / "other";
    // A separate data folder whose "replay" subfolder is made by the test, with a file in it that
    // must survive the refusal.
    fs::create_directories(other / "replay");
    writeFile(other / "replay" / "notes.txt", "mine");
    const test::RunResult refused =
        runVelkora({"--headless", "--data-dir", other.string(), "--replay", recording.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("exists but no replay made it"), std::string::npos) << refused.err;
    EXPECT_EQ(readFile(other / "replay" / "notes.txt"), "mine");
}

// A short recording to damage: a second and a half of race.
class HostileRecordingTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so every test gets its own folder and a newly made
    // recording.
    void SetUp() override {
        recording_ = dir_.path() / "short.rec";
        const std::string a = (dir_.path() / "a").string();
        run({"--data-dir", a, "--scene", "race", "--quit-after", "0.1"}); // saved progress to start from
        run({"--data-dir", a, "--scene", "race", "--seed", "3", "--autopilot", "drive", "--quit-after", "1.5",
             "--record", recording_.string()});
        text_ = readFile(recording_);
        // 1.5 seconds at 60 frames a second is 90 frames. The tests below depend on that count, so
        // a recording of another length stops here.
        ASSERT_NE(text_.find("\nend 90\n"), std::string::npos) << text_;
    }
    // Every call writes the same path, so the returned file holds only the latest damaged text and
    // must be used before the next call.
    fs::path damaged(const std::string& text) {
        const fs::path p = dir_.path() / "damaged.rec";
        writeFile(p, text);
        return p;
    }
    // Kept apart from "a", the folder the recording was made in.
    fs::path data() const { return dir_.path() / "b"; }

    TempDir dir_;
    fs::path recording_;
    std::string text_;
};

TEST_F(HostileRecordingTest, TruncatedAtAnyLineIsRefused) {
    const std::vector<std::string> lines = linesOf(text_);
    std::string head;
    // Stops one short of the full line count, since the complete recording is valid. With `keep`
    // lines left, the refusal must name line `keep`, the last one present. Each pass launches the
    // binary once.
    for (size_t keep = 1; keep < lines.size(); ++keep) {
        head += lines[keep - 1] + "\n";
        expectRefused(damaged(head), data(), static_cast<int>(keep), "(truncated?)");
    }
    // Dropping the last two characters turns "end 90\n" into "end 9": still a well-formed line,
    // but its count no longer matches the 90 frames read.
    expectRefused(damaged(text_.substr(0, text_.size() - 2)), data(), static_cast<int>(lines.size()),
                  "the end line counts 9 frames but the recording has 90");
}

TEST_F(HostileRecordingTest, AChangedLineIsRefusedWhereTheReplayParts) {
    const int firstCheck = lineStarting(text_, "check ");
    // A frame's time step, the autopilot's gas finger off the pedal, the seed, the player's cash:
    // each makes the replay differ at a check after it (the gas only once the race is under way).
    const int firstFrame = lineStarting(text_, "frames") + 1;
    const int touch = lineStarting(text_, "0.016666668 touch down");
    std::string touchMoved = linesOf(text_)[static_cast<size_t>(touch - 1)];
    // The 15 characters replaced are "touch down 110 " with its space, so the 9 lands directly
    // before the X coordinate: an X of 420 would become 9420. The line stays well formed, and only
    // the place of the touch changes.
    touchMoved.replace(touchMoved.find("touch down 110 "), 15, "touch down 110 9");
    // `line` is where the damage goes and `refusedAt` where the message must point. A malformed
    // line is refused at its own number, while a valid but different value shows only at a later
    // check line. The case that puts a file line before "frames" inserts a line, so the new one
    // takes the number "frames" had.
    const struct {
        int line;
        std::string with;
        int refusedAt;
        std::string message;
    } cases[] = {
        {firstFrame, "0.05", firstCheck, "no longer follows the recording after frame 60: it has 't="},
        {touch, touchMoved, lineStarting(text_, "check ", 2),
         "no longer follows the recording after frame 90"},
        {lineStarting(text_, "seed "), "seed 4", firstCheck, "'rng="},
        {lineStarting(text_, "pref int usercash"), "pref int usercash 99999", firstCheck, "'cash=99999'"},
        {touch, "0.016666668 touch down 110 1175", touch, "expected 'touch down|move|up|cancel FINGER X Y'"},
        {firstFrame + 5, "0.016666668 click RaceHud/Nowhere", firstFrame + 5,
         "no object at 'RaceHud/Nowhere'"},
        {lineStarting(text_, "setting scene"), "setting scene moon", lineStarting(text_, "setting scene"),
         "the setting 'scene' takes start, garage or race, not 'moon'"},
        {lineStarting(text_, "frames"), "file prefs.txt 0 00000000\nframes", lineStarting(text_, "frames"),
         "the file 'prefs.txt' is not one a recording keeps"},
    };
    // Every case starts again from the intact text_, so the damages don't add up.
    for (const auto& c : cases) {
        expectRefused(damaged(replaceLine(text_, c.line, c.with)), data(), c.refusedAt, c.message);
    }
}

TEST_F(HostileRecordingTest, ARecordingOfAnotherVersionIsRefusedAtItsVersionLine) {
    // The expected text stops after "build ", which leaves the running binary's own build
    // identifier open. The version, format and data lines are damaged one at a time, so each
    // refusal has a single cause.
    expectRefused(damaged(replaceLine(text_, 2, "version 0.9 build 0123456789ab")), data(), 2,
                  "recorded by Velkora '0.9 build 0123456789ab', but this is '1.0 build ");
    expectRefused(damaged(replaceLine(text_, 1, "velkora-recording 7")), data(), 1, "format '7'");
    expectRefused(damaged(replaceLine(text_, 3, "data 00000000")), data(), 3,
                  "recorded with other game data");
}

TEST(ReplayTest, OptionsThatComeFromTheRecordingAreRefusedBesideIt) {
    // The first element spells out its type so that the list's element type can be deduced; the
    // others then convert to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--replay", "r.rec", "--seed", "1"},
          {"--replay", "r.rec", "--autopilot", "drive"},
          {"--replay", "r.rec", "--script", "s.txt"},
          {"--replay", "r.rec", "--now", "2027-01-01T00:00:00"},
          {"--replay", "r.rec", "--dt", "0.1"},
          {"--replay", "r.rec", "--daily"},
          {"--replay", "r.rec", "--ads", "off"},
          {"--replay", "r.rec", "--scene", "race"},
          {"--replay", "r.rec", "--record", "s.rec"},
          {"--replay", "r.rec", "--dev"},
          {"--replay", "r.rec", "--promo", "off"},
          {"--record", "r.rec", "--promo", "https://example.org/s.json"},
          {"--record"},
          {"--replay"},
          {"--daily", "--scene", "garage"}}) {
        const test::RunResult r = runVelkora(args);
        // Status 2 stands for a refused command line, as against 1 for a recording that can't be
        // read or written, checked below.
        EXPECT_EQ(r.exitCode, 2) << args.back() << ": " << r.err;
    }
    TempDir dir;
    const test::RunResult missing =
        runVelkora({"--headless", "--data-dir", dir.str(), "--replay", (dir.path() / "none.rec").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.rec: can't read the recording"), std::string::npos) << missing.err;
    // The parent folders don't exist, so the recording can't be created, and the run has to report
    // that through its exit status.
    const test::RunResult unwritable =
        runVelkora({"--headless", "--data-dir", dir.str(), "--quit-after", "0.1", "--record",
                    (dir.path() / "no" / "such" / "r.rec").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("can't be written"), std::string::npos) << unwritable.err;
}

// The daily run: no --seed, so only the date can make two runs alike.
TEST(DailyRunEndToEndTest, TheSameDayIsTheSameRaceAndAnotherDayIsAnother) {
    TempDir dir;
    // Each run has its own data folder, so no saved progress passes from one to the next and the
    // date given by --now is the only other difference.
    auto daily = [&](const std::string& now, const std::string& folder) {
        return run({"--data-dir", (dir.path() / folder).string(), "--daily", "--now", now, "--autopilot",
                    "crash", "--quit-after", "60"});
    };
    const nlohmann::json morning = daily("2027-03-14T08:00:00", "a");
    const nlohmann::json evening = daily("2027-03-14T21:45:10", "b");
    const nlohmann::json nextDay = daily("2027-03-15T08:00:00", "c");
    // The race has to be finished, so that the scores compared below are final ones.
    ASSERT_EQ(morning.value("race_state", ""), "over") << morning;
    EXPECT_EQ(evening, morning);
    EXPECT_NE(nextDay.value("score", 0), morning.value("score", 0)) << "other traffic, another race";

    // The key ends in the date of the run, 2027-03-14 written as 20270314. Folder "a" saw a single
    // daily race, so its best must be that race's score.
    const test::RunResult best =
        runVelkora({"prefs", "get", "dailyrun.best.20270314", "--data-dir", (dir.path() / "a").string()});
    EXPECT_EQ(best.exitCode, 0);
    EXPECT_EQ(best.out, std::to_string(morning.value("score", 0)) + "\n");

    // Chosen in the menus after a race of the player's own, it is the same race again (only the
    // distance may end a metre apart: something of the race before carries over into the next).
    const fs::path walk = dir.path() / "walk.txt";
    // A two-way race of the player's own comes first and is left for the garage at 45 seconds; the
    // daily run is chosen at 51. Quitting at 115 leaves it 64 seconds, more than the 60 of the
    // morning run it is compared with.
    writeFile(walk, "3.0  click Menu/Splash\n"
                    "3.2  click Menu/Rewards/DailyReward/Window/Claim\n"
                    "3.3  click Menu/Rewards/DailyReward/ClaimPopup/Window/Ok\n"
                    "3.5  click Menu/Garage/GarageScreen/Play\n"
                    "4.0  click Menu/GameType/Window/TwoWays\n"
                    "4.5  click Menu/Location/Window/WorldB\n"
                    "45   click RaceHud/GameOver/Window/Garage\n"
                    "50   click Menu/Garage/GarageScreen/Play\n"
                    "51   click Menu/GameType/Window/Daily\n");
    nlohmann::json menus = run({"--data-dir", (dir.path() / "d").string(), "--now", "2027-03-14T12:00:00",
                                "--script", walk.string(), "--autopilot", "crash", "--quit-after", "115"});
    // Only the race's own results are compared, not the whole summary, because this session played
    // another race before the daily one.
    for (const char* key : {"race_state", "score", "close_overtakes"}) {
        EXPECT_EQ(menus[key], morning[key]) << key;
    }
    EXPECT_NEAR(menus.value("distance", 0.0), morning.value("distance", 0.0), 1.0);
}

} // namespace
} // namespace velkora
