// Whole races driven by the built-in autopilot: through the velkora binary (headless, as a
// player's launch would run) and, for the two-way game that the command line cannot choose,
// in-process on the same engine set-up.
#include "App/CommandLine.h"
#include "App/GameRunner.h"
#include "Content/ContentRegistry.h"
#include "Content/Data/DataAssets.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Analytics/AnalyticsSink.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Autopilot/AutopilotSystem.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/UI/GameOverPanel.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace velkora {
namespace {

using test::runVelkora;
using test::TempDir;

// One design event as it reached the analytics sink.
struct Event {
    double t = 0.0;
    std::string name;
    std::optional<double> value;
};

std::vector<Event> readAnalytics(const std::filesystem::path& file) {
    std::vector<Event> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("event")) {
            ADD_FAILURE() << "not an analytics line: " << line;
            continue;
        }
        Event e{j.value("t", 0.0), j["event"].get<std::string>(), std::nullopt};
        if (j.contains("value") && !j["value"].is_null()) {
            e.value = j["value"].get<double>();
        }
        events.push_back(e);
    }
    return events;
}

std::vector<Event> fromSink(const engine::MemoryAnalyticsSink& sink) {
    std::vector<Event> events;
    for (const engine::AnalyticsEvent& e : sink.events()) {
        events.push_back({e.t, e.name, e.value});
    }
    return events;
}

// The --summary line: the last line of the output that is a JSON object.
nlohmann::json summaryOf(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    nlohmann::json summary;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '{') {
            summary = nlohmann::json::parse(line, nullptr, false);
        }
    }
    return summary;
}

int count(const std::vector<Event>& events, const std::string& name) {
    int n = 0;
    for (const Event& e : events) {
        n += e.name == name ? 1 : 0;
    }
    return n;
}

