#pragma once

#include "Engine/Services/Ads/AdvertService.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The answer every request of the built-in test network gets (the `--ads` option).
//   Finish  a video plays its full length and reports Finished
//   Skip    a video is closed halfway and reports Skipped
//   Fail    nothing is shown; a video reports Failed at the next frame
//   Off     no advert is ready: nothing is shown, a video reports Failed at the next frame
enum class TestAdAnswer { Finish, Skip, Fail, Off };

std::optional<TestAdAnswer> parseTestAdAnswer(std::string_view text); // "finish", "skip", "fail", "off"
std::string_view toString(TestAdAnswer answer);

// An advert network without a network: adverts "play" for a set length of real time, one after
// another in the order they were asked for, and their results arrive from update(). In a window
// the renderer draws display() as a full-screen placeholder with a countdown.
class TestAdvertNetwork final : public AdvertService {
public:
    static constexpr float kDefaultPlaySeconds = 3.0f;

    explicit TestAdvertNetwork(TestAdAnswer answer = TestAdAnswer::Finish,
                               float playSeconds = kDefaultPlaySeconds);

    TestAdAnswer answer() const { return answer_; }
    // Applies to requests made afterwards.
    void setAnswer(TestAdAnswer answer) { answer_ = answer; }
    float playSeconds() const { return playSeconds_; }
    // A negative or non-finite length counts as 0 (the advert ends at the next frame).
    void setPlaySeconds(float seconds);

    bool isReady(std::string_view placement) const override;
    void show(std::string_view placement, ShowOptions options) override;
    bool isInterstitialReady() const override {
        return answer_ != TestAdAnswer::Off && answer_ != TestAdAnswer::Fail;
    }
    void showInterstitial() override;
    void showBanner() override;
    void hideBanner() override { bannerShown_ = false; }
    bool isBannerShown() const override { return bannerShown_; }
    void update(float realDeltaSeconds) override;
    AdvertDisplay display() const override;

    // The viewer closes the advert on screen: a video reports Skipped at the next frame.
    void closeCurrent();
    // Requests not yet answered, the one on screen included.
    std::size_t pendingCount() const { return queue_.size(); }

private:
    struct Request {
        AdvertKind kind = AdvertKind::None;
        std::string placement;
        ShowResult result = ShowResult::Failed;
        float length = 0.0f;    // shown on the countdown; 0: nothing on screen
        float endsAfter = 0.0f; // real seconds after it came on screen
        std::function<void(ShowResult)> callback;
    };

    // Length and end of an advert under the current answer.
    void plan(Request& request) const;

    TestAdAnswer answer_;
    float playSeconds_ = kDefaultPlaySeconds;
    std::deque<Request> queue_; // front: the advert on screen
    float elapsed_ = 0.0f;      // real seconds the front has been on screen
    bool bannerShown_ = false;
};

} // namespace engine
