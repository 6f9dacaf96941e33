// The whole way a player walks between races, from a script, through the velkora binary:
// launch, loading bar, splash, menus, race, game over, restart, game over, back to the garage
// (no splash), back key, quit panel, quit.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkora {
namespace {

std::vector<std::string> analyticsNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("event")) {
            names.push_back(j["event"].get<std::string>());
        }
    }
    return names;
}

int countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST(MenuWalkEndToEndTest, ScriptWalksFromLaunchThroughTwoRacesBackToTheGarageAndQuits) {
    test::TempDir dir;
    const auto script = dir.path() / "walk.txt";
    // The crash driver wrecks each race about 27 s after it starts (seed 1); the clicks wait well
    // past that.
    std::ofstream(script)
        << "3.0 click Menu/Splash\n"
           "3.2 click Menu/Rewards/DailyReward/Window/Claim\n" // a first launch's daily reward
           "3.3 click Menu/Rewards/DailyReward/ClaimPopup/Window/Ok\n"
           "3.5 click Menu/Garage/GarageScreen/Play\n"
           "4.0 click Menu/GameType/Window/OneWay\n"
           "4.5 click Menu/Location/Window/WorldA\n"
           "45 click RaceHud/GameOver/Window/Restart\n"
           "85 click RaceHud/GameOver/Window/Garage\n"
           "90 key down Escape\n"
           "90.1 key up Escape\n"
           "91 click Menu/Quit/Window/Yes\n";
    const auto run = test::runVelkora({"--headless", "--seed", "1", "--autopilot", "crash", "--script",
                                       script.string(), "--data-dir", (dir.path() / "data").string(),
                                       "--quit-after", "200", "--summary", "--list-ui"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("took no click"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no object at"), std::string::npos) << run.err;

    // The summary's elapsed time shows that the quit button ended the run, not --quit-after.
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> listed;
    nlohmann::json summary;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '{') {
            summary = nlohmann::json::parse(line, nullptr, false);
        } else if (line.find('\t') != std::string::npos) {
            listed.push_back(line);
        }
    }
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["scene"], "garage");
    EXPECT_LT(summary["elapsed"].get<double>(), 92.0);
    EXPECT_GT(summary["cash"].get<double>(), 250.0) << "both races paid out";

    // On quit the garage shows its screen and the quit question; the splash is not shown again.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Menu/Garage/GarageScreen/Play\tinteractable\tPlay"),
              listed.end())
        << run.out;
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Menu/Quit/Window/Yes\tinteractable\tYes"),
              listed.end());
    for (const std::string& l : listed) {
        EXPECT_NE(l.rfind("Menu/Splash", 0), 0u) << l;
    }

    auto events = analyticsNames(dir.path() / "data" / "analytics.jsonl");
    // The cross-promotion asks for its advertisement as it is created, before the start scene
    // starts; its events are not the menu's.
    std::erase_if(events, [](const std::string& e) { return e.starts_with("ZPADStart:"); });
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "trackReso:1280x720");
    EXPECT_EQ(events[1], "menuprogression:initloaded");
    for (const char* once :
         {"menuprogression:menuplayclicked", "menuprogression:garageplayclicked", "choosegametype:oneway",
          "menuprogression:gametypechosen", "chooselocation:grassworld", "menuprogression:locationchosen",
          "gameplay:restart"}) {
        EXPECT_EQ(countOf(events, once), 1) << once;
    }
    EXPECT_EQ(countOf(events, "gameplay:gamestarted"), 2);
    EXPECT_EQ(countOf(events, "gameplay:gameovershow"), 2);
}

} // namespace
} // namespace velkora
