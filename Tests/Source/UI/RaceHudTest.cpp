/*
 * Drives the race HUD through a HudFixture and checks its texts, score effects, pause state and
 * end-of-race panel. A typical test sets race fields or raises a gameplay event, runs frames so
 * that the HUD reacts, then reads objects by their path. Waits are counted in frames of 0.02 s, so
 * the timing checks do not depend on the speed of the machine. The tier, blink and
 * kilometre-stretch tests call static functions directly and need no fixture.
 */
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Services/Analytics/AnalyticsSink.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Source/Ads/AdManager.h"
#include "Source/Game/Components/OppositeDirectionTrigger.h"
#include "Source/Game/Components/OvertakeTrigger.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/UI/GameOverPanel.h"
#include "Source/UI/LocalizedText.h"
#include "Source/UI/ScorePopUp.h"
#include "Source/UI/SpeedPopup.h"
#include "Source/UI/UiRaceMaster.h"
#include "Source/UI/Unpauser.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"
#include "Tests/Source/UI/HudFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace velkora;
using engine::SceneObject;
using velkora::test::HudFixture;

namespace {

// The lookup uses the language that is current at the call, so an expected word taken after a
// language switch is already in the new language.
const std::string& word(const char* term) {
    return engine::Localization::get(term);
}

// ---- speed tiers ----

TEST(SpeedPopupTest, TiersByShownSpeed) {
    struct Case {
        float shown;
        const char* term;
        float multiplier;
        bool flashes;
    };
    // A tier starts strictly above its limit: 40 still has no word, while 40.01 is warmed up. The
    // same holds at 65 and 170, where the limit itself belongs to the lower tier. The warmed-up
    // tier has a word but no score multiplier.
    const Case cases[] = {
        {0.0f, "", 0.0f, false},
        {40.0f, "", 0.0f, false},
        {40.01f, "GAME/WARMED UP", 0.0f, false},
        {65.0f, "GAME/WARMED UP", 0.0f, false},
        {65.01f, "GAME/SPEEDING", 0.2f, false},
        {95.01f, "GAME/SUPERSONIC", 0.5f, true},
        {135.01f, "GAME/HYPERSONIC", 1.0f, true},
        {170.0f, "GAME/HYPERSONIC", 1.0f, true},
        {170.01f, "GAME/ULTRASONIC", 2.0f, true},
    };
    for (const Case& c : cases) {
        const SpeedPopup::Tier& tier = SpeedPopup::tierFor(c.shown);
        EXPECT_STREQ(tier.term, c.term) << c.shown;
        EXPECT_FLOAT_EQ(tier.multiplier, c.multiplier) << c.shown;
        EXPECT_EQ(tier.flashes, c.flashes) << c.shown;
    }
}

TEST(SpeedPopupTest, FlashingTiersBlinkAgainstWhiteEveryPointFourSeconds) {
    const glm::vec4 white(1.0f);
    const SpeedPopup::Tier& supersonic = SpeedPopup::tierFor(100.0f);
    const SpeedPopup::Tier& speeding = SpeedPopup::tierFor(70.0f);
    const glm::vec4 yellow(1.0f, 0.92f, 0.016f, 1.0f);
    // The wave rises 0 -> 0.2 over 0.2 s and falls back; above 0.1 the colour shows.
    const std::pair<float, bool> phases[] = {
        {0.05f, false}, {0.15f, true}, {0.25f, true}, {0.35f, false}, {0.55f, true}};
    // One cycle lasts 0.4 s and is coloured from 0.1 s to 0.3 s. At 0.35 s the wave has fallen
    // back to 0.05, which gives white; 0.55 s is 0.15 s into the second cycle and gives the colour
    // again. The steady tier must ignore the time altogether.
    for (auto [t, coloured] : phases) {
        EXPECT_EQ(SpeedPopup::colourAt(supersonic, t), coloured ? supersonic.colour : white) << t;
        EXPECT_EQ(SpeedPopup::colourAt(speeding, t), yellow) << "steady tier at " << t;
    }
}

// Word and multiplier must come from the same shown speed. Raw 50 shows 110, which lies above 95
// but not above 135, hence supersonic and 0.5. Slowing down has to take both back, not just hide
// the word.
TEST(RaceHudTest, SpeedBannerSetsTheMultiplierAndEmptiesAtTheFinalCrash) {
    HudFixture f;
    const std::string banner = "PopUps/SpeedPopup/SpeedBanner";
    f.frames(1);
    EXPECT_EQ(f.shown(banner), "");
    f.setRawSpeed(50.0f); // 110 shown
    f.frames(1);
    EXPECT_EQ(f.shown(banner), word("GAME/SUPERSONIC"));
    EXPECT_FLOAT_EQ(f.race->highspeedscoremultiplier, 0.5f);
    f.setRawSpeed(10.0f); // 22 shown
    f.frames(1);
    EXPECT_EQ(f.shown(banner), "");
    EXPECT_FLOAT_EQ(f.race->highspeedscoremultiplier, 0.0f);
    f.setRawSpeed(80.0f); // 176 shown
    f.frames(1);
    EXPECT_EQ(f.shown(banner), word("GAME/ULTRASONIC"));
    EXPECT_FLOAT_EQ(f.race->highspeedscoremultiplier, 2.0f);
    // The speed stays at 176 shown, so the banner can only go empty because of this flag.
    f.race->gameEndingSoon = true;
    f.frames(1);
    EXPECT_EQ(f.shown(banner), "");
}

TEST(RaceHudTest, SpeedBannerFollowsItsTextToAnotherObjectAndANewComponent) {
    HudFixture f;
    const std::string banner = "PopUps/SpeedPopup/SpeedBanner";
    auto* popup = f.object("PopUps/SpeedPopup")->getComponent<SpeedPopup>();
    ASSERT_NE(popup, nullptr);
    f.setRawSpeed(50.0f); // supersonic
    f.frames(1);
    EXPECT_EQ(f.shown(banner), word("GAME/SUPERSONIC"));

    SceneObject* other = f.runtime.createObject("OtherBanner", &f.object("PopUps/SpeedPopup")->transform());
    auto* otherText = other->addComponent<engine::Text>();
    // The speed has not changed since the last frame. The word reaches the new object only if the
    // pop-up notices that its target is a different one, not merely that the tier changed.
    popup->speedtext = other;
    f.frames(1);
    EXPECT_EQ(otherText->text(), word("GAME/SUPERSONIC")) << "the new banner object is written";

    SceneObject* original = f.object(banner);
    popup->speedtext = original;
    // One frame runs while the banner object has no Text at all, and the pop-up has to get through
    // it. The replacement is added afterwards, so a pointer kept from the destroyed component
    // would be stale.
    f.runtime.destroy(original->getComponent<engine::Text>());
    f.frames(1);
    auto* fresh = original->addComponent<engine::Text>();
    // A different tier is used here so that the two banners can be told apart: the abandoned one
    // must still hold the earlier word.
    f.setRawSpeed(80.0f); // ultrasonic
    f.frames(1);
    EXPECT_EQ(fresh->text(), word("GAME/ULTRASONIC")) << "a replaced Text is found again";
    EXPECT_EQ(otherText->text(), word("GAME/SUPERSONIC")) << "the old banner object is left alone";
}

TEST(RaceHudTest, SpeedBannerFollowsALanguageSwitchAndRestoresAnOverwrittenWord) {
    HudFixture f;
    const std::string banner = "PopUps/SpeedPopup/SpeedBanner";
    ASSERT_TRUE(engine::Localization::service().setLanguage("en"));
    f.setRawSpeed(50.0f); // supersonic
    f.frames(1);
    // This is a copy, since it is compared again after the language has changed.
    const std::string english = word("GAME/SUPERSONIC");
    EXPECT_EQ(f.shown(banner), english);

    ASSERT_TRUE(engine::Localization::service().setLanguage("de"));
    f.frames(1);
    EXPECT_EQ(f.shown(banner), word("GAME/SUPERSONIC"));
    EXPECT_NE(f.shown(banner), english) << "the same tier, looked up again in the new language";

    // Neither tier nor language changes here, so the pop-up has to compare the text itself to see
    // that its word is gone.
    f.object(banner)->getComponent<engine::Text>()->setText("something else");
    f.frames(1);
    EXPECT_EQ(f.shown(banner), word("GAME/SUPERSONIC"));
    engine::Localization::service().setLanguage("en");
}

// ---- distance milestones ----

TEST(RaceHudTest, DistanceMilestonesAndTheirBonus) {
    HudFixture f;
    f.frames(1);
    const std::string km = "PopUps/DistanceMilestone/MilestoneText";
    const std::string bonus = "PopUps/DistanceMilestone/MilestoneBonus";
    struct Step {
        float metres;
        const char* text; // "" : not passed in this frame
        int bonusPoints;  // total after the frame
    };
    // A milestone counts only once the distance is beyond it: 1000 m gives nothing, 1001 m gives
    // the first bonus. Each is worth 200 points per kilometre, so the totals add up as 200 + 400 +
    // 1000 + 2000 + 4000 = 7600.
    const Step steps[] = {
        {1000.0f, "", 0},
        {1001.0f, "1 KM ACHIEVED!", 200},
        {2001.0f, "2 KM ACHIEVED!", 600},
        {5001.0f, "5 KM ACHIEVED!", 1600},
        {10001.0f, "10 KM ACHIEVED!", 3600},
        {20001.0f, "20 KM ACHIEVED!", 7600},
    };
    for (const Step& s : steps) {
        f.race->_distanceTracker->_distanceTravelled = s.metres;
        // The label shows the points of this milestone alone, while the table holds running
        // totals. At 5001 m that is 1600 - 600, so "+1000 BONUS POINTS".
        const int before = f.race->bonusPoints;
        f.frames(1);
        EXPECT_EQ(f.race->bonusPoints, s.bonusPoints) << s.metres;
        if (*s.text) {
            EXPECT_EQ(f.shown(km), s.text);
            EXPECT_EQ(f.shown(bonus), "+" + std::to_string(s.bonusPoints - before) + " BONUS POINTS");
        } else {
            EXPECT_EQ(f.shown(km), "") << "not yet at " << s.metres;
        }
    }
    // The 3 s run from the last milestone, 20 km. This check falls at 2.9 s and the next at 3.1 s,
    // one on each side of the limit.
    f.seconds(2.9f);
    EXPECT_NE(f.shown(km), "") << "shown for 3 s";
    f.seconds(0.2f);
    EXPECT_EQ(f.shown(km), "");
    EXPECT_EQ(f.shown(bonus), "");
}

TEST(RaceHudTest, AtMostOneMilestonePerFrame) {
    HudFixture f;
    f.frames(1);
    // 6000 m is past the 1, 2 and 5 km marks at once. They are paid in rising order, one per
    // frame, so the third frame ends on 5 km and nothing is skipped by the jump.
    f.race->_distanceTracker->_distanceTravelled = 6000.0f;
    f.frames(1);
    EXPECT_EQ(f.race->bonusPoints, 200);
    f.frames(2);
    EXPECT_EQ(f.race->bonusPoints, 200 + 400 + 1000);
    EXPECT_EQ(f.shown("PopUps/DistanceMilestone/MilestoneText"), "5 KM ACHIEVED!");
}

// ---- combo, score pop-up, crash bonus ----

TEST(RaceHudTest, ComboStepsShowTheNumberAndThePraiseWord) {
    HudFixture f;
    f.frames(1);
    const std::string number = "PopUps/Combo/ComboNumber";
    const std::string praise = "PopUps/Combo/ComboWord";
    // The numbers sit at the edges of the praise words: none up to 3, good from 4, great from 7 to
    // 11, awesome from 12 to 19 and amazing from 20.
    const std::pair<int, const char*> expected[] = {{2, ""},
                                                    {3, ""},
                                                    {4, "GAME/GOOD"},
                                                    {7, "GAME/GREAT"},
                                                    {11, "GAME/GREAT"},
                                                    {12, "GAME/AWESOME"},
                                                    {19, "GAME/AWESOME"},
                                                    {20, "GAME/AMAZING"}};
    int step = 0;
    for (auto [target, term] : expected) {
        // The combo carries on from one row to the next, so only the missing overtakes are raised.
        // Going from 4 to 7 raises three before a single frame, and the display must land on the
        // last number.
        while (step < target) {
            OvertakeTrigger::onOvertakeTrigger.raise();
            ++step;
        }
        f.frames(1);
        EXPECT_EQ(f.shown(number), std::to_string(target));
        EXPECT_EQ(f.shown(praise), *term ? word(term) : "") << target;
    }
    f.seconds(5.1f);
    EXPECT_EQ(f.shown(number), "") << "hidden once the combo closes";
    EXPECT_FALSE(f.object("PopUps/Combo/ComboSign")->activeSelf());
}

TEST(RaceHudTest, ScoreCommandWhileShownReplacesTheNumberAndRestartsTwoSeconds) {
    HudFixture f;
    f.frames(1);
    const std::string popup = "PopUps/ScorePopUp/ScoreText";
    ScorePopUp* scores = ScorePopUp::instance.get();
    ASSERT_NE(scores, nullptr);
    scores->receiveScoreCommand(50);
    f.frames(1);
    EXPECT_EQ(f.shown(popup), "+50");
    f.seconds(1.5f);
    // About 1.5 s of the first showing have passed. The check 1.8 s later lies 3.3 s after the
    // first command, so the text can still be there only if the time was restarted. It reads 100
    // and not 150 because the commands are not added up.
    scores->receiveScoreCommand(100);
    f.frames(1);
    EXPECT_EQ(f.shown(popup), "+100");
    f.seconds(1.8f);
    EXPECT_EQ(f.shown(popup), "+100") << "a full 2 s from the second command";
    f.seconds(0.3f);
    EXPECT_EQ(f.shown(popup), "");
}

TEST(RaceHudTest, CrashBonusIsTheRawSpeedTimesFiveAndComesOnce) {
    HudFixture f;
    // The fraction shows which speed is used: 30.5 * 5 = 152.5 becomes 152, whereas the shown
    // speed of 67 would give 335.
    f.setRawSpeed(30.5f);
    f.frames(1);
    EXPECT_FALSE(f.object("PopUps/KilledPopup/CrashPanel")->activeSelf());
    TrafficCar::onAccident.raise(); // the final crash
    f.frames(1);
    EXPECT_TRUE(f.object("PopUps/KilledPopup/CrashPanel")->activeSelf());
    EXPECT_EQ(f.shown("PopUps/KilledPopup/CrashPanel/CrashBonus"), "+152");
    EXPECT_EQ(f.race->bonusPoints, 152);
    f.frames(10);
    EXPECT_EQ(f.race->bonusPoints, 152) << "once";

    // Each showing draws one of the four quotes; over many draws every one comes up.
    const std::set<std::string> quotes{word("GAME/QUOTE1"), word("GAME/QUOTE2"), word("GAME/QUOTE3"),
                                       word("GAME/QUOTE4")};
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        seen.insert(f.shown("PopUps/KilledPopup/CrashPanel/Quote"));
        // Hiding the panel makes the next frame show it again with a new draw. If the draws are
        // even, the chance that 60 of them miss one of the four quotes is about one in eight
        // million. The final comparison also fails on an empty text or one outside the set.
        f.object("PopUps/KilledPopup/CrashPanel")->setActive(false);
        f.frames(1);
    }
    EXPECT_EQ(seen, quotes);
}

