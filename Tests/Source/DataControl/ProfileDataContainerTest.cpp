/*
 * Checks the player's balances and best scores, first as plain arithmetic in memory, then through
 * the preference store. Saved values are read back after a relaunch, so they must have reached the
 * disk and not just the running store. The last test joins the profile with the car container
 * under a DataMaster and damages the preference file between two launches, to show that the two
 * kinds of progress are lost or kept separately.
 */
#include "Source/DataControl/ProfileDataContainer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/DataMaster.h"
#include "Tests/Source/DataControl/CatalogueFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

using namespace velkora;

namespace {

// Only subtraction stops at zero. Adding a negative amount can leave a negative balance: 3 plus -5
// gives -2.
TEST(ProfileDataContainerTest, BalancesAddFreelyAndNeverFallBelowZero) {
    using Op = std::function<void(ProfileDataContainer&)>;
    struct Case {
        const char* name;
        int cash, diamonds;
        Op op;
        int expectedCash, expectedDiamonds;
    };
    // Results above the int range stick at INT_MAX. Subtracting INT_MIN from 10 would
    // mathematically give 2147483658, which is past 2147483647, so the sum needs a wider type or a
    // check before it is stored.
    const Case cases[] = {
        {"subtract more cash than held", 200, 5, [](auto& p) { p.subtractCash(300); }, 0, 5},
        {"subtract all the cash", 200, 5, [](auto& p) { p.subtractCash(200); }, 0, 5},
        {"subtract some cash", 200, 5, [](auto& p) { p.subtractCash(50); }, 150, 5},
        {"add a negative amount", 200, 5, [](auto& p) { p.addUserCash(-5); }, 195, 5},
        {"add below zero", 3, 5, [](auto& p) { p.addUserCash(-5); }, -2, 5},
        {"add past the top", INT_MAX - 1, 5, [](auto& p) { p.addUserCash(10); }, INT_MAX, 5},
        {"subtract the lowest int", 10, 5, [](auto& p) { p.subtractCash(INT_MIN); }, INT_MAX, 5},
        {"subtract diamonds", 200, 5, [](auto& p) { p.subtractDiamonds(2); }, 200, 3},
        {"subtract more diamonds than held", 200, 5, [](auto& p) { p.subtractDiamonds(9); }, 200, 0},
        {"add diamonds", 200, 5, [](auto& p) { p.addUserDiamonds(10); }, 200, 15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ProfileDataContainer p;
        // The fields are set directly, so that each case depends on a single operation.
        p.userCash = k.cash;
        p.userDiamonds = k.diamonds;
        k.op(p);
        EXPECT_EQ(p.getUserCash(), k.expectedCash);
        EXPECT_EQ(p.getUserDiamonds(), k.expectedDiamonds);
    }
}

// An equal or lower score changes nothing: after 100, a 90 is ignored and 101 is taken. The two
// modes keep separate records, so raising one leaves the other at 40.
TEST(ProfileDataContainerTest, BestScoresOnlyRise) {
    ProfileDataContainer p;
    p.setHighestScoreOneWay(100);
    p.setHighestScoreOneWay(100);
    p.setHighestScoreOneWay(90);
    p.setHighestScoreTwoWays(40);
    EXPECT_EQ(p.highestScoreOneWay, 100);
    EXPECT_EQ(p.highestScoreTwoWays, 40);
    p.setHighestScoreOneWay(101);
    EXPECT_EQ(p.highestScoreOneWay, 101);
    EXPECT_EQ(p.highestScoreTwoWays, 40);
}

TEST(ProfileDataContainerTest, SavesToTheStoreAndLoadsBack) {
    test::ScopedServices services;
    engine::LogCapture log;
    {
        ProfileDataContainer p;
        p.initializeContainer();
        EXPECT_EQ(ProfileDataContainer::instance, &p);
        p.userCash = 1234;
        p.userDiamonds = 7;
        p.highestScoreOneWay = 900;
        p.highestScoreTwoWays = 1100;
        p.saveContainer();
        EXPECT_EQ(log.count("Saved profile"), 1);
    }
    // Destroying the registered container clears the shared pointer, so it doesn't dangle between
    // the two halves of the test.
    EXPECT_EQ(ProfileDataContainer::instance, nullptr);
    services.relaunch(); // what was saved is on disk
    auto& store = engine::Services::preferences();
    for (const char* key : {"usercash", "userdiamonds", "highscoreoneway", "highscoretwoways"}) {
        EXPECT_EQ(store.kindOf(key), engine::PreferenceKind::Int) << key;
    }
    ProfileDataContainer p;
    // Loading works on a container that was never initialised; it needs only the store.
    p.loadContainer();
    EXPECT_EQ(log.count("Loaded profile"), 1);
    EXPECT_EQ(p.getUserCash(), 1234);
    EXPECT_EQ(p.getUserDiamonds(), 7);
    EXPECT_EQ(p.highestScoreOneWay, 900);
    EXPECT_EQ(p.highestScoreTwoWays, 1100);
}

TEST(ProfileDataContainerTest, MissingKeysLoadAsZero) {
    test::ScopedServices services;
    engine::Preferences::setString("usercash", "lots"); // another kind counts as missing
    ProfileDataContainer p;
    // A new object holds 500 and 8, but a load replaces these with 0 when the keys are absent. The
    // first-launch balance of 250 and 3 therefore comes from the reset, not from the constructor
    // or the load.
    EXPECT_EQ(p.getUserCash(), 500) << "the value before any load";
    EXPECT_EQ(p.getUserDiamonds(), 8);
    p.loadContainer();
    EXPECT_EQ(p.getUserCash(), 0);
    EXPECT_EQ(p.getUserDiamonds(), 0);
    EXPECT_EQ(p.highestScoreOneWay, 0);
}

TEST(ProfileDataContainerTest, ResetGivesTheFirstLaunchBalanceAndSavesIt) {
    test::ScopedServices services;
    engine::LogCapture log;
    ProfileDataContainer p;
    p.userCash = 99999;
    p.highestScoreTwoWays = 5;
    // Resets and saves in one call, logging the reset first. The test never calls saveContainer
    // itself, yet the values are there after the relaunch.
    p.createContainerData();
    EXPECT_EQ(log.lines().front().text, "Reset Profile");
    EXPECT_EQ(log.count("Saved profile"), 1);
    EXPECT_EQ(p.getUserCash(), 250);
    EXPECT_EQ(p.getUserDiamonds(), 3);
    EXPECT_EQ(p.highestScoreTwoWays, 0);
    services.relaunch();
    EXPECT_EQ(engine::Preferences::getInt("usercash"), 250);
    EXPECT_EQ(engine::Preferences::getInt("userdiamonds"), 3);
}

// A damaged preference file is set aside by the store; the game starts as on a first launch, but
// the car progress, which lives in its own file, is loaded back.
TEST(ProfileDataContainerTest, ADamagedPreferenceFileNeverStopsTheGame) {
    test::ScopedServices services;
    // The Runtime dies when this returns, while the containers belong to the caller and can still
    // be changed and inspected.
    auto runScene = [](CarsResourcesContainer& cars, ProfileDataContainer& profile) {
        engine::Runtime r;
        r.registerScene("s", [&](engine::Runtime& rt) {
            rt.createObject("data")->addComponent<DataMaster>()->dataContainers = {&cars, &profile};
        });
        r.loadScene("s");
        r.frame(0.016f);
    };
    {
        CarsResourcesContainer cars;
        test::fillCatalogue(cars);
        ProfileDataContainer profile;
        runScene(cars, profile);
        cars.carsDataSlots[2].carSpecs = {45, 45, 45, true};
        profile.userCash = 5000;
        // The scene is already over, so no DataMaster is left to save these changes and each
        // container is saved by hand.
        cars.saveContainer();
        profile.saveContainer();
    }
    // Closed before the file is overwritten, so that the open store can't put its own contents
    // back over the damaged text.
    engine::Services::close();
    {
        std::ofstream f(services.folder() / "prefs.txt", std::ios::binary | std::ios::trunc);
        // Control bytes stand where the number should be. The escape \x02 ends at the g only
        // because g is not a hex digit; a word starting with a to f would be swallowed into it.
        f << "velkora-prefs 1\nint usercash \x01\x02garbage";
    }
    services.relaunch();
    CarsResourcesContainer cars;
    // A new container filled from the catalogue, so the saved 45s can only come back from the car
    // file.
    test::fillCatalogue(cars);
    ProfileDataContainer profile;
    engine::LogCapture log;
    runScene(cars, profile);
    // The run0 marker was lost with the preferences, so the reset pass runs again. Cash falls from
    // 5000 to 250, while the cars' reset must leave their existing file intact for the load that
    // follows.
    EXPECT_TRUE(log.contains("First launch. Resetting all data containers."));
    EXPECT_EQ(profile.getUserCash(), 250);
    EXPECT_EQ(profile.getUserDiamonds(), 3);
    EXPECT_EQ(cars.carsDataSlots[2].carSpecs, (CarSpecifications{45, 45, 45, true}))
        << "car progress survives";
    EXPECT_EQ(test::countFiles(services.folder(), "prefs.txt.damaged"), 1)
        << "the damaged file is kept aside";
}

} // namespace
