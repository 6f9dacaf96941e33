/*
 * Checks when AdManager grants, refuses and reports interstitials, rewarded videos and banners,
 * using a test advert network that answers after a set time. Tests make a request, advance the
 * runtime by frames of chosen length, and then read return codes, flags, log lines and the time
 * scale. A result of 1 means that the request was accepted, not that the advert succeeded; -1
 * means refused. The manager keeps static state for the run, so it is reset around each test.
 */
#include "Source/Ads/AdManager.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Engine/Services/Services.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

using engine::Adverts;
using engine::LogCapture;
using engine::LogLevel;
using engine::Runtime;
using engine::TestAdAnswer;
using engine::Time;
using velkora::AdManager;

namespace {

// The members are built before the constructor body and destroyed after the destructor body, so
// both resets happen while the services, runtime and network exist.
class AdManagerTest : public ::testing::Test {
protected:
    AdManagerTest() { AdManager::resetRunState(); }
    ~AdManagerTest() override { AdManager::resetRunState(); }

    // The flag is written while the build scope is open and before any frame has run. A test that
    // passes true must run one frame before it sees the start-up advert.
    AdManager* createManager(bool displayAdOnStart = false) {
        Runtime::BuildScope scope(runtime);
        AdManager* m = runtime.createObject("AdManager")->addComponent<AdManager>();
        m->displayAdOnStart = displayAdOnStart;
        return m;
    }
    // Real frames of 0.25 s until the test network's 1 s video has answered.
    void playVideo() {
        for (int i = 0; i < 4; ++i) {
            runtime.frame(0.25f);
        }
    }

    velkora::test::ScopedServices services;
    Runtime runtime;
    // Declared after the runtime because it is installed into it. Unless a test changes the
    // answer, videos finish after 1 s.
    engine::TestAdvertNetwork& network = Adverts::installTestNetwork(runtime, TestAdAnswer::Finish, 1.0f);
};

} // namespace

// Times are multiples of 0.25 s, which a float holds exactly, so the 120 s limit can be tested on
// the spot. The grant comes at 0.25 s; a request at 120.25 s is refused and one at 120.5 s is
// granted.
TEST_F(AdManagerTest, InterstitialCooldownRunsOnRealTimeForTheWholeRun) {
    LogCapture log;
    AdManager* ads = createManager(true);
    runtime.frame(0.25f); // start: the first request of the run is granted, then reported
    EXPECT_TRUE(log.contains("Intersitial Ad is available"));
    EXPECT_TRUE(log.contains("Intersitial Ad shown"));
    EXPECT_FALSE(ads->tryingToShowIntersitital);
    EXPECT_EQ(Adverts::display().kind, engine::AdvertKind::Interstitial);
    EXPECT_FLOAT_EQ(AdManager::lastShowingTime, 0.25f);

    Time::setTimeScale(0.0f); // paused game: no game time passes, real time does
    log.clear();
    EXPECT_EQ(ads->DisplayInterstitialAd(), -1);
    EXPECT_TRUE(log.contains("Ad is not cooldowned yet."));
    // One long frame takes the real clock from 0.25 s to 119.75 s, which is 119.5 s after the
    // grant.
    runtime.frame(119.5f);
    EXPECT_EQ(ads->DisplayInterstitialAd(), -1);
    runtime.frame(0.5f); // exactly 120 s after the grant: still cooling down
    EXPECT_EQ(ads->DisplayInterstitialAd(), -1);
    EXPECT_FALSE(ads->tryingToShowIntersitital);
    runtime.frame(0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.25f) << "only the first frame ran on game time";
    EXPECT_EQ(ads->DisplayInterstitialAd(), 1);
    // The flag stays set until a frame reports the advert. The refused requests above left it
    // false.
    EXPECT_TRUE(ads->tryingToShowIntersitital);
    EXPECT_FLOAT_EQ(AdManager::lastShowingTime, 120.5f);
    EXPECT_EQ(ads->DisplayInterstitialAd(), -1) << "one grant per cooldown, whoever asks";
}

// One manager goes through all the answers. Each request saves the current time scale, switches to
// the video scale and restores the saved one when the answer arrives, including a saved scale of
// 0.
TEST_F(AdManagerTest, RewardedVideoResultsSetTheFlagsAndRestoreTheTimeScale) {
    struct Case {
        TestAdAnswer answer;
        float scaleBefore; // 0 during the continue offer
        bool watched;
        const char* line;
    };
    const Case cases[] = {
        {TestAdAnswer::Finish, 1.0f, true, "Rewarded AD watched"},
        {TestAdAnswer::Finish, 0.0f, true, "The ad was successfully shown."},
        {TestAdAnswer::Skip, 0.0f, false, "The ad was skipped before reaching the end."},
        {TestAdAnswer::Fail, 1.0f, false, "The ad failed to be shown."},
        {TestAdAnswer::Off, 0.0f, false, "The ad failed to be shown."},
    };
    AdManager* ads = createManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::toString(c.answer)) + " from time scale " +
                     std::to_string(c.scaleBefore));
        network.setAnswer(c.answer);
        Time::setTimeScale(c.scaleBefore);
        // Cleared by hand, since an earlier finished video leaves it true and would hide a wrong
        // result in the skip and fail cases.
        ads->watchedRewardAD = false;
        // Created anew in each pass, so a line logged by an earlier case cannot satisfy this one.
        LogCapture log;
        // Accepted even when the network will fail or is off; the failure shows up later through
        // the flags and the log.
        EXPECT_EQ(ads->DisplayRewardedVideo(), 1);
        EXPECT_TRUE(log.contains("Rewarded AD available"));
        EXPECT_TRUE(ads->watchingVideoNow);
        EXPECT_FLOAT_EQ(Time::timeScale(), AdManager::kVideoTimeScale);
        runtime.frame(0.25f);
        EXPECT_FALSE(ads->watchedRewardAD) << "nothing is paid before the video has ended";
        playVideo();
        EXPECT_EQ(ads->watchedRewardAD, c.watched);
        EXPECT_FALSE(ads->watchingVideoNow);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.scaleBefore);
        EXPECT_TRUE(log.contains(c.line));
    }
}

