/*
 * Checks how a finished race turns into cash, shown numbers, analytics events and saved records
 * once the game-over panel appears. The reward arithmetic is tested alone first. The other panel
 * tests build a fixture whose race holds fixed results, set the static doubling switch and call
 * show(), which activates the panel and runs frames until the counters have settled; they then
 * read the labels, the profile, the preferences or the analytics sink. The switch has to be set
 * before show(), because the first showing books the reward. The last test needs no fixture and
 * looks for a log message.
 */
#include "Source/UI/GameOverPanel.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/UI/GameOverScreen.h"
#include "Source/UI/NumberAnimation.h"
#include "Tests/Support/RaceFixture.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velkora;

namespace {

TEST(GameOverPanelTest, CashPartsRoundHalvesToEven) {
    struct Case {
        int distance, overtakes, highSpeed;
        float oppositeTime;
        int bonus;
        RaceReward reward;
    };
    // Each part is rounded by itself and the last field is their sum. The rows fit a tenth of the
    // distance, 0.03 per overtake point, the high-speed score as it is, 5 per second of opposite
    // driving and a tenth of the bonus: 1234, 500, 37, 12.2 and 90 give 123.4, 15, 37, 61 and 9,
    // paid as 123 + 15 + 37 + 61 + 9 = 245.
    const Case cases[] = {
        {12340, 0, 0, 0.0f, 0, {1234, 0, 0, 0, 0, 1234}},
        {0, 0, 0, 0.1f, 0, {0, 0, 0, 0, 0, 0}}, // 0.5 rounds to 0
        {0, 0, 0, 0.3f, 0, {0, 0, 0, 2, 0, 2}}, // 1.5 rounds to 2
        {0, 0, 0, 0.5f, 0, {0, 0, 0, 2, 0, 2}}, // 2.5 rounds to 2
        {1234, 500, 37, 12.2f, 90, {123, 15, 37, 61, 9, 245}},
        {5, 50, 0, 0.0f, 5, {0, 2, 0, 0, 0, 2}}, // 0.5 -> 0, 1.5 -> 2, 0.5 -> 0
    };
    for (const Case& k : cases) {
        EXPECT_EQ(GameOverPanel::computeReward(k.distance, k.overtakes, k.highSpeed, k.oppositeTime, k.bonus),
                  k.reward)
            << k.distance << " " << k.overtakes << " " << k.oppositeTime;
    }
    // 3725 s is 1 x 3600 + 2 x 60 + 5, and the hours are written even when they are zero.
    EXPECT_EQ(GameOverPanel::formatElapsed(3725), "01:02:05");
    EXPECT_EQ(GameOverPanel::formatElapsed(59), "00:00:59");
}

// A finished race with known results and a game-over panel waiting to be shown.
class GameOverFixture : public test::RaceFixture {
public:
    explicit GameOverFixture(GAME_TYPE type = GAME_TYPE::ONE_WAY) {
        engine::Analytics::reset();
        // The member initializer has already created the sink when this body runs. Ownership
        // passes to the analytics facade here; the fixture keeps a plain pointer to read the
        // events and must not delete it.
        engine::Analytics::setSink(std::unique_ptr<engine::MemoryAnalyticsSink>(sink));
        gameData.gameType = type;
        profile.initializeContainer();
        profile.userCash = 100;
        // The expected numbers rely on the results below staying put while show() runs 1.5 seconds
        // of frames, so the trackers are off and the game is not on.
        race->_areTrackersOn = false;
        race->setIsGameOn(false);
        race->_distanceTracker->_distanceTravelled = 1234.0f;
        race->_distanceTracker->_distanceScore = 493.6f;
        race->_overtakesTracker->_overtakesScore = 500;
        race->_highSpeedTracker->_highSpeedScore = 37.0f;
        race->_oppDirTracker->_oppositeDirTime = 12.2f;
        race->_oppDirTracker->_oppositeDirScore = 122.0f;
        race->bonusPoints = 90;
        // The fraction must be dropped, not rounded up: the clock text and the time event both
        // expect 3725 whole seconds.
        race->elapsedTime = 3725.9f;

        engine::Runtime::BuildScope scope(runtime);
        panelObject = runtime.createObject("GameOverPanel");
        // Each counter gets an object of its own with a Text added ahead of the NumberAnimation;
        // shown() later reads the number back through the animation's txt.
        auto label = [&](const char* name) {
            engine::SceneObject* o = runtime.createObject(name, &panelObject->transform());
            o->addComponent<engine::Text>();
            return o->addComponent<NumberAnimation>();
        };
        panel = panelObject->addComponent<GameOverPanel>();
        panel->totalScoreText = label("TotalScore");
        panel->totalDistanceText = label("Distance");
        panel->closeOvertakesCount = label("Overtakes");
        panel->keepAboveText = label("KeepAbove");
        panel->oppositeDirection = label("Opposite");
        panel->otherbonus = label("Bonus");
        panel->totalDistanceRewardText = label("DistanceCash");
        panel->closeOvertakesCountRewardText = label("OvertakesCash");
        panel->keepAboveRewardText = label("KeepAboveCash");
        panel->oppositeDirectionRewardText = label("OppositeCash");
        panel->otherbonuscash = label("BonusCash");
        panel->timeElapsed =
            runtime.createObject("Time", &panelObject->transform())->addComponent<engine::Text>();
        panel->totalCashRewardText =
            runtime.createObject("TotalCash", &panelObject->transform())->addComponent<engine::Text>();
        // Hidden while the build scope is still open, so that the activation that books the reward
        // is the one in show().
        panelObject->setActive(false);
    }
    ~GameOverFixture() { engine::Analytics::reset(); }

