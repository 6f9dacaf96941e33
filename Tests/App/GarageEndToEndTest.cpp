// The garage through the velkora binary, headless and scripted: purchases change the profile,
// the garage save file and the analytics exactly as a player's clicks would, the garage itself
// writes nothing until the run quits, and the next race builds the car the garage last showed.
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

std::vector<std::string> designEvents(const std::filesystem::path& file, const std::string& prefix) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event") && j["event"].get<std::string>().rfind(prefix, 0) == 0) {
            out.push_back(j["event"]);
        }
    }
    return out;
}

std::string prefsGet(const std::string& dir, const char* key) {
    std::string out = test::runVelkora({"prefs", "get", key, "--data-dir", dir}).out;
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return out;
}

TEST(GarageEndToEndTest, ScriptedPurchasesReachTheProfileTheSaveFileAndTheNextRace) {
    test::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    // A first launch, then the cash a few races would have paid.
    ASSERT_EQ(test::runVelkora({"--headless", "--data-dir", data, "--quit-after", "1"}).exitCode, 0);
    ASSERT_EQ(test::runVelkora({"prefs", "set", "usercash", "int", "3000", "--data-dir", data}).exitCode, 0);

    const std::string g = "Menu/Garage/GarageScreen/";
    const std::string nav = g + "Navigation/";
    const auto script = dir.path() / "garage.txt";
    std::ofstream(script) << "1.0 click Menu/Splash\n"
                          // A car too dear: 3,500 cash with 3,000 held.
                          << "1.5 click " << g << "NextCar\n"
                          << "2.0 click " << g << "Unlock/BuyCar\n"
                          << "2.5 click Menu/NeedMore/Window/Cancel\n"
                          << "3.0 click " << g
                          << "PrevCar\n"
                          // The first speed upgrade (500).
                          << "3.5 click " << nav << "UpgradesToggle\n"
                          << "4.0 click " << nav
                          << "UpgradesDrop/Speed/Upgrade\n"
                          // Graphite (500), bought with the buy button once the panel has reported.
                          << "4.5 click " << nav << "PaintToggle\n"
                          << "5.0 click " << nav << "PaintDrop/PaintSlotButton2\n"
                          << "6.0 click " << g
                          << "Buy\n"
                          // Turbine wheels (1,500).
                          << "6.5 click " << nav << "WheelsToggle\n"
                          << "7.0 click " << nav << "WheelsDrop/WheelSlotButton2\n"
                          << "8.0 click " << g
                          << "Buy\n"
                          // Cobalt (800) with 500 left: refused.
                          << "8.5 click " << nav << "PaintToggle\n"
                          << "9.0 click " << nav << "PaintDrop/PaintSlotButton3\n"
                          << "10.0 click " << g
                          << "Buy\n"
                          // Back to the bought Graphite for the race.
                          << "10.5 click " << nav << "PaintDrop/PaintSlotButton2\n";
    const auto run = test::runVelkora({"--headless", "--seed", "1", "--scene", "garage", "--data-dir", data,
                                       "--script", script.string(), "--quit-after", "11.5", "--list-ui"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("took no click"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no object at"), std::string::npos) << run.err;
    // The last refusal's pop-up is open at the quit.
    EXPECT_NE(run.out.find("Menu/NeedMore/Window/Confirm\tinteractable"), std::string::npos) << run.out;

    EXPECT_EQ(prefsGet(data, "usercash"), "500");
    EXPECT_EQ(prefsGet(data, "userdiamonds"), "3");
    EXPECT_EQ(prefsGet(data, "favoritecar"), "0");
    EXPECT_EQ(designEvents(dir.path() / "data" / "analytics.jsonl", "garagebuy:"),
              (std::vector<std::string>{"garagebuy:upgrade:speed", "garagebuy:paint:Graphite",
                                        "garagebuy:wheel:Turbine"}));

    const auto shown = test::runVelkora({"cars", "show", "--data-dir", data});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const auto cars = nlohmann::json::parse(shown.out);
    EXPECT_EQ(cars["cars"][0]["speed"], 35);
    EXPECT_EQ(cars["cars"][0]["handling"], 20);
    EXPECT_EQ(cars["cars"][1]["isUnlocked"], false);
    EXPECT_EQ(cars["paints"][2]["isUnlocked"], true);
    EXPECT_EQ(cars["paints"][3]["isUnlocked"], false);
    EXPECT_EQ(cars["wheels"][2]["isUnlocked"], true);
    EXPECT_EQ(cars["vehicleCreator"], (nlohmann::json{{"bodyResourceName", "CarSparrow"},
                                                      {"wheelResourceName", "WheelTurbine"},
                                                      {"paintResourceName", "PaintGraphite"},
                                                      {"speed", 35},
                                                      {"handling", 20},
                                                      {"braking", 20}}));

    // The next race builds that car from the catalogue: no look-up fails.
    const auto race = test::runVelkora({"--headless", "--scene", "race", "--data-dir", data, "--quit-after",
                                        "2", "--autopilot", "drive", "--verbose"});
    ASSERT_EQ(race.exitCode, 0) << race.err;
    EXPECT_EQ(race.err.find("not present in resources"), std::string::npos) << race.err;
}

// As a player would: three races from a fresh profile pay for the first speed upgrade, and the
// fourth race starts with it.
TEST(GarageEndToEndTest, RacesPayForTheFirstSpeedUpgradeAndTheNextRaceHasIt) {
    test::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string g = "Menu/Garage/GarageScreen/";
    const auto script = dir.path() / "walk.txt";
    // The crash driver wrecks each race within 40 s (seed 1).
    std::ofstream(script) << "3.0 click Menu/Splash\n"
                          << "3.5 click " << g << "Play\n"
                          << "4.0 click Menu/GameType/Window/OneWay\n"
                          << "4.5 click Menu/Location/Window/WorldA\n"
                          << "45 click RaceHud/GameOver/Window/Restart\n"
                          << "85 click RaceHud/GameOver/Window/Restart\n"
                          << "125 click RaceHud/GameOver/Window/Garage\n"
                          << "130 click " << g << "Navigation/UpgradesToggle\n"
                          << "130.5 click " << g << "Navigation/UpgradesDrop/Speed/Upgrade\n"
                          << "131 click " << g << "Play\n"
                          << "131.5 click Menu/GameType/Window/OneWay\n"
                          << "132 click Menu/Location/Window/WorldA\n";
    const auto run = test::runVelkora({"--headless", "--seed", "1", "--autopilot", "crash", "--script",
                                       script.string(), "--data-dir", data, "--quit-after", "140"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("took no click"), std::string::npos) << run.err;
    const auto events = designEvents(dir.path() / "data" / "analytics.jsonl", "g");
    std::vector<std::string> flow;
    for (const std::string& e : events) {
        if (e == "gameplay:gamestarted" || e.rfind("garagebuy:", 0) == 0) {
            flow.push_back(e);
        }
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"gameplay:gamestarted", "gameplay:gamestarted",
                                              "gameplay:gamestarted", "garagebuy:upgrade:speed",
                                              "gameplay:gamestarted"}));
    const auto cars = nlohmann::json::parse(test::runVelkora({"cars", "show", "--data-dir", data}).out);
    EXPECT_EQ(cars["cars"][0]["speed"], 35);
    EXPECT_EQ(cars["vehicleCreator"]["speed"], 35);
    EXPECT_GE(std::stoi(prefsGet(data, "usercash")), 0);
}

} // namespace
} // namespace velkora