// ---- dashboard ----

TEST(RaceHudTest, DashboardIsWrittenFromTheTenthFrameOn) {
    HudFixture f;
    f.frames(1);
    f.car->carDashboard.actualRealSpeed = 123;
    f.race->bonusPoints = 40;
    // These are frames two to nine. The new speed and score are already set, but the labels must
    // keep their initial zeros until the tenth frame.
    f.frames(8);
    EXPECT_EQ(f.shown("Dashboard/Speedometer/Speed"), "0");
    EXPECT_EQ(f.shown("Dashboard/TotalScore"), "0");
    f.frames(1);
    EXPECT_EQ(f.shown("Dashboard/Speedometer/Speed"), "123");
    EXPECT_EQ(f.shown("Dashboard/TotalScore"), "40");
    EXPECT_EQ(f.shown("Dashboard/Distance"), "0.00 KM");
    f.race->_distanceTracker->_distanceTravelled = 12345.0f;
    f.car->carDashboard.actualRealSpeed = 88;
    // After the tenth frame a single frame is enough for a change to appear.
    f.frames(1);
    EXPECT_EQ(f.shown("Dashboard/Distance"), "12.3 KM");
    EXPECT_EQ(f.shown("Dashboard/Speedometer/Speed"), "88");
}

// The dashboard formats the distance only when it leaves the stretch showing the same text;
// every stretch must be exactly the distances that format alike.
TEST(RaceHudTest, DistanceStretchesEndWhereTheShownKilometresChange) {
    int mismatches = 0;
    for (int m = 0; m <= 120000 && mismatches < 5; ++m) {
        const std::string shown = RaceMaster::formatKilometres(m);
        const int last = UiRaceMaster::lastMetresShowing(m, shown);
        // The three conditions pin the stretch from both sides: its end is not before m, still
        // formats alike, and the next metre does not. An end that is too early would only cost
        // extra formatting, but one that is too late would leave an old distance on screen.
        const bool ok = last >= m && RaceMaster::formatKilometres(last) == shown &&
                        RaceMaster::formatKilometres(last + 1) != shown;
        // The counter rises only for a failed distance, because && stops at a good one. The loop
        // ends after five failures to keep the output short.
        if (!ok && ++mismatches) {
            ADD_FAILURE() << m << " m (" << shown << ") is said to show the same up to " << last;
        }
    }
    // A few distances far beyond the loop are checked singly, since running through every metre up
    // to them would take too long.
    for (int m : {999999, 1000499, 1000500, 1000501, 123456789}) {
        const std::string shown = RaceMaster::formatKilometres(m);
        const int last = UiRaceMaster::lastMetresShowing(m, shown);
        EXPECT_EQ(RaceMaster::formatKilometres(last), shown) << m;
        EXPECT_NE(RaceMaster::formatKilometres(last + 1), shown) << m;
    }
}

