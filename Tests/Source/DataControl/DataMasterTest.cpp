/*
 * Checks which passes the data master makes over its containers on a first and on a later launch,
 * and what becomes of the preferences store when a reset replaces it. The preference run0 decides:
 * while it is missing, the containers are reset before they load, and afterwards it holds "check".
 * Two recording containers write into one shared journal, so the order across both can be
 * compared. Within a test, services.relaunch() separates one launch from the next.
 */
#include "Source/DataControl/DataMaster.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Services.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace velkora;

namespace {

// Reads in binary mode, so the store and its copy are compared byte for byte. A file that can't be
// opened reads as an empty string.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records the passes the data master makes over it.
struct JournalContainer : BaseDataContainer {
    std::string name;
    // Not owned: runScene() holds the journal, which must outlive the container.
    std::vector<std::string>* journal;
    JournalContainer(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void initializeContainer() override { journal->push_back(name + ":init"); }
    void resetContainer() override { journal->push_back(name + ":reset"); }
    void loadContainer() override { journal->push_back(name + ":load"); }
    void saveContainer() override { journal->push_back(name + ":save"); }
};

class DataMasterTest : public ::testing::Test {
protected:
    // Plays one launch from start to end and returns the passes in order. The runtime sits in an
    // inner block so that it is gone before the journal is returned, and passes made while it ends
    // are still recorded. The containers are declared outside that block because the master holds
    // plain pointers to them.
    std::vector<std::string> runScene() {
        std::vector<std::string> journal;
        JournalContainer a("a", &journal), b("b", &journal);
        {
            engine::Runtime r;
            r.registerScene("s", [&](engine::Runtime& rt) {
                rt.createObject("data")->addComponent<DataMaster>()->dataContainers = {&a, &b};
            });
            r.loadScene("s");
            r.frame(0.016f);
        }
        return journal;
    }
    test::ScopedServices services;
};

using J = std::vector<std::string>;

// A pass goes over both containers before the next pass begins, so "b:init" comes before
// "a:reset".
TEST_F(DataMasterTest, FirstLaunchResetsOnceAndLaterLaunchesOnlyLoad) {
    engine::LogCapture log;
    EXPECT_EQ(runScene(),
              (J{"a:init", "b:init", "a:reset", "b:reset", "a:load", "b:load", "a:save", "b:save"}));
    EXPECT_EQ(log.count("First launch. Resetting all data containers."), 1);
    EXPECT_EQ(engine::Preferences::getString("run0"), "check");
    services.relaunch();
    EXPECT_EQ(runScene(), (J{"a:init", "b:init", "a:load", "b:load", "a:save", "b:save"}));
    EXPECT_EQ(log.count("Data will be loaded from disk."), 1);
}

TEST_F(DataMasterTest, DeletingRun0MakesTheNextLaunchAFirstLaunch) {
    runScene();
    engine::Preferences::setInt("usercash", 12345);
    engine::Preferences::deleteKey("run0");
    engine::Preferences::save();
    // Read after save(), so this is the store just as the next launch finds it: usercash is there,
    // run0 is not.
    const auto before = readText(services.folder() / "prefs.txt");
    services.relaunch();
    engine::LogCapture log;
    const J j = runScene();
    EXPECT_NE(std::find(j.begin(), j.end(), "a:reset"), j.end());

    // The store the reset replaces is kept beside it, as it was.
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(services.folder())) {
        if (e.path().filename().string().rfind("prefs.txt.before-reset-", 0) == 0) {
            kept.push_back(e.path());
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readText(kept[0]), before);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, kept[0].string()));
}

TEST_F(DataMasterTest, AFirstLaunchOnAnEmptyStoreKeepsNoCopy) {
    runScene();
    for (const auto& e : std::filesystem::directory_iterator(services.folder())) {
        EXPECT_EQ(e.path().filename().string().find("before-reset"), std::string::npos) << e.path();
    }
}

TEST_F(DataMasterTest, EmptyContainerListIsReported) {
    engine::LogCapture log;
    engine::Runtime r;
    r.createObject("data")->addComponent<DataMaster>();
    // The error is expected straight from addComponent(): no scene is loaded and no frame runs
    // before this check.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Data containers array is null"));
}

} // namespace
