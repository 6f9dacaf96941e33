/*
 * Runs one scenario in which a SampleAdManager finds an ad handler placed in the scene, passes its
 * calls on to it and logs the events it raises. The carrier component hands out a handler that
 * only counts calls, so the counts show what got through. Kinds of ad without a handler leave a
 * null pointer and an error in the log, and disabling the manager ends its subscription.
 */
#include "Source/Ads/BundleFramework/SampleAdManager.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Runtime;
using namespace velkora::BundleFramework::AD;

namespace {

class CountingInterstitial : public IInterestialAdHandler {
public:
    void FetchInterestialAds() override { ++fetches; }
    bool ShowInterestialAd() override {
        ++shows;
        return true;
    }
    int fetches = 0;
    int shows = 0;
};

class InterstitialCarrier : public InterestialAdHandlerMB {
public:
    IInterestialAdHandler* Handler() const override { return &handler; }
    // Handler() is const yet returns a non-const pointer to this member, which compiles only
    // because the member is mutable.
    mutable CountingInterstitial handler;
};

} // namespace

TEST(SampleAdManagerTest, FindsHandlersInTheSceneAndLogsTheirEventsWhileEnabled) {
    Runtime r;
    LogCapture log;
    InterstitialCarrier* carrier = nullptr;
    SampleAdManager* sample = nullptr;
    {
        Runtime::BuildScope scope(r);
        carrier = r.createObject("handlers")->addComponent<InterstitialCarrier>();
        sample = r.createObject("ads")->addComponent<SampleAdManager>();
    }
    // No frame has run yet: the lookup and its error messages must be done by the time the build
    // scope closes.
    EXPECT_FALSE(log.contains("Interestial Ads implementation not found"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Reward Video Ads implementation not found. Reward Video Ads won't "
                             "work. To fix: Provide an implementation in your scene."));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Banner Ads implementation not found. Banner Ads won't work. To fix: "
                             "Provide an implementation in your scene."));
    EXPECT_EQ(sample->InterestialADHandler(), &carrier->handler);
    EXPECT_EQ(sample->RewardVideoADHandler(), nullptr);

    sample->FetchAD();
    sample->ShowAD();
    sample->ShowRewardVideo(); // no implementation: nothing happens
    sample->ShowBanner();
    EXPECT_EQ(carrier->handler.fetches, 1);
    EXPECT_EQ(carrier->handler.shows, 1);

    // Drops the startup messages so that the counts below come from the three events raised here.
    log.clear();
    carrier->handler.OnAdFetchedSuccessful.invoke(&carrier->handler, EventArgs{});
    carrier->handler.OnAdFinishSuccessful.invoke(&carrier->handler, EventArgs{});
    carrier->handler.OnAdError.invoke(&carrier->handler, EventArgs{});
    EXPECT_EQ(log.count("Ad fetched SUCCESSFULLY."), 1);
    EXPECT_EQ(log.count("Ad shown SUCCESSFULLY"), 1);
    EXPECT_EQ(log.count("Ad has encountered an ERROR"), 1);

    sample->setEnabled(false);
    EXPECT_EQ(carrier->handler.OnAdError.listenerCount(), 0u);
    sample->setEnabled(true);
    EXPECT_EQ(carrier->handler.OnAdError.listenerCount(), 1u) << "enabling again subscribes once";
}