TEST(RaceHudTest, DistanceTextFollowsEveryStepAndAFreshStart) {
    HudFixture f;
    f.frames(10);
    // Below 10 km the text has two decimals, from 10 km on it has one. So 9999 m rounds to "10.00
    // KM" and one metre more reads "10.0 KM". The drop from 10051 m to 2 m checks that a shorter
    // distance also leaves the remembered stretch, not just a longer one.
    const std::pair<float, const char*> steps[] = {
        {3.0f, "0.00 KM"},     {4.0f, "0.00 KM"},     {6.0f, "0.01 KM"},     {14.0f, "0.01 KM"},
        {16.0f, "0.02 KM"},    {9994.0f, "9.99 KM"},  {9999.0f, "10.00 KM"}, {10000.0f, "10.0 KM"},
        {10049.0f, "10.0 KM"}, {10051.0f, "10.1 KM"}, {2.0f, "0.00 KM"},     {1234.0f, "1.23 KM"},
    };
    for (auto [metres, expected] : steps) {
        f.race->_distanceTracker->_distanceTravelled = metres;
        f.frames(1);
        EXPECT_EQ(f.shown("Dashboard/Distance"), expected) << metres;
    }
}

TEST(RaceHudTest, ElapsedTimeAsHoursMinutesSeconds) {
    // Seconds are cut off, not rounded: 3725.9 s is 1 h, 2 min and 5.9 s and reads 01:02:05. Hours
    // do not wrap and may take three digits. The values leave room for the frame that follows,
    // whose 0.02 s cannot change the shown second.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00:00"}, {59.5f, "00:00:59"}, {3725.9f, "01:02:05"}, {360000.0f, "100:00:00"}};
    for (auto [seconds, expected] : cases) {
        HudFixture f;
        f.frames(10);
        f.race->elapsedTime = seconds;
        f.frames(1);
        EXPECT_EQ(f.shown("Dashboard/Time"), expected) << seconds;
    }
}

