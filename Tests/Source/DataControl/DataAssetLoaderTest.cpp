/*
 * Checks that JSON documents fill the data containers, and that a faulty document leaves its
 * container as it was. The catalogue tests start from one valid document, and each faulty case
 * makes one small edit to its own copy, so the reported problem can come only from that edit. The
 * apply functions return an empty string on success and otherwise text that names the field at
 * fault. loadFile does the same for a file on disk, but returns a bool and writes the problem to
 * the log.
 */
#include "Source/DataControl/DataAssetLoader.h"
#include "Engine/Core/Log.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Tests/Source/DataControl/CatalogueFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

using namespace velkora;
using nlohmann::json;

namespace {

// Builds a car entry that passes validation: each default is below its limit, and the speed limit
// and hit points are above 0. isUnlocked is left out, and the valid catalogue still loads, so that
// field is optional. Two entries in one catalogue need different templates, because a repeated one
// is refused.
json car(const char* name, const char* templ) {
    return {{"slotName", name},
            {"garageCarTemplate", templ},
            {"price", 0},
            {"diaprice", 0},
            {"speedDefaultVal", 30},
            {"speedLimitVal", 45},
            {"handlingDefaultVal", 20},
            {"handlingLimitVal", 40},
            {"brakingDefaultVal", 20},
            {"brakingLimitVal", 40},
            {"cruisespeed", 55},
            {"maxhitpoints", 100}};
}

// Holds two cars, so that cases can address cars[1] and repeat the first car's template, and no
// vehicleCreator, so the loader has to pick the default items. It is returned by value, so a test
// may edit its copy freely.
json catalogue() {
    return {
        {"cars", {car("Sparrow", "CarSparrow"), car("Comet", "CarComet")}},
        {"wheels",
         {{{"slotName", "Stock"},
           {"garageWheelTemplate", "WheelStock"},
           {"wheelIconSprite", "I"},
           {"wheelprice", 0}}}},
        {"paints",
         {{{"slotName", "Sunset"},
           {"garagePaintTemplate", "PaintSunset"},
           {"garagePaintColor", {1, 0.3, 0, 1}},
           {"paintprice", 0}}}},
    };
}

TEST(DataAssetLoaderTest, AValidCatalogueFillsTheContainer) {
    CarsResourcesContainer c;
    json doc = catalogue();
    // Only the second car is changed, and the two prices differ from each other and from the
    // helper's zeros, so a mix-up of fields or of cars would show.
    doc["cars"][1]["price"] = 3500;
    doc["cars"][1]["diaprice"] = 2;
    doc["cars"][1]["isUnlocked"] = true;
    ASSERT_EQ(DataAssetLoader::applyCarsCatalogue(doc, c), "");
    ASSERT_EQ(c.carsDataSlots.size(), 2u);
    const CarDataSlot& comet = c.carsDataSlots[1];
    EXPECT_EQ(comet.slotName, "Comet");
    EXPECT_EQ(comet.carObject.garageCarTemplate, "CarComet");
    // The values follow the order price, diaprice, then default and limit for speed (30, 45),
    // handling (20, 40) and braking (20, 40), then cruisespeed and maxhitpoints.
    EXPECT_EQ(comet.carData, (PermanentCarData{3500, 2, 30, 45, 20, 40, 20, 40, 55, 100}));
    // The closing true comes from the isUnlocked set above. The three levels are the defaults 30,
    // 20 and 20; the limits 45, 40 and 40 play no part.
    EXPECT_EQ(comet.carSpecs, (CarSpecifications{30, 20, 20, true})) << "a new car starts at its defaults";
    EXPECT_EQ(c.paintDataSlots[0].paintObject.garagePaintColor, glm::vec4(1.0f, 0.3f, 0.0f, 1.0f));
    // The first car is taken, although Comet is the one marked as unlocked, and the levels 30, 20,
    // 20 are that first car's default values.
    EXPECT_EQ(c.vehicleCreator, (VehicleCreatorModule{"CarSparrow", "WheelStock", "PaintSunset", 30, 20, 20}))
        << "without an authored choice the default items are chosen";
}

// The expected text is a fragment searched for anywhere in the returned problem, so some cases pin
// the full message and others only the path of the field. Indexes in a path count from zero:
// cars[1] is Comet.
TEST(DataAssetLoaderTest, AFaultyCatalogueNamesTheProblemAndChangesNothing) {
    using Edit = void (*)(json&);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything and work
        // only on the document passed to them.
        Edit edit;
        std::string problem;
    };
    // Field names are matched by case: cruiseSpeed is refused beside the valid cruisespeed instead
    // of being ignored. Prices may use the full unsigned 32-bit range, while the speed, handling
    // and braking values have narrower limits.
    const Case cases[] = {
        {"not an object", [](json& d) { d = json::array(); }, "the document: expected an object"},
        {"no cars", [](json& d) { d["cars"] = json::array(); }, "cars: expected 1 to 255 entries, got 0"},
        {"no paints", [](json& d) { d.erase("paints"); }, "paints: missing"},
        {"a misspelt field", [](json& d) { d["cars"][1]["cruiseSpeed"] = 60; },
         "cars[1].cruiseSpeed: unknown field"},
        {"a negative price", [](json& d) { d["cars"][1]["price"] = -5; },
         "cars[1].price: expected an integer in 0..4294967295, got -5"},
        {"a fractional price", [](json& d) { d["wheels"][0]["wheelprice"] = 1.5; }, "wheels[0].wheelprice"},
        {"a track above 65535", [](json& d) { d["cars"][0]["speedLimitVal"] = 70000; },
         "cars[0].speedLimitVal"},
        {"a default above its limit", [](json& d) { d["cars"][0]["brakingDefaultVal"] = 50; },
         "cars[0].brakingDefaultVal: is 50, above brakingLimitVal 40"},
        {"no top speed",
         [](json& d) {
             // Both values go to 0. With the default left at 30, the rule that a default may not
             // exceed its limit would be broken as well, and the report could name that instead.
             d["cars"][0]["speedLimitVal"] = 0;
             d["cars"][0]["speedDefaultVal"] = 0;
         },
         "cars[0].speedLimitVal: must be above 0"},
        {"no hit points", [](json& d) { d["cars"][0]["maxhitpoints"] = 0; }, "cars[0].maxhitpoints"},
        {"a template used twice", [](json& d) { d["cars"][1]["garageCarTemplate"] = "CarSparrow"; },
         "cars[1]: the template 'CarSparrow' is used twice"},
        {"an empty name", [](json& d) { d["cars"][1]["slotName"] = ""; },
         "cars[1].slotName: must not be empty"},
        {"a colour out of range", [](json& d) { d["paints"][0]["garagePaintColor"][1] = 3; },
         "paints[0].garagePaintColor[1]: expected a number in 0..1, got 3"},
        {"a colour of three channels",
         [](json& d) {
             // Each channel is within 0..1, so only the count of 3 is wrong. The odd "4 to 4" is
             // the wording for lists with a range, such as 1 to 255, used with equal bounds.
             d["paints"][0]["garagePaintColor"] = {1, 1, 1};
         },
         "paints[0].garagePaintColor: expected 4 to 4 entries, got 3"},
        {"a choice of an unknown car",
         [](json& d) {
             // The wheel and the paint exist in the catalogue, so the unknown car is the only
             // fault. A choice must name items of the same document.
             d["vehicleCreator"] = {{"bodyResourceName", "CarNone"},
                                    {"wheelResourceName", "WheelStock"},
                                    {"paintResourceName", "PaintSunset"},
                                    {"speed", 30},
                                    {"handling", 20},
                                    {"braking", 20}};
         },
         "vehicleCreator.bodyResourceName: 'CarNone' names no item of the catalogue"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CarsResourcesContainer c;
        test::fillCatalogue(c);
        json doc = catalogue();
        k.edit(doc);
        const std::string problem = DataAssetLoader::applyCarsCatalogue(doc, c);
        EXPECT_NE(problem.find(k.problem), std::string::npos) << problem;
        // The fixture's catalogue has three cars and the document two, so a count of 3 together
        // with the first template CarT0 shows that neither the size nor the contents were
        // replaced.
        EXPECT_EQ(c.carsDataSlots.size(), 3u) << "the container is untouched";
        EXPECT_EQ(c.carsDataSlots[0].carObject.garageCarTemplate, "CarT0");
    }
}

// A tuning document may give just some of the fields. A list that is given replaces the old one
// and doesn't extend it: gearsRatios starts with five entries and ends with exactly the two from
// the document.
TEST(DataAssetLoaderTest, GameDataChangesOnlyTheFieldsGiven) {
    GameDataContainer game;
    const json doc = {{"translateSpeed", 3.0},
                      {"gearsRatios", {1.0, 0.5}},
                      {"gameType", "TWO_WAYS"},
                      {"tilesWorldA_Templates", {"TileA"}},
                      {"tilesPoolSize", 4}};
    ASSERT_EQ(DataAssetLoader::applyGameData(doc, game), "");
    EXPECT_FLOAT_EQ(game.translateSpeed, 3.0f);
    EXPECT_EQ(game.gearsRatios, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(game.gameType, GAME_TYPE::TWO_WAYS);
    EXPECT_EQ(game.tilesWorldA_Templates, (std::vector<std::string>{"TileA"}));
    EXPECT_EQ(game.tilesPoolSize, 4);
    // 1000 and 50 are the values a new GameDataContainer starts with, so this test has to follow
    // if those defaults change.
    EXPECT_FLOAT_EQ(game.vehicleMass, 1000.0f) << "absent fields keep their values";
    EXPECT_EQ(game.trafficPoolSize, 50);
}

TEST(DataAssetLoaderTest, FaultyTuningIsRefusedWhole) {
    struct Case {
        const char* name;
        json doc;
        std::string problem;
    };
    // Several cases sit just outside a limit: 23 gears where 22 are allowed, or a pool of 0 where
    // 1 is the least. 1e300 and -1e39 are valid doubles, but a float ends near 3.4e38. The
    // reversed range gives only its minimum, 30, so the loader must compare it with the maximum
    // the container already holds.
    const Case cases[] = {
        {"no gears",
         {{"translateSpeed", 3.0}, {"gearsRatios", json::array()}},
         "gearsRatios: expected 1 to 22"},
        {"too many gears",
         {{"gearsRatios", std::vector<float>(23, 1.0f)}},
         "gearsRatios: expected 1 to 22 entries"},
        {"a zero ratio", {{"gearsRatios", {1.0, 0}}}, "gearsRatios[1]: expected a number in 0.001"},
        {"no tiles", {{"tilesPoolSize", 0}}, "tilesPoolSize: expected an integer in 1..255"},
        {"a pool larger than 8 bits", {{"trafficPoolSize", 300}}, "trafficPoolSize"},
        {"an unknown game type",
         {{"gameType", "SIDEWAYS"}},
         "gameType: expected \"ONE_WAY\" or \"TWO_WAYS\""},
        {"a number as text", {{"vehicleMass", "heavy"}}, "vehicleMass: expected a number"},
        {"a number beyond float range",
         {{"wheelRotationMultiplier", 1e300}},
         "wheelRotationMultiplier: 1e+300 is beyond the range of a float"},
        {"a negative number beyond float range",
         {{"yAxisSpawnOffset", -1e39}},
         "yAxisSpawnOffset: -1e+39 is beyond the range of a float"},
        {"a reversed range", {{"minSpeedMappedApplyVal", 30}}, "minSpeedMappedApplyVal: is above"},
        {"an empty tile name",
         {{"tilesWorldB_Templates", {"TileB", ""}}},
         "tilesWorldB_Templates[1]: must not be empty"},
        {"no spawn rhythm", {{"spawnDelayTimer", 0}}, "spawnDelayTimer"},
        {"a misspelt field", {{"trafficPoolSise", 10}}, "trafficPoolSise: unknown field"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameDataContainer game;
        const std::string problem = DataAssetLoader::applyGameData(k.doc, game);
        EXPECT_NE(problem.find(k.problem), std::string::npos) << problem;
        // The first case is the telling one: it pairs a valid translateSpeed of 3.0 with an empty
        // gear list. If fields were stored before the whole document had passed, the speed could
        // end at 3.0 instead of the starting 0.4.
        EXPECT_FLOAT_EQ(game.translateSpeed, 0.4f) << "nothing of a refused document is applied";
        EXPECT_EQ(game.gearsRatios.size(), 5u);
    }
}

// Covers the four smaller documents with an accepted case each, and all but the UI with a refused
// one too: a volume out of range, a number in place of a string, and a misspelt key.
TEST(DataAssetLoaderTest, ResourceListsAndSettings) {
    SettingsDataContainer settings;
    EXPECT_EQ(
        DataAssetLoader::applySettings({{"buttonsSensitivity", 3}, {"buttonsControls", "Pad"}}, settings),
        "");
    EXPECT_FLOAT_EQ(settings.buttonsSensitivity, 3.0f);
    EXPECT_EQ(settings.buttonsControls, "Pad");
    EXPECT_NE(DataAssetLoader::applySettings({{"musicVolume", 2}}, settings).find("musicVolume"),
              std::string::npos);
    // 0.5 is the starting volume. The accepted document above didn't mention it, and the refused
    // one must not change it.
    EXPECT_FLOAT_EQ(settings.musicVolume, 0.5f);

    AudioDataContainer audio;
    EXPECT_EQ(DataAssetLoader::applyAudio({{"crashSounds", {"c1", "c2"}}, {"hitSound", "hit"}}, audio), "");
    EXPECT_EQ(audio.crashSounds, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(audio.hitSound, "hit");
    EXPECT_NE(DataAssetLoader::applyAudio({{"hitSound", 3}}, audio).find("hitSound: expected a string"),
              std::string::npos);

    UiDataContainer ui;
    EXPECT_EQ(DataAssetLoader::applyUi({{"upgradeButton", "Up"}}, ui), "");
    EXPECT_EQ(ui.upgradeButton, "Up");
    TrafficResourcesContainer traffic;
    EXPECT_EQ(DataAssetLoader::applyTraffic({{"trafficCars", {"Van", "Bus"}}}, traffic), "");
    EXPECT_EQ(traffic.trafficCars, (std::vector<std::string>{"Van", "Bus"}));
    EXPECT_NE(DataAssetLoader::applyTraffic({{"trafficCar", {"Van"}}}, traffic).find("unknown field"),
              std::string::npos);
}

// Whatever stage fails, be it finding the file, its size, the parsing, the depth or a value, the
// outcome has the same shape: false, one error line, and a container that keeps its old list.
TEST(DataAssetLoaderTest, UnreadableFilesGiveOneLineNamingTheFile) {
    test::TempDir dir;
    // Returns the path so that a file can be written from within the case table. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the path is
    // used. Binary mode keeps the byte count exact for the size limit.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
        return dir.path() / name;
    };
    std::string deep;
    for (int i = 0; i < DataAssetLoader::kMaxDepth + 1; ++i) {
        // Each round adds one pair of brackets around the text. With the limit of 16 this makes 17
        // nested arrays, and the object around them in the case below adds one more level.
        deep = "[" + deep + "]";
    }
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string problem;
    };
    // The oversized file is one byte above the limit. The comma before the closing bracket in
    // bad.json is a syntax error in JSON, and 1e999 is well formed but larger than a double can
    // hold, so it too is reported as a parsing problem.
    const Case cases[] = {
        {"missing", dir.path() / "none.json", "the file is missing"},
        {"too large", write("big.json", std::string(DataAssetLoader::kMaxAssetBytes + 1, ' ')),
         "larger than 1048576 bytes"},
        {"not JSON", write("bad.json", "{\"trafficCars\": [\"Van\",]}"),
         "not valid JSON: parse error at line 1"},
        {"too deep", write("deep.json", "{\"trafficCars\": " + deep + "}"), "nested deeper than 16 levels"},
        {"a wrong value", write("wrong.json", "{\"trafficCars\": \"Van\"}"),
         "trafficCars: expected an array"},
        {"a number that overflows", write("overflow.json", "{\"trafficCars\": [1e999]}"),
         "not valid JSON: number overflow parsing '1e999'"},
        {"a folder in its place", dir.path(), "it is a folder"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TrafficResourcesContainer traffic;
        traffic.trafficCars = {"Sedan"};
        // A new capture for each case, so the count of one line isn't raised by the cases before.
        engine::LogCapture log;
        EXPECT_FALSE(DataAssetLoader::loadFile(k.file, traffic, "using the built-in traffic cars"));
        ASSERT_EQ(log.lines().size(), 1u);
        const auto& line = log.lines()[0];
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        // rfind with a start position of 0 can match only at the very beginning, so this asks
        // whether the line starts with that text.
        EXPECT_EQ(line.text.rfind("Data asset '" + k.file.string() + "' can't be used: ", 0), 0u)
            << line.text;
        EXPECT_NE(line.text.find(k.problem), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("; using the built-in traffic cars"), std::string::npos) << line.text;
        EXPECT_EQ(traffic.trafficCars, (std::vector<std::string>{"Sedan"}));
    }
    TrafficResourcesContainer traffic;
    engine::LogCapture log;
    // The fallback text is empty because a good file writes no line that could carry it.
    EXPECT_TRUE(DataAssetLoader::loadFile(write("ok.json", "{\"trafficCars\": [\"Van\"]}"), traffic, ""));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(traffic.trafficCars, (std::vector<std::string>{"Van"}));
}

} // namespace
