/*
 * Loads the data assets from a folder and checks both outcomes: the shipped files load silently
 * and form a consistent catalogue, while unreadable or absent files leave usable built-in values.
 * Loading happens in the DataAssets constructor, so a log capture has to be created before it.
 * Other tests cross-check the loaded names, against one another and against the procedural clips,
 * and compare the built-in starter with the shipped one.
 */
#include "Content/Data/DataAssets.h"
#include "Content/Audio/ProceduralAudio.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/GameData.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace velkora;

namespace {

std::filesystem::path shippedAssets() {
    return engine::Services::contentFolder() / "Data";
}

TEST(DataAssetsTest, TheShippedAssetsLoadWithoutComplaint) {
    engine::LogCapture log;
    DataAssets assets(shippedAssets());
    // Each captured line becomes a failure with its own text, so a warning fails the test as
    // surely as an error.
    for (const auto& line : log.lines()) {
        ADD_FAILURE() << line.text;
    }
    // BrokenAssetsLeaveThePlayableBuiltIns expects the opposite value, so the flag tells the two
    // kinds of load apart.
    EXPECT_FALSE(assets.cars.isSaveFileProtected());
    EXPECT_GE(assets.cars.carsDataSlots.size(), 8u);
    EXPECT_EQ(assets.cars.wheelsDataSlots.size(), 6u);
    EXPECT_EQ(assets.cars.paintDataSlots.size(), 10u);
    EXPECT_EQ(assets.containers().size(), 7u);
    EXPECT_TRUE(assets.audio.hasClipResolver());
}

// The catalogue climbs: every car costs more than the one before and is at least as fast, the
// starter is free, upgrades land on the 5-point grid, and every car cruises fast enough for
// traffic to appear without the player touching the gas.
TEST(DataAssetsTest, TheCatalogueIsAProgression) {
    DataAssets assets(shippedAssets());
    const auto& cars = assets.cars.carsDataSlots;
    // Slot 0 is the starter, so it must cost nothing in either currency.
    EXPECT_EQ(cars[0].carData.price, 0u);
    EXPECT_EQ(cars[0].carData.diaprice, 0u);
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i].slotName);
        const PermanentCarData& d = cars[i].carData;
        for (auto [def, lim] : {std::pair{d.speedDefaultVal, d.speedLimitVal},
                                std::pair{d.handlingDefaultVal, d.handlingLimitVal},
                                std::pair{d.brakingDefaultVal, d.brakingLimitVal}}) {
            EXPECT_LT(def, lim);
            // The distance has to be a whole number of upgrade steps. With steps of 5, going from
            // 40 to 75 takes exactly seven upgrades, while a limit of 77 could not be hit exactly.
            EXPECT_EQ((lim - def) % GameData::upgradePercentage, 0);
            EXPECT_LE(lim, 100) << "the modules map levels 0..100";
        }
        // Levels are converted to the speed scale first, because cruisespeed is not given in
        // levels.
        const float topShown = d.speedLimitVal * GameData::rawToRealSpeedMultiplier;
        EXPECT_LT(d.cruisespeed, topShown);
        EXPECT_GE(d.cruisespeed, assets.game.startSpawnSpeed);
        EXPECT_GT(d.maxhitpoints, 0);
        if (i > 0) {
            const PermanentCarData& prev = cars[i - 1].carData;
            // Only this comparison is strict. The values below may repeat from one car to the next
            // but must not drop.
            EXPECT_GT(d.price, prev.price);
            EXPECT_GE(d.diaprice, prev.diaprice);
            EXPECT_GE(d.speedLimitVal, prev.speedLimitVal);
            EXPECT_GE(d.cruisespeed, prev.cruisespeed);
        }
    }
    EXPECT_GE(cars.back().carData.speedLimitVal * GameData::rawToRealSpeedMultiplier,
              static_cast<float>(GameData::requiredSpeedForUltrasonic))
        << "the best car reaches the top speed band";
    for (const auto* list : {&assets.cars.wheelsDataSlots}) {
        for (size_t i = 1; i < list->size(); ++i) {
            EXPECT_GE((*list)[i].wheelprice, (*list)[i - 1].wheelprice);
        }
    }
    // Starts at 1 because each entry is compared with the one before. Equal neighbouring prices
    // are allowed.
    for (size_t i = 1; i < assets.cars.paintDataSlots.size(); ++i) {
        EXPECT_GE(assets.cars.paintDataSlots[i].paintprice, assets.cars.paintDataSlots[i - 1].paintprice);
    }
}