const Event* find(const std::vector<Event>& events, const std::string& name) {
    for (const Event& e : events) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// Position of the first event of that name, or -1.
int indexOf(const std::vector<Event>& events, const std::string& name) {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Nearest integer, halves to the even neighbour, computed independently of the game's helper.
long roundHalfEven(double v) {
    const double lower = std::floor(v);
    const double fraction = v - lower;
    const long l = static_cast<long>(lower);
    if (fraction > 0.5) {
        return l + 1;
    }
    if (fraction < 0.5) {
        return l;
    }
    return l % 2 == 0 ? l : l + 1;
}

const char* const kCashEvents[] = {"gameover:distancecash", "gameover:overtakecash",
                                   "gameover:speedcash",    "gameover:oppositecash",
                                   "gameover:bonuscash",    "gameover:totalcashearned"};

// The end of a race declined at the continue offer: the events in their order, each once, and
// the cash events integral and adding up. Returns the cash events by name.
std::map<std::string, double> checkDeclinedRaceEvents(const std::vector<Event>& events) {
    std::map<std::string, double> cash;
    const char* const sequence[] = {"gameplay:gamestarted", "accidentcontinueprogression:panelshow",
                                    "accidentcontinueprogression:quit", "gameplay:gameovershow",
                                    "gameover:timetakensec"};
    int previous = -1;
    for (const char* name : sequence) {
        EXPECT_EQ(count(events, name), 1) << name;
        const int at = indexOf(events, name);
        EXPECT_GT(at, previous) << name << " out of order";
        previous = at;
    }
    for (const char* name :
         {"accidentcontinueprogression:quit_timeout", "accidentcontinueprogression:paydiamond",
          "accidentcontinueprogression:clickwatchvideo", "accidentcontinueprogression:watchsuccessful"}) {
        EXPECT_EQ(count(events, name), 0) << name << ": the offer was declined, nothing else";
    }
    const Event* shown = find(events, "gameplay:gameovershow");
    const Event* time = find(events, "gameover:timetakensec");
    EXPECT_TRUE(time && time->value) << "gameover:timetakensec carries the race time";
    if (time && time->value && shown) {
        EXPECT_EQ(*time->value, std::floor(*time->value)) << "whole seconds";
        EXPECT_GT(*time->value, 0.0);
        EXPECT_LE(*time->value, shown->t) << "the race time fits in the time since launch";
    }
    for (const char* name : kCashEvents) {
        EXPECT_EQ(count(events, name), 1) << name << ": the reward is booked once";
        const int at = indexOf(events, name);
        EXPECT_GT(at, previous) << name << " comes after the panel opened";
        const Event* e = find(events, name);
        if (!e || !e->value) {
            ADD_FAILURE() << name << " carries no value";
            continue;
        }
        EXPECT_EQ(*e->value, std::floor(*e->value)) << name << " is whole cash";
        EXPECT_GE(*e->value, 0.0) << name;
        cash[name] = *e->value;
    }
    if (cash.size() == std::size(kCashEvents)) {
        EXPECT_EQ(cash["gameover:totalcashearned"],
                  cash["gameover:distancecash"] + cash["gameover:overtakecash"] + cash["gameover:speedcash"] +
                      cash["gameover:oppositecash"] + cash["gameover:bonuscash"]);
    }
    return cash;
}

TEST(RaceEndToEndTest, CrashRaceIsDeclinedAndPaidOut) {
    TempDir dir;
    const auto result = runVelkora({"--headless", "--scene", "race", "--autopilot", "crash", "--seed", "1",
                                    "--data-dir", dir.str(), "--quit-after", "300", "--summary"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json summary = summaryOf(result.out);
    ASSERT_TRUE(summary.is_object()) << result.out;
    EXPECT_EQ(summary["scene"], "race");
    EXPECT_EQ(summary["race_state"], "over") << "the crash driver wrecks the car and declines the continue";

    const std::vector<Event> events = readAnalytics(dir.path() / "analytics.jsonl");
    std::map<std::string, double> cash = checkDeclinedRaceEvents(events);
    ASSERT_EQ(cash.size(), std::size(kCashEvents));

    // What the summary's race results allow to recompute.
    const double distance = summary["distance"].get<double>();
    EXPECT_GT(distance, 0.0);
    EXPECT_EQ(cash["gameover:distancecash"], roundHalfEven(0.1 * distance));
    EXPECT_EQ(cash["gameover:oppositecash"], 0.0) << "a one-way race has no opposite lane";
    // No nitro when crashing, so every overtake scores 50 times its place in its combo: n
    // overtakes score between 50 n (no combos) and 50 n(n+1)/2 (one combo), times 0.03 in cash.
    const long n = summary["close_overtakes"].get<long>();
    EXPECT_GE(cash["gameover:overtakecash"], roundHalfEven(0.03 * 50.0 * static_cast<double>(n)));
    EXPECT_LE(cash["gameover:overtakecash"], roundHalfEven(0.03 * 25.0 * static_cast<double>(n * (n + 1))));
    // The high-speed score is paid one for one and is part of the total score.
    EXPECT_LE(cash["gameover:speedcash"], summary["score"].get<double>());

    // A first launch starts with 250 cash; the panel pays twice the reward.
    EXPECT_EQ(summary["cash"].get<double>(), 250.0 + 2.0 * cash["gameover:totalcashearned"]);
    EXPECT_GT(cash["gameover:totalcashearned"], 0.0);
}

TEST(RaceEndToEndTest, DriveScoresCloseOvertakesInAFiveMinuteRace) {
    TempDir dir;
    const auto result = runVelkora({"--headless", "--scene", "race", "--autopilot", "drive", "--seed", "1",
                                    "--data-dir", dir.str(), "--quit-after", "300", "--summary"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json summary = summaryOf(result.out);
    ASSERT_TRUE(summary.is_object()) << result.out;
    EXPECT_GT(summary["close_overtakes"].get<int>(), 0);
    EXPECT_EQ(summary["race_state"], "running") << "the driver weaves through traffic without wrecking";
    EXPECT_GT(summary["distance"].get<double>(), 5000.0) << "five minutes at speed";
    EXPECT_EQ(summary["cash"].get<double>(), 250.0) << "nothing is paid while the race runs";
    const std::vector<Event> events = readAnalytics(dir.path() / "analytics.jsonl");
    EXPECT_EQ(count(events, "gameplay:gamestarted"), 1);
    EXPECT_EQ(count(events, "accidentcontinueprogression:panelshow"), 0);
}

// The game type comes from the data asset and the menu, which the command line does not reach;
// this race is built in-process with the two-way game chosen, as the menu would.
class RaceEndToEndTwoWayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Analytics::reset();
        auto sink = std::make_unique<engine::MemoryAnalyticsSink>();
        analytics = sink.get();
        engine::Analytics::setSink(std::move(sink));
        AnalyticsHelper::eventused.clear();
        GameOverPanel::shouldDoubleReward = false;
        engine::Random::seed(1);

        GameDataContainer& game = DataAssets::shared().game;
        savedType = game.gameType;
        game.gameType = GAME_TYPE::TWO_WAYS;

        app::RunOptions options;
        options.headless = true;
        options.ads = "off";
        app::installEngineSystems(runtime, options);
        registerContent(runtime);
        ASSERT_TRUE(installAutopilot(runtime, "drive"));
        ASSERT_TRUE(runtime.loadScene("race"));
    }
    void TearDown() override {
        runtime.shutdown();
        DataAssets::shared().game.gameType = savedType;
        engine::Analytics::reset();
        AnalyticsHelper::eventused.clear();
        GameOverPanel::shouldDoubleReward = false;
    }
    // Runs frames until `done` holds or `seconds` of virtual time pass; whether it held.
    template <typename F> bool runUntil(float seconds, F done) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) {
                return true;
            }
            runtime.frame(1.0f / 60.0f);
        }
        return done();
    }

    test::ScopedServices services;
    engine::Runtime runtime;
    engine::MemoryAnalyticsSink* analytics = nullptr; // owned by the analytics facade
    GAME_TYPE savedType = GAME_TYPE::ONE_WAY;
};

TEST_F(RaceEndToEndTwoWayTest, DrivingScoresOppositeLaneTimeThatTheGameOverPanelPays) {
    runUntil(300.0f, [] { return false; });
    RaceMaster* race = RaceMaster::instance.get();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(GameDataContainer::instance->gameType, GAME_TYPE::TWO_WAYS);
    EXPECT_TRUE(race->IsGameOn()) << "the driver keeps clear of the oncoming cars";
    EXPECT_GT(race->OppositeDirTime(), 0.0f);
    EXPECT_GT(race->OppositeDirScore(), 0);

    // Now into the traffic (an oncoming car wrecks the car at once), declining the continue.
    ASSERT_TRUE(installAutopilot(runtime, "crash"));
    const ProfileDataContainer* profile = ProfileDataContainer::instance;
    ASSERT_NE(profile, nullptr);
    const int cashBefore = profile->getUserCash();
    ASSERT_TRUE(runUntil(120.0f, [&] { return analytics->count("gameover:totalcashearned") > 0; }))
        << "no payout after two more minutes";
    EXPECT_FALSE(race->IsGameOn());

    std::map<std::string, double> cash = checkDeclinedRaceEvents(fromSink(*analytics));
    ASSERT_EQ(cash.size(), std::size(kCashEvents));
    EXPECT_EQ(cash["gameover:distancecash"], roundHalfEven(0.1 * race->DistanceTraveled()));
    EXPECT_EQ(cash["gameover:overtakecash"], roundHalfEven(0.03 * race->OvertakesScore()));
    EXPECT_EQ(cash["gameover:speedcash"], race->HighSpeedScore());
    EXPECT_EQ(cash["gameover:oppositecash"], roundHalfEven(5.0 * race->OppositeDirTime()));
    EXPECT_GT(cash["gameover:oppositecash"], 0.0);
    EXPECT_EQ(cash["gameover:bonuscash"], roundHalfEven(0.1 * race->bonusPoints));
    EXPECT_EQ(profile->getUserCash(), cashBefore + 2 * static_cast<int>(cash["gameover:totalcashearned"]));
    EXPECT_EQ(profile->highestScoreTwoWays, race->TotalScore()) << "the two-way high score";
}

} // namespace
} // namespace velkora
