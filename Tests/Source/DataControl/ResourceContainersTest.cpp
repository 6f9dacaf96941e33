/*
 * Checks the containers that hand out names of tiles, sounds, traffic cars and buttons, plus two
 * small maths helpers. Random choices are tested by drawing many times from a seeded generator and
 * comparing the set of results with the exact set allowed. The container tests also cover empty or
 * unset entries, which give an empty name or a null clip, in several cases with a log line.
 * Initialising a container also registers it as the shared instance.
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/TrafficResourcesContainer.h"
#include "Source/DataControl/UiDataContainer.h"
#include "Source/DataControl/UtilityMethods.h"

#include <gtest/gtest.h>

#include <set>

using namespace velkora;

namespace {

// Enough draws that a reachable result is practically certain to appear: with three equally likely
// names, the chance of missing one is far below one in a billion.
constexpr int kDraws = 300;

// Keeps only the distinct results, so the order and frequency of the draws don't matter.
template <class Draw> std::set<std::string> drawMany(Draw&& draw) {
    std::set<std::string> seen;
    for (int i = 0; i < kDraws; ++i) {
        seen.insert(draw());
    }
    return seen;
}

TEST(GameDataContainerTest, GetTileNeverDrawsTheLastTemplateOfAList) {
    engine::Random::seed(11);
    struct Case {
        std::vector<std::string> templates;
        std::set<std::string> drawn;
    };
    // The last template is left out unless it is the only one: three templates yield A or B, two
    // yield just A, and a single A is still drawn.
    const Case cases[] = {
        {{"A"}, {"A"}},
        {{"A", "B"}, {"A"}},
        {{"A", "B", "C"}, {"A", "B"}},
    };
    for (const Case& k : cases) {
        GameDataContainer game;
        game.tilesWorldA_Templates = k.templates;
        // World B gets a single name, so one call after the switch is enough to show that getTile
        // follows worldType.
        game.tilesWorldB_Templates = {"Desert"};
        EXPECT_EQ(drawMany([&] { return game.getTile(); }), k.drawn) << k.templates.size();
        game.worldType = WORLD_TYPE::WORLD_B;
        EXPECT_EQ(game.getTile(), "Desert");
    }
}

TEST(GameDataContainerTest, AWorldWithoutTemplatesYieldsNone) {
    engine::LogCapture log;
    GameDataContainer game;
    game.initializeContainer();
    EXPECT_EQ(GameDataContainer::instance, &game);
    // An empty list must give an empty name and an error in the log, not an index into nothing.
    EXPECT_EQ(game.getTile(), "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Tile templates of the current world are null"));
    game.setGameType(GAME_TYPE::TWO_WAYS);
    EXPECT_EQ(game.GameType(), GAME_TYPE::TWO_WAYS);
}

TEST(AudioDataContainerTest, CrashSoundsNeverDrawTheLastClip) {
    engine::Random::seed(5);
    AudioDataContainer audio;
    audio.initializeContainer();
    EXPECT_EQ(AudioDataContainer::instance, &audio);
    std::vector<std::string> resolved;
    // The resolver notes every name it is asked for, which lets the test tell a lookup that
    // reached it from one answered earlier.
    audio.setClipResolver([&](std::string_view name) {
        resolved.emplace_back(name);
        return engine::AudioClip::create(std::string(name), 1, std::vector<float>(10, 0.0f));
    });
    audio.crashSounds = {"crash1", "crash2", "crash3"};
    EXPECT_EQ(drawMany([&] { return audio.getCrashSound()->name(); }),
              (std::set<std::string>{"crash1", "crash2"}));
    audio.crashSounds = {"only"};
    EXPECT_EQ(audio.getCrashSound()->name(), "only");
    engine::LogCapture log;
    audio.crashSounds.clear();
    EXPECT_EQ(audio.getCrashSound(), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Crash sounds array is null"));
    // Forgets the names from the crash sound draws, so that the checks below see only their own
    // lookups. An empty name must return null without reaching the resolver, and a list is
    // resolved in its own order.
    resolved.clear();
    EXPECT_EQ(audio.clip(""), nullptr) << "an unset clip";
    EXPECT_TRUE(resolved.empty());
    audio.menuMusicClips = {"m1", "m2"};
    EXPECT_EQ(audio.clips(audio.menuMusicClips).size(), 2u);
    EXPECT_EQ(resolved, (std::vector<std::string>{"m1", "m2"}));
}

TEST(AudioDataContainerTest, ClipsWithoutAResolverAreReported) {
    AudioDataContainer audio;
    audio.engineSound = "engineSound";
    engine::LogCapture log;
    // Without a resolver the result is null, and the error names the clip so that the early
    // request can be traced.
    EXPECT_EQ(audio.clip(audio.engineSound), nullptr);
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "'engineSound' requested before any clip resolver was set"));
}

// Unlike tiles and crash sounds, the last entry can be drawn here, so the three pickers can't
// share one index range. An empty list gives an empty name.
TEST(TrafficResourcesContainerTest, RandomTrafficCarDrawsEveryTemplate) {
    engine::Random::seed(3);
    TrafficResourcesContainer traffic;
    traffic.initializeContainer();
    EXPECT_EQ(TrafficResourcesContainer::instance, &traffic);
    EXPECT_EQ(traffic.getRandomTrafficCar(), "");
    traffic.trafficCars = {"A", "B", "C"};
    EXPECT_EQ(drawMany([&] { return traffic.getRandomTrafficCar(); }),
              (std::set<std::string>{"A", "B", "C"}));
}

// A missing wheel button is logged only as information, while paint and upgrade are errors. The
// order of the lines is fixed as well: paint, wheel, upgrade.
TEST(UiDataContainerTest, MissingTemplatesAreReportedAtInitialization) {
    const std::string kPaint = "Paint slot button prefab is null";
    const std::string kWheel =
        "Wheel slot button prefab is null, but this is only needed if we use WheelPanel, but "
        "we are using WheelPanelNew";
    const std::string kUpgrade = "Upgrade slot button prefab is null";
    struct Case {
        const char* name;
        bool paint, wheel, upgrade; // present
        std::vector<engine::LogCapture::Line> expected;
    };
    const Case cases[] = {
        {"all present", true, true, true, {}},
        {"paint missing", false, true, true, {{engine::LogLevel::Error, kPaint}}},
        {"wheel missing", true, false, true, {{engine::LogLevel::Info, kWheel}}},
        {"all missing",
         false,
         false,
         false,
         {{engine::LogLevel::Error, kPaint},
          {engine::LogLevel::Info, kWheel},
          {engine::LogLevel::Error, kUpgrade}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UiDataContainer ui;
        // An empty name is what counts as a missing template.
        ui.paintSlotButton = k.paint ? "PaintSlotButton" : "";
        ui.wheelSlotButton = k.wheel ? "WheelSlotButton" : "";
        ui.upgradeButton = k.upgrade ? "UpgradeButton" : "";
        engine::LogCapture log;
        ui.initializeContainer();
        EXPECT_EQ(UiDataContainer::instance, &ui);
        // The loop below indexes both lists, so their sizes must match first. It also makes any
        // extra line a failure, and the complete set must log nothing.
        ASSERT_EQ(log.lines().size(), k.expected.size());
        for (size_t i = 0; i < k.expected.size(); ++i) {
            EXPECT_EQ(log.lines()[i].level, k.expected[i].level) << i;
            EXPECT_EQ(log.lines()[i].text, k.expected[i].text) << i;
        }
    }
}

// The result is yMin + (x - xMin) * (yMax - yMin) / (xMax - xMin), and inputs outside the range
// carry on along the line: 150 on 0..100 mapped to 10..20 gives 10 + 1.5 * 10 = 25, and -50 mapped
// to 1..2 gives 0.5.
TEST(UtilityMethodsTest, MappedValueIsLinearAndUnclamped) {
    struct Case {
        float x, xMin, xMax, yMin, yMax, expected;
    };
    const Case cases[] = {
        {50, 0, 100, 10, 20, 15},  {0, 0, 100, 10, 20, 10},   {100, 0, 100, 10, 20, 20},
        {150, 0, 100, 10, 20, 25}, {-50, 0, 100, 1, 2, 0.5f}, {50, 0, 100, 0.5f, 1.5f, 1.0f},
    };
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(UtilityMethods::getMappedValue(k.x, k.xMin, k.xMax, k.yMin, k.yMax), k.expected)
            << k.x;
    }
}

TEST(UtilityMethodsTest, RandomSignIsPlusOrMinusOne) {
    engine::Random::seed(9);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        seen.insert(HelperMethods::getRandomSign());
    }
    // Comparing the whole set proves that both signs turn up and that 0 was not drawn.
    EXPECT_EQ(seen, (std::set<int>{-1, 1}));
}

} // namespace
