/*
 * Takes the catalogue of cars, wheels and paints through its life: authored values, load or first
 * creation of the save file, upkeep of unlocks and paint colours, save and reset. The usual path
 * is to launch a container, change its slots, save it, then launch a second one and load, so that
 * what survives can only have come from the file. Containers in one test share the save path and
 * the static instance pointer, so the order of launches, saves and loads matters. A LogCapture has
 * to exist before the step whose reports it checks.
 */
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Services.h"
#include "Engine/Storage/RecordFile.h"
#include "Source/DataControl/CarsDataObject.h"
#include "Source/DataControl/DataMaster.h"
#include "Source/DataControl/DataSerializer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Tests/Source/DataControl/CatalogueFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <memory>

using namespace velkora;

namespace {

const std::string kSave = "<color=green>[Save report] saved <b>cars</b> resources</color>\npath: ";
// The path follows the prefix directly, so tests count the prefix joined with path() and thereby
// check which file was reported too.
const std::string kLoad = "<color=orange>[Load report] loaded <b>cars</b> resources</color>\npath: ";
const std::string kCreate = "<color=red>[Create report] created <b>cars</b> resources</color>\npath: ";

// Gives one flag per slot in catalogue order, true meaning unlocked, so a single comparison checks
// both the flags and the number of slots.
std::vector<bool> carLocks(const CarsResourcesContainer& c) {
    std::vector<bool> out;
    for (const auto& s : c.carsDataSlots) {
        out.push_back(s.carSpecs.isUnlocked);
    }
    return out;
}
std::vector<bool> wheelLocks(const CarsResourcesContainer& c) {
    std::vector<bool> out;
    for (const auto& s : c.wheelsDataSlots) {
        out.push_back(s.wheelSpecs.isUnlocked);
    }
    return out;
}
std::vector<bool> paintLocks(const CarsResourcesContainer& c) {
    std::vector<bool> out;
    for (const auto& s : c.paintDataSlots) {
        out.push_back(s.paintSpecs.isUnlocked);
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test gets its own ScopedServices,
// and the save path lies in that object's folder. Within one test the file stays from one launch()
// to the next unless the test removes it.
class CarsResourcesContainerTest : public ::testing::Test {
protected:
    // A freshly launched catalogue: authored values only.
    std::unique_ptr<CarsResourcesContainer> launch(int cars = 3, int wheels = 3, int paints = 3) {
        auto c = std::make_unique<CarsResourcesContainer>();
        test::fillCatalogue(*c, cars, wheels, paints);
        // Must follow the fill, because initialization reports an empty list as an error. It also
        // makes this container the static instance, replacing an earlier one. The save file is not
        // read here; that takes loadContainer or a scene.
        c->initializeContainer();
        return c;
    }

    // One frame of a scene whose data master drives `containers`; leaving it saves them.
    static void runScene(std::vector<BaseDataContainer*> containers) {
        // The runtime is local, so it is torn down before the function returns. The data master
        // gets plain pointers, so the caller must keep the containers alive through the call.
        engine::Runtime r;
        r.registerScene("s", [&](engine::Runtime& rt) {
            rt.createObject("data")->addComponent<DataMaster>()->dataContainers = containers;
        });
        r.loadScene("s");
        r.frame(0.016f);
    }

    std::string path() const { return CarsResourcesContainer::saveFilePath(); }

    test::ScopedServices services;
};

TEST_F(CarsResourcesContainerTest, FirstLaunchCreatesTheFileAndUnlocksOnlyDefaultAndFreeItems) {
    auto cars = launch();
    ProfileDataContainer profile;
    SettingsDataContainer settings;
    engine::LogCapture log;
    runScene({cars.get(), &profile, &settings});

    EXPECT_EQ(path(), (services.folder() / "CarsData.dat").string());
    // With no file on disk the load turns into a creation, and only the creation is reported.
    EXPECT_EQ(log.count(kCreate + path()), 1);
    EXPECT_EQ(log.count(kLoad + path()), 0);
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_EQ(carLocks(*cars), (std::vector<bool>{true, false, false}));
    // Item 0 is the default of each kind. Wheel set 1 and paint 2 are open because they are free,
    // which the upkeep sees to; cars have no such extra here.
    EXPECT_EQ(wheelLocks(*cars), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(paintLocks(*cars), (std::vector<bool>{true, false, true}));
    for (const auto& s : cars->carsDataSlots) {
        // A newly created catalogue takes its track values from each car's own defaults.
        EXPECT_EQ(s.carSpecs.speed, s.carData.speedDefaultVal);
        EXPECT_EQ(s.carSpecs.handling, s.carData.handlingDefaultVal);
        EXPECT_EQ(s.carSpecs.braking, s.carData.brakingDefaultVal);
    }
    EXPECT_EQ(profile.getUserCash(), 250);
    EXPECT_EQ(profile.getUserDiamonds(), 3);
    EXPECT_EQ(profile.highestScoreOneWay, 0);
    EXPECT_EQ(profile.highestScoreTwoWays, 0);
    EXPECT_EQ(settings.inputType(), INPUT_TYPE::BUTTONS);
    EXPECT_EQ(settings.QualityLevel(), QUALITY_LEVEL::LOW);
    EXPECT_FLOAT_EQ(settings.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(settings.soundEffectsVolume, 0.5f);
}

TEST_F(CarsResourcesContainerTest, NextLaunchLoadsTheProgress) {
    {
        auto cars = launch();
        runScene({cars.get()});
        // The order is speed, handling, braking, unlocked. The progress is set after the first
        // scene, so the save below is what brings it into the file.
        cars->carsDataSlots[2].carSpecs = {45, 41, 40, true};
        cars->wheelsDataSlots[2].wheelSpecs.isUnlocked = true;
        cars->vehicleCreator = {"CarT2", "WheelT2", "PaintT1", 45, 41, 40};
        cars->saveContainer(); // what leaving a scene does
    }
    // The first container is already destroyed by the end of its scope, so the values checked
    // below have to come from the file.
    services.relaunch();
    auto cars = launch();
    engine::LogCapture log;
    runScene({cars.get()});
    EXPECT_EQ(log.count(kLoad + path()), 1);
    EXPECT_FALSE(log.contains("[Create report]"));
    EXPECT_EQ(cars->carsDataSlots[2].carSpecs, (CarSpecifications{45, 41, 40, true}));
    // Wheel set 1 is free in any case; wheel set 2 is the one that proves the stored unlock was
    // loaded.
    EXPECT_EQ(wheelLocks(*cars), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(cars->vehicleCreator, (VehicleCreatorModule{"CarT2", "WheelT2", "PaintT1", 45, 41, 40}));
}

// The slots that both the file and the catalogue have take the stored values; slots beyond the
// file keep their authored state instead of being reset.
TEST_F(CarsResourcesContainerTest, CataloguesLargerOrSmallerThanTheFile) {
    struct Case {
        const char* name;
        int stored;    // items of each kind in the file
        int catalogue; // items of each kind in the catalogue
    };
    for (const Case& k : {Case{"more in the catalogue", 2, 4}, Case{"fewer in the catalogue", 4, 2}}) {
        SCOPED_TRACE(k.name);
        {
            auto old = launch(k.stored, k.stored, k.stored);
            for (auto& s : old->carsDataSlots) {
                // Five above the default marks a value as coming from the file: it differs from
                // what a reset gives, and it is not raised to the default on the way.
                s.carSpecs = {static_cast<uint16_t>(s.carData.speedDefaultVal + 5),
                              s.carData.handlingDefaultVal, s.carData.brakingDefaultVal, true};
            }
            for (auto& s : old->wheelsDataSlots) {
                s.wheelSpecs.isUnlocked = true;
            }
            for (auto& s : old->paintDataSlots) {
                s.paintSpecs.isUnlocked = true;
            }
            old->saveContainer();
        }
        auto cars = launch(k.catalogue, k.catalogue, k.catalogue);
        // An authored state for the new entries that a reset would not give.
        cars->carsDataSlots.back().carSpecs = {77, 66, 55, false};
        // With 2 stored and 4 in the catalogue, back() is slot 3, which the file does not cover,
        // so 77, 66, 55 must survive the load. With 4 stored and 2 in the catalogue, back() is
        // slot 1, and the load overwrites it.
        cars->loadContainer();
        ASSERT_EQ(cars->carsDataSlots.size(), static_cast<size_t>(k.catalogue));
        for (int i = 0; i < k.catalogue; ++i) {
            const auto& s = cars->carsDataSlots[static_cast<size_t>(i)];
            if (i < k.stored) {
                EXPECT_EQ(s.carSpecs.speed, s.carData.speedDefaultVal + 5) << i;
                EXPECT_TRUE(s.carSpecs.isUnlocked) << i;
                EXPECT_TRUE(cars->wheelsDataSlots[static_cast<size_t>(i)].wheelSpecs.isUnlocked) << i;
                EXPECT_TRUE(cars->paintDataSlots[static_cast<size_t>(i)].paintSpecs.isUnlocked) << i;
            } else {
                // Loading alone does not unlock free items, so the added paints stay locked until
                // the upkeep runs.
                EXPECT_FALSE(cars->paintDataSlots[static_cast<size_t>(i)].paintSpecs.isUnlocked) << i;
            }
        }
        if (k.catalogue > k.stored) {
            EXPECT_EQ(cars->carsDataSlots.back().carSpecs, (CarSpecifications{77, 66, 55, false}));
        }
        // The next save holds the catalogue's entries.
        cars->saveContainer();
        // Read straight from disk to see the new size: going from 4 items to 2, the save shrinks
        // the file and the last two entries are gone from it.
        auto stored = DataSerializer::ReadFromBinaryFile<CarsDataObject>(path());
        ASSERT_TRUE(stored) << stored.error();
        EXPECT_EQ(stored->carsSpecifications.size(), static_cast<size_t>(k.catalogue));
        std::filesystem::remove(path());
    }
}

TEST_F(CarsResourcesContainerTest, TrackValuesBelowTheDefaultComeBackAsTheDefault) {
    auto cars = launch();
    CarDataSlot& car = cars->carsDataSlots[1];
    const PermanentCarData d = car.carData;
    // Speed lies 5 below its default, handling 5 above, and braking at 0, so each track is seen to
    // be handled separately.
    car.carSpecs = {static_cast<uint16_t>(d.speedDefaultVal - 5),
                    static_cast<uint16_t>(d.handlingDefaultVal + 5), 0, true};
    cars->saveContainer();
    auto stored = DataSerializer::ReadFromBinaryFile<CarsDataObject>(path());
    ASSERT_TRUE(stored) << stored.error();
    // The low values are already raised in the file itself, not just on loading: speed and braking
    // are stored as their defaults, while handling keeps its extra 5.
    EXPECT_EQ(stored->carsSpecifications[1],
              (CarSpecifications{d.speedDefaultVal, static_cast<uint16_t>(d.handlingDefaultVal + 5),
                                 d.brakingDefaultVal, true}));

    // A default raised after the file was written: the load gives the new default.
    auto raised = launch();
    // The file holds the old speed default, now 10 too low, so the load lifts it. Handling's
    // default has not moved, so its stored value stands.
    raised->carsDataSlots[1].carData.speedDefaultVal = static_cast<uint16_t>(d.speedDefaultVal + 10);
    raised->loadContainer();
    EXPECT_EQ(raised->carsDataSlots[1].carSpecs.speed, d.speedDefaultVal + 10);
    EXPECT_EQ(raised->carsDataSlots[1].carSpecs.handling, d.handlingDefaultVal + 5);
}

// Takes the record by value, so the valid record it is given stays unchanged for the other cases.
engine::Record withField(engine::Record r, const char* name, engine::RecordValue value) {
    r.set(name, std::move(value));
    return r;
}

TEST_F(CarsResourcesContainerTest, UnreadableFilesAreKeptAsideAndTheCatalogueIsCreatedAfresh) {
    // Built from a launched catalogue in memory, without touching the disk. Each bad record below
    // is then this one with a single thing wrong, except the one of another type.
    auto valid = [&] {
        auto c = launch();
        return CarsDataObject(c->carsDataSlots, c->wheelsDataSlots, c->paintDataSlots, c->vehicleCreator)
            .toRecord();
    }();
    engine::Record missingList = valid;
    missingList.remove("paintsSpecification");
    engine::Record badSpeed = valid;
    {
        auto list = *valid.getRecordList("carsSpecifications");
        // 70000 fits the record's 32-bit field but not the 16-bit speed, whose largest value is
        // 65535.
        list[0].setInt32("speed", 70000);
        badSpeed.setRecordList("carsSpecifications", list);
    }
    struct Case {
        const char* name;
        engine::Record record;
        std::string reason;
    };
    const Case cases[] = {
        {"another record type", withField(engine::Record("ProfileData"), "usercash", 5),
         "expected 'CarsDataObject'"},
        {"a list missing", missingList, "paintsSpecification"},
        {"a value out of range", badSpeed, "carsSpecifications[0].speed"},
        {"a list of other records",
         withField(valid, "wheelsSpecifications", std::vector<engine::Record>{engine::Record("X")}),
         "wheelsSpecifications"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Writing the record directly gives a file that can be parsed as a record, so it is
        // refused for its contents and not for damaged bytes.
        ASSERT_TRUE(engine::writeRecordFile(path(), k.record));
        auto cars = launch();
        cars->carsDataSlots[1].carSpecs.isUnlocked = true; // a reset locks it again
        engine::LogCapture log;
        cars->loadContainer();
        EXPECT_EQ(log.count(kCreate + path()), 1);
        // The warning has to name the type or field at fault, down to the list index for a bad
        // value.
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, k.reason));
        EXPECT_FALSE(cars->carsDataSlots[1].carSpecs.isUnlocked);
        EXPECT_EQ(test::countFiles(services.folder(), "CarsData.dat.unreadable-"), 1);
        EXPECT_TRUE(DataSerializer::ReadFromBinaryFile<CarsDataObject>(path())) << "a sound file replaces it";
        for (const auto& e : std::filesystem::directory_iterator(services.folder())) {
            // rfind from position 0 matches only a name that starts with the prefix. Clearing
            // these copies lets the next case expect exactly one again.
            if (e.path().filename().string().rfind("CarsData.dat.unreadable-", 0) == 0) {
                std::filesystem::remove(e.path());
            }
        }
    }
}

TEST_F(CarsResourcesContainerTest, FreeWheelsAndPaintsAreUnlockedWhateverTheFileSays) {
    auto cars = launch();
    cars->saveContainer(); // everything locked in the file
    auto loaded = launch();
    loaded->loadContainer();
    // The load takes the file's word for it, even for a free wheel set.
    EXPECT_FALSE(loaded->wheelsDataSlots[1].wheelSpecs.isUnlocked);
    // This upkeep step, not the load, opens the free items, so an old file cannot keep them locked
    // for good.
    loaded->updateEditor();
    EXPECT_EQ(carLocks(*loaded), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(wheelLocks(*loaded), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(paintLocks(*loaded), (std::vector<bool>{true, false, true}));
}

TEST_F(CarsResourcesContainerTest, SaveLoadSaveGivesTheSameBytes) {
    auto cars = launch();
    cars->carsDataSlots[1].carSpecs = {35, 40, 45, true};
    cars->paintDataSlots[1].paintSpecs.isUnlocked = true;
    cars->vehicleCreator = {"CarT1", "WheelT1", "PaintT1", 35, 40, 45};
    cars->saveContainer();
    const auto first = test::readBytes(path());
    auto loaded = launch();
    loaded->loadContainer();
    loaded->saveContainer();
    // Equal bytes show that a load followed by a save loses nothing, and that the file holds
    // nothing that varies between saves, such as a time.
    EXPECT_EQ(test::readBytes(path()), first);
}

TEST_F(CarsResourcesContainerTest, EveryTruncationOfTheFileFallsBackCleanly) {
    auto cars = launch();
    cars->carsDataSlots[2].carSpecs = {45, 45, 45, true};
    cars->saveContainer();
    const auto valid = test::readBytes(path());
    // Guards the loop below, which would prove little on a tiny or empty file.
    ASSERT_GT(valid.size(), 100u);
    // Runs from an empty file to one byte short of the full length; the full length is left out
    // because that file is valid.
    for (size_t length = 0; length < valid.size(); ++length) {
        SCOPED_TRACE(length);
        test::writeBytes(
            path(), std::vector<char>(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length)));
        auto loaded = launch();
        engine::LogCapture log;
        loaded->loadContainer();
        // ASSERT ends the test at the first bad length, where EXPECT could repeat the same failure
        // for hundreds of them.
        ASSERT_EQ(log.count(kCreate + path()), 1);
        // Car 2 is unlocked at 45 in the whole file, so a partly applied load would show up here
        // as an open car or a speed other than the default.
        ASSERT_FALSE(loaded->carsDataSlots[2].carSpecs.isUnlocked);
        ASSERT_EQ(loaded->carsDataSlots[2].carSpecs.speed, loaded->carsDataSlots[2].carData.speedDefaultVal);
        // Removes what this round set aside, so copies do not pile up over all the lengths.
        for (const auto& e : std::filesystem::directory_iterator(services.folder())) {
            if (e.path().filename().string().rfind("CarsData.dat.unreadable-", 0) == 0) {
                std::filesystem::remove(e.path());
            }
        }
    }
}

TEST_F(CarsResourcesContainerTest, AFailedWriteIsReportedAndClaimsNoSuccess) {
    auto cars = launch();
    // A directory at the save path stops a file from being written there, and the entry inside
    // keeps it from being replaced or removed as an empty directory.
    std::filesystem::create_directories(std::filesystem::path(path()) / "occupied");
    engine::LogCapture log;
    cars->saveContainer();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Cars resources not saved"));
    EXPECT_FALSE(log.contains("[Save report]"));
    // Creation also ends in a write, so it must hold back its success report in the same way.
    cars->createContainerData();
    EXPECT_FALSE(log.contains("[Create report]"));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path()) / "occupied"));
}

// The copy is all or nothing: one slot without a template, or one template without a colour,
// leaves every paint at its authored colour.
TEST_F(CarsResourcesContainerTest, PaintColoursComeFromTheTemplatesOnlyWhenEveryPaintHasOne) {
    const glm::vec4 templateColour{0.9f, 0.8f, 0.7f, 1.0f};
    // A colour is handed over as a plain pointer together with this shared token, which stands for
    // the lifetime of the object that holds the colour.
    const auto templateLife = std::make_shared<const int>(0);
    struct Case {
        const char* name;
        bool hook;
        std::string unknownTemplate; // the hook finds no colour for it
        bool clearFirstTemplate;
        bool copied;
    };
    const Case cases[] = {
        {"no source set", false, "", false, false},
        {"every template carries a colour", true, "", false, true},
        {"one template without a colour", true, "PaintT2", false, false},
        {"one slot without a template", true, "", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto cars = launch();
        if (k.hook) {
            // The hook refers to locals and to the current case; it is stored in the container,
            // which is destroyed at the end of each round, before any of them.
            cars->paintColorSource = [&](const std::string& name) -> CarsResourcesContainer::PaintColorRef {
                if (name == k.unknownTemplate) {
                    return {};
                }
                return {&templateColour, templateLife};
            };
        }
        if (k.clearFirstTemplate) {
            cars->paintDataSlots[0].paintObject.garagePaintTemplate.clear();
        }
        cars->updateColorSlots();
        for (size_t i = 0; i < cars->paintDataSlots.size(); ++i) {
            // These are the fixture's authored colours, so slot 2 has a red of 0.2. When PaintT2
            // has no colour, slots 0 and 1 must still show theirs as well.
            const glm::vec4 authored{0.1f * static_cast<float>(i), 0.2f, 0.3f, 1.0f};
            EXPECT_EQ(cars->paintDataSlots[i].paintObject.garagePaintColor,
                      k.copied ? templateColour : authored)
                << i;
        }
    }
}

TEST_F(CarsResourcesContainerTest, PaintColoursFollowTheirTemplatesFromFrameToFrame) {
    auto cars = launch();
    struct Template {
        glm::vec4 colour;
        // Every Template makes its own token, so assigning a new Template to an entry changes the
        // token along with the colour.
        std::shared_ptr<const int> life = std::make_shared<const int>(0);
    };
    // A std::map keeps its entries in place when others are added, so the colour pointers given
    // out stay valid after "Other" is inserted.
    std::map<std::string, Template> templates;
    for (const PaintDataSlot& slot : cars->paintDataSlots) {
        templates[slot.paintObject.garagePaintTemplate].colour = {0.5f, 0.5f, 0.5f, 1.0f};
    }
    int lookups = 0;
    cars->paintColorSource = [&](const std::string& name) -> CarsResourcesContainer::PaintColorRef {
        ++lookups;
        const auto it = templates.find(name);
        if (it == templates.end()) {
            return {};
        }
        return {&it->second.colour, it->second.life};
    };
    const std::string first = cars->paintDataSlots[0].paintObject.garagePaintTemplate;
    cars->updateColorSlots();
    // Taken after the first round, when every template has been found by name; the next round must
    // not add to it.
    const int lookupsOfOneRound = lookups;
    templates[first].colour = {1.0f, 0.0f, 0.0f, 1.0f};
    cars->updateColorSlots();
    EXPECT_EQ(cars->paintDataSlots[0].paintObject.garagePaintColor, templates[first].colour)
        << "a colour changed on the template shows in the next frame";
    EXPECT_EQ(lookups, lookupsOfOneRound) << "found templates are not looked up by name again";

    // The template's object is gone (another runtime builds it anew): looked up again.
    templates[first] = Template{{0.0f, 1.0f, 0.0f, 1.0f}};
    cars->updateColorSlots();
    EXPECT_EQ(cars->paintDataSlots[0].paintObject.garagePaintColor, templates[first].colour);

    // A slot naming another template follows that one; one naming none stops every copy.
    templates["Other"].colour = {0.0f, 0.0f, 1.0f, 1.0f};
    // A reference that is still alive is not enough: the slot's name has changed, so the colour
    // has to come from the newly named template.
    cars->paintDataSlots[0].paintObject.garagePaintTemplate = "Other";
    cars->updateColorSlots();
    EXPECT_EQ(cars->paintDataSlots[0].paintObject.garagePaintColor, templates["Other"].colour);
    cars->paintDataSlots[0].paintObject.garagePaintTemplate = "Missing";
    // Slot 1's template is sound and gets a new colour, which would show if copying went on. Since
    // slot 0 names a template that does not exist, slot 1 keeps the 0.5 grey from the earlier
    // rounds.
    templates[cars->paintDataSlots[1].paintObject.garagePaintTemplate].colour = {0.1f, 0.1f, 0.1f, 1.0f};
    cars->updateColorSlots();
    EXPECT_EQ(cars->paintDataSlots[1].paintObject.garagePaintColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(CarsResourcesContainerTest, InitializationRegistersAndReportsEmptyLists) {
    engine::LogCapture log;
    auto first = launch();
    EXPECT_EQ(CarsResourcesContainer::instance, first.get());
    EXPECT_FALSE(log.contains("Some array from resources is null. Not allowed!"));
    // No wheel sets at all: the empty list is logged as an error, but the container still
    // registers itself as the instance.
    auto empty = launch(2, 0, 2);
    EXPECT_EQ(CarsResourcesContainer::instance, empty.get()) << "the last one initialized is the instance";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Some array from resources is null. Not allowed!"));
    first.reset();
    EXPECT_EQ(CarsResourcesContainer::instance, empty.get())
        << "a container that is not the instance leaves it";
    // Destroying the current instance clears the pointer, so nothing is left pointing at a dead
    // container.
    empty.reset();
    EXPECT_EQ(CarsResourcesContainer::instance, nullptr);
}

TEST_F(CarsResourcesContainerTest, AProtectedSaveFileIsReadButNeverWritten) {
    {
        auto full = launch();
        full->carsDataSlots[0].carSpecs = {25, 30, 35, true};
        full->carsDataSlots[2].carSpecs = {45, 45, 45, true};
        full->saveContainer();
    }
    const auto before = test::readBytes(path());
    auto standIn = launch(1, 1, 1);
    // Protection blocks writing only; the load that follows still takes the stored values.
    standIn->setSaveFileProtected(true);
    engine::LogCapture log;
    standIn->loadContainer();
    EXPECT_EQ(standIn->carsDataSlots[0].carSpecs, (CarSpecifications{25, 30, 35, true}));
    // An ordinary save here would write a single car over the three in the file and lose car 2's
    // progress.
    standIn->saveContainer();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Cars resources not saved"));
    EXPECT_EQ(test::readBytes(path()), before) << "the progress of cars the stand-in lacks is kept";

    std::filesystem::remove(path());
    standIn->loadContainer(); // no file: creating one is refused too, the reset still happens
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_FALSE(log.contains("[Create report]"));
    // Car 0 had 25, 30, 35 from the earlier load, and the refused creation must still put it back
    // to its defaults.
    EXPECT_EQ(standIn->carsDataSlots[0].carSpecs.speed, standIn->carsDataSlots[0].carData.speedDefaultVal);
}

TEST_F(CarsResourcesContainerTest, ResetLocksEverythingButTheDefaultsAndKeepsTheChoice) {
    auto cars = launch();
    for (auto& s : cars->carsDataSlots) {
        // 99 on every track makes it plain whether the reset has put the default back.
        s.carSpecs = {99, 99, 99, true};
    }
    for (auto& s : cars->wheelsDataSlots) {
        s.wheelSpecs.isUnlocked = true;
    }
    cars->vehicleCreator = {"CarT2", "WheelT2", "PaintT2", 99, 99, 99};
    cars->resetContainer();
    EXPECT_EQ(carLocks(*cars), (std::vector<bool>{true, false, false}));
    // Wheel set 1 is free but locked for now, since the reset opens only the default.
    EXPECT_EQ(wheelLocks(*cars), (std::vector<bool>{true, false, false}))
        << "free items wait for the next upkeep";
    EXPECT_EQ(cars->carsDataSlots[2].carSpecs.speed, cars->carsDataSlots[2].carData.speedDefaultVal);
    // The chosen parts and the 99s stored with them stay, even though the car's own slot has gone
    // back to its defaults.
    EXPECT_EQ(cars->vehicleCreator, (VehicleCreatorModule{"CarT2", "WheelT2", "PaintT2", 99, 99, 99}));
}

} // namespace

TEST_F(CarsResourcesContainerTest, AChoiceTheCatalogueNoLongerHasFallsBackAndIsNotSavedBack) {
    {
        auto bigger = launch(4, 4, 4);
        // Distinct values on car 0 let the check below tell that the fallback takes this car's
        // stored tracks and not the 50s saved with CarT3.
        bigger->carsDataSlots[0].carSpecs = {25, 26, 27, true};
        bigger->vehicleCreator = {"CarT3", "WheelT3", "PaintT1", 50, 50, 50};
        bigger->saveContainer();
    }
    auto cars = launch(); // the catalogue lost its fourth car and wheel set
    engine::LogCapture log;
    cars->loadContainer();
    // Car, wheels and paint are checked one by one. CarT3 and WheelT3 are beyond a catalogue of
    // three and fall back to the first item, while PaintT1 still exists and stays.
    EXPECT_EQ(cars->vehicleCreator, (VehicleCreatorModule{"CarT0", "WheelT0", "PaintT1", 25, 26, 27}))
        << "the first car with its values; the paint the catalogue still has is kept";
    EXPECT_TRUE(log.contains(
        engine::LogLevel::Warning,
        "The chosen car 'CarT3' is not in the catalogue; the first one, 'CarT0', is chosen instead"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "The chosen wheel set 'WheelT3'"));
    EXPECT_FALSE(log.contains("The chosen paint"));

    // The load has already replaced the choice in memory, so this save puts the fallback names in
    // the file and the next load finds parts that exist.
    cars->saveContainer();
    auto stored = DataSerializer::ReadFromBinaryFile<CarsDataObject>(path());
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(stored->vehicleCreationModule.bodyResourceName, "CarT0");
    EXPECT_EQ(stored->vehicleCreationModule.wheelResourceName, "WheelT0");
}
