/*
 * Simulates adverts with a first-in, first-out queue: show() and showInterstitial() plan a
 * request's outcome from the answer in force at that moment, and update() adds real time to the
 * front request until its end is reached. It then removes that request, restarts the clock and
 * reports a video's result through its callback. One update finishes at most one request, and
 * show() itself never calls back. display() and closeCurrent() look at the front request alone;
 * the banner is a separate flag outside the queue.
 */
#include "Engine/Services/Ads/TestAdvertNetwork.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::optional<TestAdAnswer> parseTestAdAnswer(std::string_view text) {
    if (text == "finish") {
        return TestAdAnswer::Finish;
    }
    if (text == "skip") {
        return TestAdAnswer::Skip;
    }
    if (text == "fail") {
        return TestAdAnswer::Fail;
    }
    if (text == "off") {
        return TestAdAnswer::Off;
    }
    return std::nullopt;
}

std::string_view toString(TestAdAnswer answer) {
    switch (answer) {
    case TestAdAnswer::Finish:
        return "finish";
    case TestAdAnswer::Skip:
        return "skip";
    case TestAdAnswer::Fail:
        return "fail";
    case TestAdAnswer::Off:
        return "off";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "off";
}

TestAdvertNetwork::TestAdvertNetwork(TestAdAnswer answer, float playSeconds) : answer_(answer) {
    setPlaySeconds(playSeconds);
}

void TestAdvertNetwork::setPlaySeconds(float seconds) {
    // An infinite or NaN length must not get through: elapsed_ would never reach an infinite end,
    // and the queue behind it would stand still.
    playSeconds_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

bool TestAdvertNetwork::isReady(std::string_view placement) const {
    const bool known =
        placement == AdvertService::kRewardedVideoPlacement || placement == AdvertService::kVideoPlacement;
    return known && answer_ != TestAdAnswer::Off;
}

void TestAdvertNetwork::plan(Request& request) const {
    switch (answer_) {
    case TestAdAnswer::Finish:
        request.result = ShowResult::Finished;
        request.length = request.endsAfter = playSeconds_;
        break;
    case TestAdAnswer::Skip:
        request.result = ShowResult::Skipped;
        request.length = playSeconds_;
        // With a play time of 3 seconds the countdown starts at 3 but the request ends at 1.5, so
        // the advert goes away with about half its countdown left.
        request.endsAfter = playSeconds_ * 0.5f;
        break;
    case TestAdAnswer::Fail:
    case TestAdAnswer::Off:
        request.result = ShowResult::Failed;
        request.length = request.endsAfter = 0.0f;
        break;
    }
}

void TestAdvertNetwork::show(std::string_view placement, ShowOptions options) {
    Request r;
    r.placement = std::string(placement);
    r.callback = std::move(options.resultCallback);
    if (placement == AdvertService::kRewardedVideoPlacement) {
        r.kind = AdvertKind::RewardedVideo;
        plan(r);
    } else if (placement == AdvertService::kVideoPlacement) {
        r.kind = AdvertKind::Video;
        plan(r);
    } else {
        Log::warning("Test advert network: unknown placement '" + r.placement + "'; the request fails");
        // plan() is not called, so the defaults of Request stand: Failed, with zero length and
        // end. The request still waits its turn in the queue and gets its answer from update().
        r.kind = AdvertKind::None;
    }
    queue_.push_back(std::move(r));
}

void TestAdvertNetwork::showInterstitial() {
    if (!isInterstitialReady()) {
        Log::info("Test advert network: no interstitial to show (answer " + std::string(toString(answer_)) +
                  ")");
        return;
    }
    Request r;
    r.kind = AdvertKind::Interstitial;
    plan(r);
    queue_.push_back(std::move(r));
}

void TestAdvertNetwork::showBanner() {
    bannerShown_ = answer_ != TestAdAnswer::Off && answer_ != TestAdAnswer::Fail;
}

void TestAdvertNetwork::update(float realDeltaSeconds) {
    if (queue_.empty()) {
        return;
    }
    if (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f) {
        elapsed_ += realDeltaSeconds;
    }
    // A request that ends at 0 passes here even when the step added nothing, because 0 < 0 is
    // false.
    if (elapsed_ < queue_.front().endsAfter) {
        return;
    }
    // Taken off the queue before the callback runs, so a callback may ask for the next advert.
    Request done = std::move(queue_.front());
    queue_.pop_front();
    // Time beyond the end is dropped: an advert ending at 3.0 that is noticed at 3.2 still leaves
    // the next one starting from 0.
    elapsed_ = 0.0f;
    if (done.kind == AdvertKind::Interstitial) {
        return;
    }
    Log::info("Test advert network: placement '" + done.placement + "' reports " +
              std::string(toString(done.result)));
    if (done.callback) {
        done.callback(done.result);
    }
}

AdvertDisplay TestAdvertNetwork::display() const {
    AdvertDisplay d;
    d.bannerShown = bannerShown_;
    if (!queue_.empty() && queue_.front().length > 0.0f) {
        const Request& r = queue_.front();
        d.showing = true;
        d.kind = r.kind;
        d.length = r.length;
        d.secondsLeft = std::max(0.0f, r.length - elapsed_);
    }
    return d;
}

void TestAdvertNetwork::closeCurrent() {
    if (queue_.empty() || queue_.front().length <= 0.0f) {
        return;
    }
    Request& r = queue_.front();
    if (r.kind != AdvertKind::Interstitial && elapsed_ < r.length) {
        r.result = ShowResult::Skipped;
    }
    // The time already played becomes the end, so the check in update() passes on its next call
    // whatever the step is.
    r.endsAfter = elapsed_; // answered at the next frame
}

} // namespace engine