TEST(RaceHudTest, OppositeLaneMarkerSlidesInAndOut) {
    HudFixture f;
    f.setRawSpeed(20.0f);
    auto x = [&] {
        return f.object("Dashboard/OppositeLaneMarker")
            ->getComponent<engine::RectTransform>()
            ->anchoredPosition()
            .x;
    };
    f.frames(10);
    EXPECT_FLOAT_EQ(x(), UiRaceMaster::kMarkerHiddenX) << "starts hidden";
    OppositeDirectionTrigger::onEnter.raise();
    // 0.6 s has to be enough for the whole slide, since the position is then compared with its end
    // value.
    f.seconds(0.6f);
    EXPECT_FLOAT_EQ(x(), 20.0f) << "its authored place";
    OppositeDirectionTrigger::onExit.raise();
    f.seconds(0.6f);
    EXPECT_FLOAT_EQ(x(), UiRaceMaster::kMarkerHiddenX);
}

TEST(RaceHudTest, EveryLabelTermIsInTheCatalogue) {
    HudFixture f;
    std::vector<LocalizedText*> labels;
    f.hud->getComponentsInChildren(labels, true);
    // Without a lower bound the loop would pass on an empty list.
    ASSERT_GT(labels.size(), 30u);
    for (const LocalizedText* l : labels) {
        EXPECT_TRUE(engine::Localization::hasTerm(l->term)) << l->term;
    }
}