TEST(DataAssetsTest, ResourceNamesAreUniqueAndKnown) {
    DataAssets assets(shippedAssets());
    std::set<std::string> templates;
    // One set takes cars, wheels, paints, tiles and traffic cars alike, so a paint that shares its
    // name with a car fails too. The name is printed on failure.
    auto add = [&](const std::string& name) { EXPECT_TRUE(templates.insert(name).second) << name; };
    for (const auto& s : assets.cars.carsDataSlots) {
        add(s.carObject.garageCarTemplate);
    }
    for (const auto& s : assets.cars.wheelsDataSlots) {
        add(s.wheelObject.garageWheelTemplate);
    }
    for (const auto& s : assets.cars.paintDataSlots) {
        add(s.paintObject.garagePaintTemplate);
    }
    // The loop goes over pointers, which avoids copying the lists.
    for (const auto* list : {&assets.game.tilesWorldA_Templates, &assets.game.tilesWorldB_Templates,
                             &assets.traffic.trafficCars}) {
        for (const auto& name : *list) {
            add(name);
        }
    }
    const AudioDataContainer& a = assets.audio;
    // The single clips come first and the lists are appended below, so one loop can check all
    // these names.
    std::vector<std::string> clips = {a.tapstart,          a.purchaseSound, a.buttonClickSound,
                                      a.upgradeClickSound, a.engineSound,   a.nitroSound,
                                      a.respawnSound,      a.hitSound,      a.gearShiftSound,
                                      a.skidSound,         a.destroyedSound};
    for (const auto* list : {&a.menuMusicClips, &a.raceMusicClips, &a.crashSounds}) {
        EXPECT_GE(list->size(), 3u) << "the last entry of a list is never drawn";
        clips.insert(clips.end(), list->begin(), list->end());
    }
    for (const auto& clip : clips) {
        // A misspelt name in the data would otherwise surface only when the clip is requested, as
        // a null clip and an error line.
        EXPECT_TRUE(ProceduralAudio::isKnown(clip)) << clip;
    }
    EXPECT_GE(assets.game.tilesWorldA_Templates.size(), 3u);
}

TEST(DataAssetsTest, TheBuiltInCatalogueIsTheShippedStarter) {
    DataAssets shipped(shippedAssets());
    CarsResourcesContainer builtIn;
    // Fills an empty container without reading a file, so this test catches the code and the
    // shipped data drifting apart.
    DataAssets::applyBuiltInCatalogue(builtIn);
    // at() throws on an empty list, which fails the test instead of reading past the end.
    const CarDataSlot& a = builtIn.carsDataSlots.at(0);
    const CarDataSlot& b = shipped.cars.carsDataSlots.at(0);
    EXPECT_EQ(a.slotName, b.slotName);
    EXPECT_EQ(a.carObject.garageCarTemplate, b.carObject.garageCarTemplate);
    // Data and specs are compared as whole structs, so a changed number in just one of the two
    // places is enough to fail.
    EXPECT_EQ(a.carData, b.carData);
    EXPECT_EQ(a.carSpecs, b.carSpecs);
    EXPECT_EQ(builtIn.wheelsDataSlots.at(0).wheelObject.garageWheelTemplate,
              shipped.cars.wheelsDataSlots.at(0).wheelObject.garageWheelTemplate);
    EXPECT_EQ(builtIn.paintDataSlots.at(0).paintObject.garagePaintTemplate,
              shipped.cars.paintDataSlots.at(0).paintObject.garagePaintTemplate);
    EXPECT_EQ(builtIn.paintDataSlots.at(0).paintObject.garagePaintColor,
              shipped.cars.paintDataSlots.at(0).paintObject.garagePaintColor);
    EXPECT_EQ(builtIn.vehicleCreator, shipped.cars.vehicleCreator);
}

TEST(DataAssetsTest, BrokenAssetsLeaveThePlayableBuiltIns) {
    test::TempDir dir;
    // This JSON is cut off and cannot be parsed, while Traffic.json is valid. The other assets
    // have no file in the folder at all.
    std::ofstream(dir.path() / "CarsCatalogue.json") << "{\"cars\": [";
    std::ofstream(dir.path() / "Traffic.json") << "{\"trafficCars\": [\"Van\"]}";
    engine::LogCapture log;
    DataAssets assets(dir.path());
    int errors = 0;
    for (const auto& line : log.lines()) {
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    }
    // The truncated catalogue gives one error and the four absent files, for game, audio, settings
    // and ui, give one each: 1 + 4 = 5. Traffic adds none.
    EXPECT_EQ(errors, 5) << "one line for each of the five unusable assets";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, (dir.path() / "CarsCatalogue.json").string()));
    EXPECT_TRUE(assets.cars.isSaveFileProtected());
    // Nothing from the damaged file is kept. The single car is the built-in one.
    EXPECT_EQ(assets.cars.carsDataSlots.size(), 1u);
    // One bad asset does not stop a good one from loading, and the loaded list replaces the
    // built-in list instead of extending it.
    EXPECT_EQ(assets.traffic.trafficCars, (std::vector<std::string>{"Van"}));
    EXPECT_EQ(assets.game.tilesWorldA_Templates.size(), 3u);
    EXPECT_FALSE(assets.audio.crashSounds.empty());
    EXPECT_FALSE(assets.settings.buttonsControls.empty());
    EXPECT_FALSE(assets.ui.paintSlotButton.empty());
}

} // namespace
