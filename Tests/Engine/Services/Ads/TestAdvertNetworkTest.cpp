/*
 * Plays adverts on the test network by stepping a runtime frame by frame, and checks when each
 * result arrives and what the placeholder shows meanwhile. A request waits in the network, frames
 * use up its play time, and its callback runs during a later frame. The network has to be
 * installed on the runtime before anything is requested, and the placeholder's state is read
 * through the static Adverts::display().
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Ads/Adverts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using engine::AdvertKind;
using engine::Adverts;
using engine::AdvertService;
using engine::Runtime;
using engine::ShowResult;
using engine::TestAdAnswer;
using engine::TestAdvertNetwork;

namespace {

// Frames of 0.25 s (exact in binary) until the video's result arrives; nullopt if none in 5 s.
struct Outcome {
    // Stays empty until the callback has run, so a missing answer differs from a Failed one.
    std::optional<ShowResult> result;
    // Counted from 1; it ends as the number of the frame in which the result came.
    int frame = 0;
    // Read right after show() returns, before a frame has run.
    bool placeholderShown = false;
};

// Requests one video and steps until the callback has filled in the result. The loop tests the
// result before each step, so a result in frame 4 leaves the count at 4; without one it gives up
// after 20 frames.
Outcome playVideo(Runtime& r, TestAdvertNetwork& network, std::string_view placement) {
    Outcome out;
    // Is true only while show() runs, so the callback can tell a result given inside the call from
    // one given by a later frame.
    bool inShowCall = true;
    network.show(placement, engine::ShowOptions{[&](ShowResult result) {
                     EXPECT_FALSE(inShowCall) << "results arrive after show() returns";
                     out.result = result;
                 }});
    inShowCall = false;
    EXPECT_FALSE(out.result.has_value());
    out.placeholderShown = Adverts::display().showing;
    for (int frame = 1; frame <= 20 && !out.result; ++frame) {
        r.frame(0.25f);
        out.frame = frame;
    }
    return out;
}

} // namespace

TEST(TestAdvertNetworkTest, EachAnswerReportsItsResultOnRealTime) {
    struct Case {
        TestAdAnswer answer;
        std::string_view placement;
        bool ready;
        ShowResult result;
        int frame; // of 0.25 s, with a play length of 1 s
        bool placeholder;
    };
    // With a play length of 1 s, Finish needs 4 frames of 0.25 s, and Skip ends after 2, half way
    // through. Failures come in the first frame and show no placeholder. Being ready promises no
    // success: Fail reports ready and still fails. A placement the network does not know is not
    // ready even when the answer is Finish.
    const Case cases[] = {
        {TestAdAnswer::Finish, AdvertService::kRewardedVideoPlacement, true, ShowResult::Finished, 4, true},
        {TestAdAnswer::Finish, AdvertService::kVideoPlacement, true, ShowResult::Finished, 4, true},
        {TestAdAnswer::Skip, AdvertService::kRewardedVideoPlacement, true, ShowResult::Skipped, 2, true},
        {TestAdAnswer::Fail, AdvertService::kRewardedVideoPlacement, true, ShowResult::Failed, 1, false},
        {TestAdAnswer::Off, AdvertService::kRewardedVideoPlacement, false, ShowResult::Failed, 1, false},
        {TestAdAnswer::Finish, "bonusVideo", false, ShowResult::Failed, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::toString(c.answer)) + " " + std::string(c.placement));
        Runtime r;
        engine::Time::setTimeScale(0.0f); // a frozen game does not hold adverts back
        TestAdvertNetwork& network = Adverts::installTestNetwork(r, c.answer, 1.0f);
        EXPECT_EQ(network.isReady(c.placement), c.ready);
        engine::LogCapture log;
        const Outcome out = playVideo(r, network, c.placement);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.frame, c.frame);
        EXPECT_EQ(out.placeholderShown, c.placeholder);
        // Whatever the answer was, its delivery must leave neither a placeholder nor a waiting
        // request behind.
        EXPECT_FALSE(Adverts::display().showing);
        EXPECT_EQ(network.pendingCount(), 0u);
    }
}

TEST(TestAdvertNetworkTest, PlaceholderCountsDownAndAdvertsPlayInTurn) {
    Runtime r;
    TestAdvertNetwork& network = Adverts::installTestNetwork(r, TestAdAnswer::Finish, 3.0f);
    std::vector<std::string> results;
    network.showInterstitial();
    network.show(AdvertService::kRewardedVideoPlacement, {[&](ShowResult res) {
                     results.push_back("first " + std::string(engine::toString(res)));
                     // A callback may ask for the next advert; it is answered on a later frame.
                     network.show(AdvertService::kVideoPlacement, {[&](ShowResult again) {
                                      results.push_back("second " + std::string(engine::toString(again)));
                                  }});
                 }});
    network.showBanner();

    engine::AdvertDisplay d = Adverts::display();
    EXPECT_TRUE(d.showing);
    EXPECT_EQ(d.kind, AdvertKind::Interstitial);
    EXPECT_EQ(d.countdown(), 3);
    EXPECT_TRUE(d.bannerShown);
    r.frame(1.25f);
    // The countdown rounds up: 3 - 1.25 leaves 1.75 s, shown as 2.
    EXPECT_EQ(Adverts::display().countdown(), 2);
    r.frame(1.75f); // the interstitial ends; the video comes on
    d = Adverts::display();
    EXPECT_EQ(d.kind, AdvertKind::RewardedVideo);
    // The two frames add up to exactly 3 s, so the video starts with its whole play time while its
    // callback has yet to run.
    EXPECT_FLOAT_EQ(d.secondsLeft, 3.0f);
    EXPECT_TRUE(results.empty());

    r.frame(3.0f);
    EXPECT_EQ(results, (std::vector<std::string>{"first Finished"}));
    // The callback's own request is already on display when this frame returns, but its result is
    // still to come.
    EXPECT_EQ(Adverts::display().kind, AdvertKind::Video);

    // The viewer closes the second video early: Skipped, at the next frame.
    r.frame(0.5f);
    network.closeCurrent();
    EXPECT_EQ(results.size(), 1u);
    // Closing only marks the advert as ended; even a frame of zero length then delivers the
    // result.
    r.frame(0.0f);
    EXPECT_EQ(results, (std::vector<std::string>{"first Finished", "second Skipped"}));
    EXPECT_FALSE(Adverts::display().showing);

    network.hideBanner();
    EXPECT_FALSE(Adverts::display().bannerShown);
    // With adverts off, a banner or interstitial request is dropped without queueing. A video
    // request would still be answered with Failed, as its caller waits for a result.
    network.setAnswer(TestAdAnswer::Off);
    network.showBanner();
    network.showInterstitial();
    EXPECT_FALSE(network.isBannerShown());
    EXPECT_EQ(network.pendingCount(), 0u);
}

TEST(TestAdvertNetworkTest, CommandLineAnswersAndMissingNetwork) {
    EXPECT_EQ(engine::parseTestAdAnswer("finish"), TestAdAnswer::Finish);
    EXPECT_EQ(engine::parseTestAdAnswer("skip"), TestAdAnswer::Skip);
    EXPECT_EQ(engine::parseTestAdAnswer("fail"), TestAdAnswer::Fail);
    EXPECT_EQ(engine::parseTestAdAnswer("off"), TestAdAnswer::Off);
    // The words are case-sensitive, and an unknown or empty one gives no answer instead of a
    // default.
    EXPECT_EQ(engine::parseTestAdAnswer("Finish"), std::nullopt);
    EXPECT_EQ(engine::parseTestAdAnswer(""), std::nullopt);

    Runtime r;
    EXPECT_EQ(Adverts::service(), nullptr);
    EXPECT_FALSE(Adverts::display().showing);
    // A null service installs a network without adverts; requests still get their answer.
    AdvertService& none = Adverts::install(r, nullptr);
    EXPECT_FALSE(none.isReady(AdvertService::kVideoPlacement));
    std::optional<ShowResult> result;
    none.show(AdvertService::kVideoPlacement, {[&](ShowResult res) { result = res; }});
    r.frame(0.0f);
    EXPECT_EQ(result, ShowResult::Failed);
}
