/*
 * Checks how the race's trackers turn overtakes, distance, high speed and driving in the opposite
 * lane into scores, and which praise the combo display picks. A RaceFixture supplies the trackers,
 * and the tests feed them by raising trigger events, setting the car's speed or calling a tracker
 * directly. The events outlive a single fixture, so a race has to take its trackers off them
 * before the next one begins.
 */
#include "Engine/Core/Log.h"
#include "Source/Game/Components/OppositeDirectionTrigger.h"
#include "Source/Game/Components/OvertakeTrigger.h"
#include "Source/UI/ComboDisplay.h"
#include "Tests/Support/RaceFixture.h"

#include <gtest/gtest.h>

using namespace velkora;
using velkora::test::RaceFixture;

namespace {

// The steps score 50, 100 and 150, together 300. Each overtake restarts the 5 s window: the third
// comes 8 s after the first and still counts as step 3.
TEST(OvertakesTrackerTest, ComboScoresRiseUntilTheWindowCloses) {
    RaceFixture f;
    f.car->setRawDrivingSpeed(0.0f);
    std::vector<int> shown; // the combo step the display is asked to show (from 2 on)
    OvertakesTracker& t = *f.race->_overtakesTracker;
    auto overtakeAndWait = [&](float wait) {
        OvertakeTrigger::onOvertakeTrigger.raise();
        // Listeners run before raise() returns, so the step read here already includes this
        // overtake.
        shown.push_back(t._comboStepNum);
        f.seconds(wait);
    };
    overtakeAndWait(4.0f);
    overtakeAndWait(4.0f);
    overtakeAndWait(5.02f); // the window closes once its 5 s have run out
    EXPECT_EQ(t.getOvertakesScore(), 300);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    OvertakeTrigger::onOvertakeTrigger.raise();
    EXPECT_EQ(t.getOvertakesScore(), 350) << "5 s after the third the combo had closed";
    EXPECT_EQ(t.getOvertakesCount(), 4);
}

TEST(OvertakesTrackerTest, DamagingHitResetsAndBashContinuesTheCombo) {
    RaceFixture f;
    OvertakesTracker& t = *f.race->_overtakesTracker;
    t.receiveScore();
    t.receiveScore(); // 50 + 100
    t.receiveBashScore();
    EXPECT_EQ(t.getOvertakesScore(), 300) << "a bash scores like the next overtake of the combo";
    // Ends the combo but keeps the points: the next overtake is worth 50 again, and 300 becomes
    // 350.
    t.resetComboModule();
    t.receiveScore();
    EXPECT_EQ(t.getOvertakesScore(), 350);
}

// No fixture is created, so nothing may be listening; a tracker left subscribed by an earlier test
// would silence the warning.
TEST(OvertakesTrackerTest, OvertakeWithoutTrackerWarnsAndScoresNothing) {
    engine::LogCapture log;
    OvertakeTrigger::onOvertakeTrigger.raise();
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No listeners found for event 'onOvertakeTrigger'"));
}

TEST(OvertakesTrackerTest, RestartedRaceHasExactlyOneListeningTracker) {
    { RaceFixture first; }
    // The first race is already destroyed, so a count of 2 would mean that its tracker had stayed
    // subscribed.
    RaceFixture second;
    EXPECT_EQ(OvertakeTrigger::onOvertakeTrigger.listenerCount(), 1u);
    EXPECT_EQ(OppositeDirectionTrigger::onEnter.listenerCount(), 1u);
}

// Combos of 2 and 3 get no word, and 19 and 20 sit on either side of the last step.
TEST(ComboDisplayTest, PraiseWords) {
    const std::pair<int, const char*> cases[] = {{2, ""},          {3, ""},           {4, "GAME/GOOD"},
                                                 {7, "GAME/GREAT"}, {12, "GAME/AWESOME"}, {19, "GAME/AWESOME"},
                                                 {20, "GAME/AMAZING"}};
    for (auto [n, term] : cases) {
        EXPECT_STREQ(ComboDisplay::praiseTerm(n), term) << n;
    }
}

TEST(DistanceTrackerTest, ThousandUnitsScoreFourHundred) {
    RaceFixture f;
    f.car->setRawDrivingSpeed(50.0f);
    f.seconds(20.0f);
    // 50 units a second for 20 s is 1000 units, each worth 0.4 points.
    EXPECT_NEAR(f.race->DistanceTraveled(), 1000, 1);
    EXPECT_NEAR(f.race->DistanceScore(), 400, 1);
}

TEST(HighSpeedTrackerTest, SteadySpeedInABandScoresItsMultiplier) {
    RaceFixture f;
    f.car->setRawDrivingSpeed(100.0f / 2.2f);
    for (int i = 0; i < 500; ++i) { // the HUD's speed banner sets the band every frame
        f.race->highspeedscoremultiplier = 0.5f;
        f.frames(1);
    }
    // 10 s at a multiplier of 0.5 give 50 points, which is 10 points a second before the
    // multiplier.
    EXPECT_EQ(f.race->HighSpeedScore(), 50);
    EXPECT_FLOAT_EQ(f.race->_highSpeedTracker->getHighSpeedTime(), 10.0f);
}

TEST(OppositeDirectionTrackerTest, TimeReadsBackRoundedToOneDecimalHalfToEven) {
    RaceFixture f;
    OppositeDirectionTracker& t = *f.race->_oppDirTracker;
    // 12.25 is exact in binary and so a true tie: half to even gives 12.2, where half up would
    // give 12.3. 12.35 reaches 12.4 by either rule.
    t._oppositeDirTime = 12.25f;
    EXPECT_FLOAT_EQ(t.getOppDirTime(), 12.2f);
    t._oppositeDirTime = 12.35f;
    EXPECT_FLOAT_EQ(t.getOppDirTime(), 12.4f);
}

TEST(OppositeDirectionTrackerTest, ScoresOnlyInsideTheLaneWhileTheRaceIsOn) {
    RaceFixture f;
    OppositeDirectionTrigger::onEnter.raise();
    f.seconds(2.0f);
    OppositeDirectionTrigger::onExit.raise();
    // The second after leaving adds nothing: 2 s inside at 10 points a second make 20.
    f.seconds(1.0f);
    EXPECT_EQ(f.race->OppositeDirScore(), 20);
    EXPECT_FLOAT_EQ(f.race->OppositeDirTime(), 2.0f);
    EXPECT_FALSE(f.race->IsOpposite());
}

} // namespace