TEST_F(AdManagerTest, TimeScaleIsNeverLeftAtTheVideoScale) {
    AdManager* ads = createManager();
    // A second request while the video plays joins it instead of saving the video's time scale.
    EXPECT_EQ(ads->DisplayRewardedVideo(), 1);
    EXPECT_EQ(ads->DisplayRewardedVideo(), 1);
    // Both calls returned 1, yet a single video is waiting. Had the second call saved the scale
    // again, it would have stored the video scale and restored that at the end.
    EXPECT_EQ(network.pendingCount(), 1u);
    playVideo();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ads->watchedRewardAD);

    // Whoever changes the time scale during the video keeps it: a continue offer (time scale 0)
    // declined while the video plays resumes the game at 1.
    Time::setTimeScale(0.0f);
    ads->DisplayRewardedVideo();
    Time::setTimeScale(1.0f);
    playVideo();
    // The request saved 0, but the scale was changed to 1 during the video. Restoring without
    // checking would write 0 back and stop the game.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// Does not use the fixture, because that installs a network. It therefore sets up the services and
// resets the run state itself.
TEST(AdManagerWithoutNetworkTest, RewardedVideoFailsOnTheNextFrame) {
    velkora::test::ScopedServices services;
    AdManager::resetRunState();
    Runtime r;
    LogCapture log;
    AdManager* ads = nullptr;
    {
        Runtime::BuildScope scope(r);
        ads = r.createObject("AdManager")->addComponent<AdManager>();
        ads->displayAdOnStart = false;
    }
    r.frame(0.25f);
    EXPECT_EQ(ads->DisplayRewardedVideo(), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "No advert service is installed"));
    // The missing service is logged at once, but the request still counts as running until the
    // next frame delivers the failure. Callers thus get their result later, as they do with a
    // network.
    EXPECT_TRUE(ads->watchingVideoNow);
    r.frame(0.25f);
    EXPECT_FALSE(ads->watchingVideoNow);
    EXPECT_FALSE(ads->watchedRewardAD);
    EXPECT_TRUE(log.contains(LogLevel::Error, "The ad failed to be shown."));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // There is no fixture destructor here, so the static state must be reset by hand or it would
    // reach the next test.
    AdManager::resetRunState();
}

TEST_F(AdManagerTest, AdsDisabledPreferenceSwitchesEverythingOff) {
    // Stored before the manager is created, because by the end of its first frame the manager has
    // turned it into the static isAdsEnabled.
    engine::Preferences::setInt("adsdisabled", 1);
    LogCapture log;
    AdManager* ads = createManager(true);
    runtime.frame(0.25f);
    EXPECT_FALSE(AdManager::isAdsEnabled);
    EXPECT_TRUE(log.contains("AD Manager Init"));
    EXPECT_FALSE(log.contains("AD Manager will be enabled"));
    EXPECT_TRUE(log.contains("Ad not shown because it is disabled."));

    // A scale of 0 differs from the normal 1, so the check below would notice a refused request
    // that still touched the time scale.
    Time::setTimeScale(0.0f);
    EXPECT_EQ(ads->DisplayRewardedVideo(), -1);
    EXPECT_FALSE(ads->watchingVideoNow);
    EXPECT_TRUE(log.contains("Rewarded Ad not shown because it is disabled."));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(ads->DisplayInterstitialAd(), -1);
    ads->ShowBanner();
    EXPECT_FALSE(network.isBannerShown());
    // Nothing is pending, so the refused requests never reached the network.
    EXPECT_EQ(network.pendingCount(), 0u);
    EXPECT_FALSE(Adverts::display().showing);
}

// Loads the same scene twice, and its builder creates a manager each time. The first must remain
// the instance, survive the second load and still control the banner.
TEST_F(AdManagerTest, OneFacadePerRunSurvivingSceneLoads) {
    runtime.registerScene("garage", [](Runtime& r) {
        AdManager* m = r.createObject("AdManager")->addComponent<AdManager>();
        m->displayAdOnStart = false;
    });
    EXPECT_EQ(AdManager::Instance(), nullptr);
    ASSERT_TRUE(runtime.loadScene("garage"));
    AdManager* first = AdManager::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(runtime.loadScene("garage")); // the new scene's copy destroys itself
    // A frame runs before the count, so a duplicate whose removal waits for the end of a frame is
    // gone by then.
    runtime.frame(0.25f);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_FALSE(first->isDestroyed());
    int managers = 0;
    // Looking at root objects is enough, because the scene builder creates its manager without a
    // parent.
    for (engine::SceneObject* o : runtime.rootObjects()) {
        managers += o->getComponent<AdManager>() ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);

    first->ShowBanner();
    EXPECT_TRUE(network.isBannerShown());
    first->HideBanner();
    EXPECT_FALSE(network.isBannerShown());
}
