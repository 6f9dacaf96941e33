/*
 * Drives the continue offer shown after a crash, frame by frame, in a small scene built by the
 * fixture. A test starts it with crash() or openOffer(), then calls PayDiamonds, WatchYes or
 * WatchNo directly instead of clicking buttons. The result is read back from the Popup callback,
 * the listener counters, the diamonds, the recorded events and the time scale. The wait before the
 * window opens runs on game time, but the countdown runs on real time, because the open offer
 * holds the time scale at 0.
 */
#include "Source/UI/AccidentPreventer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Source/Ads/AdManager.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velkora;
using engine::Time;

namespace {

class AccidentPreventerTest : public ::testing::Test {
protected:
    AccidentPreventerTest() {
        // AdManager and Analytics keep static state that outlives a test, so it is cleared before
        // the scene is built and again in the destructor.
        AdManager::resetRunState();
        engine::Analytics::reset();
        // Ownership of the sink passes to Analytics here. The raw member stays only for reading
        // events and must not be deleted by the fixture.
        engine::Analytics::setSink(std::unique_ptr<engine::MemoryAnalyticsSink>(sink));
        profile.initializeContainer();
        profile.userDiamonds = 10;
        {
            engine::Runtime::BuildScope scope(runtime);
            ads = runtime.createObject("AdManager")->addComponent<AdManager>();
            ads->displayAdOnStart = false;
            engine::SceneObject* holder = runtime.createObject("Continue");
            // The window is a child of the object that holds the preventer, so hiding the window
            // leaves the preventer's own object active to count down to the opening.
            window = runtime.createObject("Window", &holder->transform());
            auto part = [&](const char* name) { return runtime.createObject(name, &window->transform()); };
            preventer = holder->addComponent<AccidentPreventer>();
            preventer->window = window;
            preventer->continueTimertxt = part("Timer")->addComponent<engine::Text>();
            preventer->timerbar = part("Bar")->addComponent<engine::Slider>();
            preventer->diacost = part("Cost")->addComponent<engine::Text>();
            preventer->paydiabtn = part("Pay")->addComponent<engine::Button>();
            preventer->watchvideobtn = part("Watch")->addComponent<engine::Button>();
            preventer->diamondsText = part("Diamonds")->addComponent<engine::Text>();
            preventer->cannotPayNote = part("NotEnough");
            preventer->onPreventAccidentDoFunction.addListener([this] { ++prevented; });
            preventer->onWatchNoOrExpiredDoFunction.addListener([this] { ++declined; });
            window->setActive(false);
        }
        // One frame runs before any test code, so a crash never falls on the scene's first frame.
        frame();
    }
    // The body runs before the members are destroyed, so the runtime and services still exist
    // during these resets.
    ~AccidentPreventerTest() override {
        AdManager::resetRunState();
        engine::Analytics::reset();
    }

    // The argument is real time. At time scale 0 a frame still moves the countdown and the video
    // on, but not game time.
    void frame(float realSeconds = 0.02f) { runtime.frame(realSeconds); }
    void crash() {
        preventer->Popup([this](bool result) { decisions.push_back(result); }, 1.5f);
    }
    // A crash, then the 1.5 s of game time until the offer opens, then one frame of the offer.
    void openOffer() {
        crash();
        // 1.5 s at 0.02 s a frame is 75 frames; the 76th leaves room for float rounding.
        for (int i = 0; i < 76 && !preventer->isOpen(); ++i) {
            frame();
        }
        // A failed ASSERT returns from this helper only, so the calling test would still run on.
        ASSERT_TRUE(preventer->isOpen());
        frame();
    }
    int events(const char* name) const { return sink->count(name); }