    // Shown by the race HUD, then given time to count up.
    void show() {
        panelObject->setActive(true);
        seconds(1.5f);
    }
    static std::string shown(NumberAnimation* label) { return label->txt->text(); }
    // Gives the value of the first event with this name, or nullopt when there is none, which
    // never equals an expected number. Repeats go unnoticed here, so tests also check the sink's
    // count.
    std::optional<double> valueOf(const char* event) const {
        for (const auto& e : sink->events()) {
            if (e.name == event) {
                return e.value;
            }
        }
        return std::nullopt;
    }

    test::ScopedServices services;
    ProfileDataContainer profile;
    engine::MemoryAnalyticsSink* sink = new engine::MemoryAnalyticsSink;
    engine::SceneObject* panelObject = nullptr;
    GameOverPanel* panel = nullptr;
};

TEST(GameOverPanelTest, CountsUpTheResultsAndPaysTwiceTheReward) {
    GameOverFixture f;
    // The switch is static and keeps its value from test to test, so each test that shows the
    // panel sets it first.
    GameOverPanel::shouldDoubleReward = true;
    engine::LogCapture log;
    f.show();
    EXPECT_TRUE(log.contains("Double"));
    EXPECT_EQ(f.panel->totalCashRewardText->text(), "245 x 2 = 490");
    EXPECT_EQ(f.profile.userCash, 100 + 490);
    EXPECT_EQ(f.panel->paidCash(), 490);
    EXPECT_EQ(f.panel->timeElapsed->text(), "01:02:05");

    const std::pair<NumberAnimation*, int> labels[] = {
        {f.panel->totalScoreText, f.race->TotalScore()},
        {f.panel->totalDistanceText, 1234},
        {f.panel->closeOvertakesCount, 500},
        {f.panel->keepAboveText, 37},
        {f.panel->oppositeDirection, 12},
        {f.panel->otherbonus, 90},
        {f.panel->totalDistanceRewardText, 123},
        {f.panel->closeOvertakesCountRewardText, 15},
        {f.panel->keepAboveRewardText, 37},
        {f.panel->oppositeDirectionRewardText, 61},
        {f.panel->otherbonuscash, 9},
    };
    for (auto [label, value] : labels) {
        EXPECT_EQ(GameOverFixture::shown(label), std::to_string(value)) << label->sceneObject().name();
    }

    // The cash events carry the reward before doubling: the total is 245 although 490 was paid.
    const std::pair<const char*, double> events[] = {
        {"gameover:timetakensec", 3725},  {"gameover:distancecash", 123}, {"gameover:overtakecash", 15},
        {"gameover:speedcash", 37},       {"gameover:oppositecash", 61},  {"gameover:bonuscash", 9},
        {"gameover:totalcashearned", 245}};
    for (auto [name, value] : events) {
        EXPECT_EQ(f.valueOf(name), value) << name;
        EXPECT_EQ(f.sink->count(name), 1) << name;
    }
}

TEST(GameOverPanelTest, TheProfileIsSavedAtOnce) {
    GameOverFixture f;
    GameOverPanel::shouldDoubleReward = true;
    f.show();
    // The values are read from the preferences after a relaunch, not from the profile object, so
    // they must have been stored during show(). The cash is 100 + 490 = 590.
    f.services.relaunch();
    EXPECT_EQ(engine::Preferences::getInt(PreferenceKeys::USER_CASH, 0), 590);
    EXPECT_EQ(engine::Preferences::getInt(PreferenceKeys::HIGHSCORE_ONE_WAY, 0), f.race->TotalScore());
}

TEST(GameOverPanelTest, TheRewardIsBookedOnce) {
    GameOverFixture f;
    GameOverPanel::shouldDoubleReward = true;
    f.show();
    // Hiding and showing again activates the panel a second time; a second booking would make the
    // cash 100 + 490 + 490 = 1080 and log the total event twice.
    f.panelObject->setActive(false);
    f.show();
    EXPECT_EQ(f.profile.userCash, 590);
    EXPECT_EQ(f.sink->count("gameover:totalcashearned"), 1);
}

TEST(GameOverPanelTest, WithoutDoublingTheRewardIsPaidOnce) {
    GameOverFixture f;
    GameOverPanel::shouldDoubleReward = false;
    f.show();
    EXPECT_EQ(f.panel->totalCashRewardText->text(), "245");
    EXPECT_EQ(f.profile.userCash, 345);
}

TEST(GameOverPanelTest, TheHighScoreOfTheGameTypeIsKeptWhenBeaten) {
    struct Case {
        GAME_TYPE type;
        int storedOneWay, storedTwoWays;
        bool beaten;
    };
    // In the last two rows the score would beat the other type's record of 10 but not its own
    // type's 100000, so a comparison with the wrong record would be noticed.
    const Case cases[] = {{GAME_TYPE::ONE_WAY, 10, 10, true},
                          {GAME_TYPE::TWO_WAYS, 10, 10, true},
                          {GAME_TYPE::ONE_WAY, 100000, 10, false},
                          {GAME_TYPE::TWO_WAYS, 10, 100000, false}};
    for (const Case& k : cases) {
        GameOverFixture f(k.type);
        GameOverPanel::shouldDoubleReward = true;
        f.profile.highestScoreOneWay = k.storedOneWay;
        f.profile.highestScoreTwoWays = k.storedTwoWays;
        f.show();
        const int score = f.race->TotalScore();
        const bool twoWays = k.type == GAME_TYPE::TWO_WAYS;
        EXPECT_EQ(f.profile.highestScoreOneWay, !twoWays && k.beaten ? score : k.storedOneWay);
        EXPECT_EQ(f.profile.highestScoreTwoWays, twoWays && k.beaten ? score : k.storedTwoWays);
        EXPECT_EQ(f.profile.userCash, 590) << "the cash is paid all the same";
        EXPECT_EQ(f.panel->isNewBest(), k.beaten);
    }
}

TEST(GameOverPanelTest, GameOverScreenReportsAMissingPanel) {
    engine::Runtime runtime;
    // The capture has to exist before the component is added, or a message logged while it wakes
    // would be missed.
    engine::LogCapture log;
    runtime.createObject("GameOverScreen")->addComponent<GameOverScreen>();
    EXPECT_TRUE(log.contains("Game over panel is null"));
}

} // namespace
