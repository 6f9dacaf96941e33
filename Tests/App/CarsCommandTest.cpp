// `velkora cars show` and the --dev flag.
#include "App/CarsCommand.h"
#include "App/CommandLine.h"
#include "Source/DataControl/CarsDataObject.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/DataSerializer.h"
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace velkora::app {
namespace {

using test::runVelkora;
using test::TempDir;

TEST(CarsCommandTest, ParsesCarsShowAndTheDevFlag) {
    const auto show = parseCommandLine({"cars", "show", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(std::holds_alternative<CarsCommand>(show));
    EXPECT_EQ(std::get<CarsCommand>(show).dataDir, "/tmp/d");
    const auto run = parseCommandLine({"--dev", "--headless"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(run));
    EXPECT_TRUE(std::get<RunOptions>(run).dev);
    // An empty command line still parses as a run; std::get would throw if it held another
    // alternative.
    EXPECT_FALSE(std::get<RunOptions>(parseCommandLine({})).dev);
    // In turn: no subcommand, an unknown one, a stray argument, and an option without its value.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"cars"}, {"cars", "list"}, {"cars", "show", "extra"}, {"cars", "show", "--data-dir"}}) {
        EXPECT_TRUE(std::holds_alternative<UsageError>(parseCommandLine(bad))) << bad.back();
    }
}

// The stored progress with the catalogue's names, and null names for entries the catalogue lacks.
TEST(CarsCommandTest, TheSaveFileAsJsonNamesEachStoredEntry) {
    // Stored entries and catalogue slots are paired by index. The catalogue has one car against
    // two saved ones, so car 1 finds no slot, while both saved paints find theirs.
    CarsResourcesContainer catalogue;
    catalogue.carsDataSlots = {CarDataSlot{"Sparrow", {}, {}, {}}};
    catalogue.wheelsDataSlots = {WheelDataSlot{"Stock", {}, {}, 0}};
    catalogue.paintDataSlots = {PaintDataSlot{"Sunset", {}, {}, 0}, PaintDataSlot{"Arctic", {}, {}, 0}};
    CarsDataObject save;
    save.vehicleCreationModule = {"CarComet", "WheelSpoke", "PaintArctic", 40, 30, 25};
    // The order is speed, handling, braking, unlocked: {35, 20, 20, true} comes out below as speed
    // 35, handling 20, braking 20.
    save.carsSpecifications = {{35, 20, 20, true}, {40, 30, 25, true}};
    save.wheelsSpecifications = {{true}};
    save.paintsSpecification = {{true}, {false}};
    const nlohmann::json j = garageSaveToJson(save, &catalogue);
    EXPECT_EQ(j["vehicleCreator"]["bodyResourceName"], "CarComet");
    EXPECT_EQ(j["vehicleCreator"]["speed"], 40);
    // Asserted rather than expected, since j is const and indexing a const array past its end is
    // undefined.
    ASSERT_EQ(j["cars"].size(), 2u);
    // Comparing the whole object also fails on an extra or missing key, not just on a wrong value.
    EXPECT_EQ(j["cars"][0], (nlohmann::json{{"index", 0},
                                            {"slotName", "Sparrow"},
                                            {"isUnlocked", true},
                                            {"speed", 35},
                                            {"handling", 20},
                                            {"braking", 20}}));
    EXPECT_TRUE(j["cars"][1]["slotName"].is_null()) << "no such car in the catalogue";
    EXPECT_EQ(j["paints"][1], (nlohmann::json{{"index", 1}, {"slotName", "Arctic"}, {"isUnlocked", false}}));
    EXPECT_EQ(j["wheels"].size(), 1u);
}

TEST(CarsCommandTest, ShowPrintsTheFileOrOneClearLine) {
    TempDir dir;
    const auto file = dir.path() / "CarsData.dat";
    const auto missing = runVelkora({"cars", "show", "--data-dir", dir.str()});
    EXPECT_EQ(missing.exitCode, 1);
    // Exactly one newline means the error is a single line.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    EXPECT_NE(missing.err.find("no garage save file"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(file)) << "showing writes nothing";

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command runs.
    std::ofstream(file) << "not a record file";
    const auto damaged = runVelkora({"cars", "show", "--data-dir", dir.str()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
    EXPECT_NE(damaged.err.find("can't be read"), std::string::npos) << damaged.err;

    CarsDataObject save;
    save.vehicleCreationModule = {"CarSparrow", "WheelStock", "PaintSunset", 30, 20, 20};
    // The save holds no slot names, only figures and flags by index, so the name checked for car 1
    // has to come from the catalogue the command loads itself.
    save.carsSpecifications = {{30, 20, 20, true}, {35, 25, 25, false}};
    save.wheelsSpecifications = {{true}, {true}, {false}};
    save.paintsSpecification = {{true}};
    // Replaces the damaged text at the same path; the remaining checks need this write to succeed.
    ASSERT_TRUE(DataSerializer::WriteToBinaryFile(file, save));
    const auto shown = runVelkora({"cars", "show", "--data-dir", dir.str()});
    // Stops here on failure and shows the error text, because parsing output that isn't JSON would
    // throw and hide the cause.
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const nlohmann::json j = nlohmann::json::parse(shown.out);
    EXPECT_EQ(j["cars"][1]["slotName"], "Comet") << "names from the shipped catalogue";
    EXPECT_EQ(j["cars"][1]["isUnlocked"], false);
    // Index 2 is the third wheel, the only one saved as locked, so a shifted index would show up
    // here.
    EXPECT_EQ(j["wheels"][2]["isUnlocked"], false);
    EXPECT_EQ(j["vehicleCreator"]["paintResourceName"], "PaintSunset");
}

} // namespace
} // namespace velkora::app