    test::ScopedServices services;
    engine::Runtime runtime;
    // The initializer uses runtime, so this member has to be declared after it. By default a video
    // finishes with its reward after 1 s.
    engine::TestAdvertNetwork& network =
        engine::Adverts::installTestNetwork(runtime, engine::TestAdAnswer::Finish, 1.0f);
    ProfileDataContainer profile;
    engine::MemoryAnalyticsSink* sink = new engine::MemoryAnalyticsSink;
    AdManager* ads = nullptr;
    engine::SceneObject* window = nullptr;
    AccidentPreventer* preventer = nullptr;
    // Holds one entry per callback, so comparing the whole vector also catches a callback that
    // fires twice.
    std::vector<bool> decisions;
    int prevented = 0;
    int declined = 0;
};

TEST_F(AccidentPreventerTest, OpensAfterTheCrashHasPlayedWithTheGameFrozen) {
    crash();
    for (int i = 0; i < 70; ++i) { // 1.4 s
        frame();
    }
    EXPECT_FALSE(preventer->isOpen());
    EXPECT_EQ(events("accidentcontinueprogression:panelshow"), 0);
    // Ten more frames bring game time to 1.6 s, past the 1.5 s delay.
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    EXPECT_TRUE(preventer->isOpen());
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(events("accidentcontinueprogression:panelshow"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    frame();
    EXPECT_EQ(preventer->continueTimertxt->text(), "10");
}

TEST_F(AccidentPreventerTest, PricesDoubleAndTheVideoIsOfferedForTheFirstContinueOnly) {
    struct Step {
        int price;
        bool videoOffered;
    };
    // The video covers the first price, so only 2 + 4 = 6 of the 10 diamonds are spent, and the
    // next price is 8.
    const Step steps[] = {{1, true}, {2, false}, {4, false}};
    int diamonds = profile.userDiamonds;
    for (const Step& s : steps) {
        openOffer();
        EXPECT_TRUE(preventer->diacost->text().ends_with(" " + std::to_string(s.price)))
            << preventer->diacost->text();
        EXPECT_EQ(preventer->watchvideobtn->sceneObject().activeSelf(), s.videoOffered) << s.price;
        EXPECT_TRUE(preventer->paydiabtn->interactable());
        // In the second and third offers this call must leave no trace: the click event count
        // stays at 1 and the offer stays open to be paid.
        preventer->WatchYes(); // only the first offer takes it
        if (!s.videoOffered) {
            EXPECT_EQ(events("accidentcontinueprogression:clickwatchvideo"), 1) << s.price;
            engine::LogCapture log;
            preventer->PayDiamonds();
            EXPECT_TRUE(log.contains("Accident was prevented!"));
            diamonds -= s.price;
            EXPECT_EQ(profile.userDiamonds, diamonds);
            EXPECT_EQ(sink->events().back().value, s.price) << "paydiamond carries the price";
        } else {
            // The limit of 60 frames is 3 s, well over the 1 s video, and keeps a stuck offer from
            // looping forever.
            for (int i = 0; i < 60 && preventer->isOpen(); ++i) {
                frame(0.05f); // the video plays for 1 s of real time
            }
            EXPECT_EQ(events("accidentcontinueprogression:watchsuccessful"), 1);
            EXPECT_EQ(profile.userDiamonds, diamonds) << "the video paid";
        }
        EXPECT_FALSE(preventer->isOpen());
        EXPECT_FALSE(window->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(decisions.back(), true);
    }
    EXPECT_EQ(decisions.size(), 3u);
    EXPECT_EQ(prevented, 3);
    EXPECT_EQ(preventer->diaCostNow, 8);
    EXPECT_EQ(events("accidentcontinueprogression:paydiamond"), 2);
}

TEST_F(AccidentPreventerTest, WithoutEnoughDiamondsThePlayerCannotPay) {
    profile.userDiamonds = 3;
    preventer->diaCostNow = 4;
    openOffer();
    EXPECT_FALSE(preventer->paydiabtn->interactable());
    EXPECT_EQ(preventer->diamondsText->text(), "x 3") << "what the player holds, beside the price";
    EXPECT_TRUE(preventer->cannotPayNote->activeSelf());
    // Called directly, this bypasses the disabled button, so the preventer itself has to refuse 3
    // diamonds against a price of 4.
    preventer->PayDiamonds();
    EXPECT_TRUE(preventer->isOpen());
    EXPECT_TRUE(decisions.empty());
    EXPECT_EQ(profile.userDiamonds, 3);
    EXPECT_EQ(events("accidentcontinueprogression:paydiamond"), 0);
}

// The window's first frame already shows the price, the player's diamonds and the pay button's
// state: they are written as it opens, not one update later.
TEST_F(AccidentPreventerTest, TheOfferShowsWhatThePlayerHoldsFromItsFirstFrame) {
    // The two sides of the limit at price 1: 0 diamonds cannot pay, 1 just can.
    for (int held : {0, 1}) {
        SCOPED_TRACE(held);
        profile.userDiamonds = held;
        crash();
        // openOffer() is not used here because its extra frame would hide a value written one
        // update late.
        for (int i = 0; i < 76 && !preventer->isOpen(); ++i) {
            frame();
        }
        ASSERT_TRUE(preventer->isOpen());
        EXPECT_EQ(preventer->diamondsText->text(), "x " + std::to_string(held));
        EXPECT_EQ(preventer->paydiabtn->interactable(), held >= 1);
        EXPECT_EQ(preventer->cannotPayNote->activeSelf(), held < 1);
        EXPECT_NE(preventer->diacost->text().find(" 1"), std::string::npos) << preventer->diacost->text();
        // Declining keeps the price at 1, so the second pass meets the same offer.
        preventer->WatchNo();
        frame();
    }
}

TEST_F(AccidentPreventerTest, TheOfferRunsOutAfterTenSecondsOfRealTime) {
    openOffer();
    for (int i = 0; i < 45; ++i) {
        frame(0.1f);
    }
    // About 5.48 s are left after 0.02 + 45 x 0.1 s. That shows as 5, while 9.98 s shows as 10, so
    // the text rounds to the nearest second.
    EXPECT_EQ(preventer->continueTimertxt->text(), "5");
    EXPECT_FLOAT_EQ(preventer->timerbar->value(), preventer->continuetimer / 10.0f);
    EXPECT_NEAR(preventer->timerbar->value(), 0.55f, 0.01f);
    // 98 long frames make about 9.82 s, just short of the limit; the three after that pass 10 s.
    for (int i = 0; i < 53; ++i) {
        frame(0.1f);
    }
    EXPECT_TRUE(preventer->isOpen());
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        frame(0.1f);
    }
    EXPECT_TRUE(log.contains("Time expired!"));
    EXPECT_TRUE(log.contains("No clicked!"));
    EXPECT_EQ(events("accidentcontinueprogression:quit_timeout"), 1);
    ASSERT_EQ(decisions, std::vector<bool>{false});
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(preventer->diaCostNow, 1) << "a refusal keeps the price";
}

TEST_F(AccidentPreventerTest, AStalledFrameCountsAsAFifthOfASecond) {
    openOffer();
    const float before = preventer->continuetimer;
    // Without the cap this single frame would use up half of the ten seconds.
    frame(5.0f);
    EXPECT_NEAR(preventer->continuetimer, before - 0.2f, 1e-5f);
    EXPECT_TRUE(preventer->isOpen());
}

TEST_F(AccidentPreventerTest, TheCountdownWaitsWhileTheVideoPlays) {
    network.setPlaySeconds(3.0f);
    openOffer();
    const float before = preventer->continuetimer;
    preventer->WatchYes();
    EXPECT_TRUE(ads->watchingVideoNow);
    // 2 s of a 3 s video: it is still playing, so the countdown must not have moved. The next loop
    // carries it past the end.
    for (int i = 0; i < 20; ++i) {
        frame(0.1f);
    }
    EXPECT_TRUE(preventer->isOpen());
    EXPECT_FLOAT_EQ(preventer->continuetimer, before);
    for (int i = 0; i < 20 && preventer->isOpen(); ++i) {
        frame(0.1f);
    }
    EXPECT_EQ(decisions, std::vector<bool>{true});
    EXPECT_EQ(preventer->diaCostNow, 2) << "a video continue doubles the price as well";
    EXPECT_FALSE(ads->watchedRewardAD) << "consumed";
}

TEST_F(AccidentPreventerTest, ASkippedVideoSpendsTheWatchButtonForThisOffer) {
    network.setAnswer(engine::TestAdAnswer::Skip);
    openOffer();
    preventer->WatchYes();
    // 1.5 s outlasts the 1 s video, which ends without a reward and so leaves the offer open.
    for (int i = 0; i < 15; ++i) {
        frame(0.1f);
    }
    EXPECT_FALSE(ads->watchingVideoNow);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "back to the offer's frozen game";
    EXPECT_TRUE(preventer->clickyes);
    engine::LogCapture log;
    // clickyes is still set from the first try, so this call is logged but starts no video and
    // records no event. Paying still works and clears the flag.
    preventer->WatchYes();
    EXPECT_TRUE(log.contains("Yes clicked!"));
    EXPECT_EQ(events("accidentcontinueprogression:clickwatchvideo"), 1);
    EXPECT_FALSE(ads->watchingVideoNow);
    preventer->PayDiamonds();
    EXPECT_EQ(decisions, std::vector<bool>{true});
    EXPECT_FALSE(preventer->clickyes);
}

TEST_F(AccidentPreventerTest, DecliningMakesTheCrashFinal) {
    openOffer();
    preventer->WatchNo();
    EXPECT_EQ(decisions, std::vector<bool>{false});
    EXPECT_FALSE(preventer->isOpen());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(prevented, 0);
}

// No crash comes first, so the handlers must leave the diamonds, the time scale and the callback
// untouched.
TEST_F(AccidentPreventerTest, ClicksOutsideAnOpenOfferDoNothing) {
    preventer->PayDiamonds();
    preventer->WatchNo();
    preventer->WatchYes();
    EXPECT_TRUE(decisions.empty());
    EXPECT_EQ(profile.userDiamonds, 10);
    EXPECT_FALSE(ads->watchingVideoNow);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

} // namespace
