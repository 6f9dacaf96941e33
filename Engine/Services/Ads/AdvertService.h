#pragma once

#include <cmath>
#include <functional>
#include <string_view>

namespace engine {

// Outcome of a video advert, as the advert network reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

enum class AdvertKind { None, RewardedVideo, Video, Interstitial };

std::string_view toString(ShowResult result);
std::string_view toString(AdvertKind kind);

struct ShowOptions {
    // Receives the result on the main thread, from the frame loop, never before show() returns.
    std::function<void(ShowResult)> resultCallback;
};

// What the screen should show for the advert network this frame. A network that draws its own
// adverts (a phone SDK) reports nothing; the built-in test network reports its placeholder.
struct AdvertDisplay {
    bool showing = false; // a full-screen advert covers the game
    AdvertKind kind = AdvertKind::None;
    float secondsLeft = 0.0f; // of the advert's length, real time
    float length = 0.0f;
    bool bannerShown = false;

    // Whole seconds for the placeholder's countdown (3, 2, 1).
    int countdown() const { return static_cast<int>(std::ceil(secondsLeft)); }
};

// An advert network: video adverts by placement, interstitials and a banner. Calls come from the
// main thread; results are delivered from update(), which the frame loop calls once per frame
// (see AdvertSystem).
class AdvertService {
public:
    static constexpr std::string_view kRewardedVideoPlacement = "rewardedVideo";
    static constexpr std::string_view kVideoPlacement = "video";

    virtual ~AdvertService() = default;

    virtual bool isReady(std::string_view placement) const = 0;
    // Shows the video of a placement. Every request gets exactly one result through
    // options.resultCallback; a network that can't show it reports Failed.
    virtual void show(std::string_view placement, ShowOptions options) = 0;

    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;

    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual bool isBannerShown() const = 0;

    // Advances the network by one frame of real (unscaled) time and delivers due results.
    virtual void update(float realDeltaSeconds) = 0;

    virtual AdvertDisplay display() const { return {}; }
};

} // namespace engine