// ---- pause, back key, resume countdown ----

TEST(RaceHudTest, BackKeyPausesClosesSubPanelsAndResumesThroughTheCountdown) {
    HudFixture f;
    f.frames(10);
    AdManager* ads = f.runtime.createObject("Ads")->addComponent<AdManager>();
    // Switched off before the next frame, so that the ad time checked after the pause is not taken
    // from a start-up ad.
    ads->displayAdOnStart = false;
    f.frames(1);
    SceneObject* pauseMenu = f.object("PauseMenu");
    SceneObject* pauseButton = f.object("Dashboard/PauseButton");
    SceneObject* settings = f.object("SettingsPanel");
    SceneObject* unpauser = f.object("Unpauser");

    f.tap(engine::Key::Escape);
    EXPECT_TRUE(f.master->_isPaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_FALSE(pauseButton->activeSelf());
    EXPECT_TRUE(engine::AudioSystem::listenerPaused());
    // The press is handled in the first frame of the tap, and the release takes another 0.02 s.
    // The recorded time is therefore one frame old, which the tolerance just covers.
    EXPECT_NEAR(AdManager::lastShowingTime, engine::Time::realtimeSinceStartup(), 0.021f)
        << "an interstitial was asked for when pausing";

    ASSERT_TRUE(f.object("PauseMenu/Window/Settings")->getComponent<engine::Button>()->click());
    EXPECT_TRUE(settings->activeSelf());
    // Back closes the innermost panel first. With the settings open it must neither leave the
    // pause nor start the countdown; that takes one more press.
    f.tap(engine::Key::Escape);
    EXPECT_FALSE(settings->activeSelf()) << "back closes the settings";
    EXPECT_TRUE(f.master->_isPaused);
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_FALSE(unpauser->activeSelf());

    const float elapsed = f.race->elapsedTime;
    f.tap(engine::Key::Escape);
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_TRUE(unpauser->activeSelf()) << "the second press starts the countdown";
    EXPECT_TRUE(f.master->_isPaused);

    // The countdown runs on real time while the game stands still.
    std::vector<std::string> digits;
    while (f.master->_isPaused && digits.size() < 1000) {
        const std::string d = f.shown("Unpauser/Digit");
        // A digit stays up for many frames and empty gaps lie between them. Recording it only when
        // it differs from the last one leaves the plain order of the countdown.
        if (!d.empty() && (digits.empty() || digits.back() != d)) {
            digits.push_back(d);
        }
        f.frames(1);
    }
    EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FLOAT_EQ(f.race->elapsedTime, elapsed) << "no game time passed while paused";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(unpauser->activeSelf());
    EXPECT_TRUE(pauseButton->activeSelf());
    EXPECT_FALSE(engine::AudioSystem::listenerPaused());
}

TEST(RaceHudTest, CountdownTakesThreePointThreeRealSeconds) {
    HudFixture f;
    f.frames(10);
    f.master->setPause();
    f.master->startResumeCountdown();
    f.frames(1); // the countdown's first frame
    // Frames move real time on even while the time scale is 0, so the countdown can be measured
    // with seconds(). At 3.2 s it is still in the final gap, and 0.1 s more must end the pause.
    f.seconds(3.2f);
    EXPECT_TRUE(f.master->_isPaused);
    EXPECT_EQ(f.shown("Unpauser/Digit"), "") << "the last half second is a gap";
    f.seconds(0.1f);
    EXPECT_FALSE(f.master->_isPaused);
}

TEST(RaceHudTest, BackKeyClosesTheQuitConfirmationAndIsIgnoredOffRace) {
    HudFixture f;
    f.frames(10);
    f.tap(engine::Key::Escape);
    ASSERT_TRUE(f.object("PauseMenu/Window/Quit")->getComponent<engine::Button>()->click());
    EXPECT_TRUE(f.object("QuitConfirm")->activeSelf());
    f.tap(engine::Key::Escape);
    EXPECT_FALSE(f.object("QuitConfirm")->activeSelf());
    EXPECT_TRUE(f.master->_isPaused);
    EXPECT_TRUE(f.object("PauseMenu")->activeSelf());

    ASSERT_TRUE(f.object("PauseMenu/Window/Resume")->getComponent<engine::Button>()->click());
    // Longer than the 3.3 s countdown, so the race is running again before it is ended below.
    f.seconds(3.5f);
    ASSERT_FALSE(f.master->_isPaused);
    f.race->setIsGameOn(false);
    f.tap(engine::Key::Escape);
    EXPECT_FALSE(f.master->_isPaused) << "no pause once the race is over";
}

TEST(RaceHudTest, BackKeyDoesNotPauseOverTheContinueOffer) {
    HudFixture f;
    f.frames(10);
    AccidentPreventer* offer = f.layout->continueOffer;
    ASSERT_EQ(f.race->accidentpreventer.get(), offer) << "the race master finds the HUD's offer";
    // The offer stops game time without setting _isPaused. Back must leave it that way, because a
    // pause on top would give the freeze a second owner.
    offer->Popup([](bool) {}, 0.0f);
    f.frames(1);
    ASSERT_TRUE(offer->isOpen());
    f.tap(engine::Key::Escape);
    EXPECT_FALSE(f.master->_isPaused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the offer keeps the game frozen";
    // Declining restores the time scale within the call; no frame is needed.
    offer->WatchNo();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// ---- end of the race ----

TEST(RaceHudTest, GameOverPanelShowsOnceWithCountingLabels) {
    HudFixture f;
    f.frames(10);
    // Under 1 km no milestone adds to the bonus, so it stays at 90. Cash is a tenth of each value,
    // rounded: 98.7 becomes 99 and 9.0 stays 9.
    f.race->_distanceTracker->_distanceTravelled = 987.0f; // short of the first milestone
    f.race->bonusPoints = 90;
    f.race->setIsGameOn(false);
    f.frames(1);
    SceneObject* panel = f.object("GameOver");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(f.object("Dashboard")->activeSelf());
    EXPECT_TRUE(GameOverPanel::shouldDoubleReward);
    EXPECT_TRUE(f.master->rdshown);
    EXPECT_EQ(f.analytics->count("gameplay:gameovershow"), 1);

    EXPECT_EQ(f.shown("GameOver/Window/Distance/Value"), "0") << "counting starts after the panel's pop";
    f.seconds(2.5f);
    EXPECT_EQ(f.shown("GameOver/Window/Distance/Value"), "987");
    EXPECT_EQ(f.shown("GameOver/Window/Distance/Cash"), "99");
    EXPECT_EQ(f.shown("GameOver/Window/Bonus/Value"), "90");
    EXPECT_EQ(f.shown("GameOver/Window/Bonus/Cash"), "9");

    // The race is still over in these five frames. If the end were handled each frame, the panel
    // would come back and the event count would reach 2.
    panel->setActive(false);
    f.frames(5);
    EXPECT_FALSE(panel->activeSelf()) << "handled once";
    EXPECT_EQ(f.analytics->count("gameplay:gameovershow"), 1);
}

TEST(RaceHudTest, LinksTheHitPointBar) {
    // No frame is run here, so the links must already be in place when the fixture has been built.
    HudFixture f;
    EXPECT_EQ(f.race->hpbar, f.layout->hpbar);
    EXPECT_EQ(f.layout->hpbar, f.object("Dashboard/HitPoints")->getComponent<engine::Slider>());
    EXPECT_EQ(f.layout->controlsPanel, &f.object("ControlsPanel")->transform());
}

} // namespace
