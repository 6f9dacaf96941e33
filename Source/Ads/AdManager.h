#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Services/Ads/AdvertService.h"

namespace velkora {

using engine::ShowResult;

// The one way game code asks for adverts: rewarded videos (their outcome published through
// flags the callers poll), interstitials under a real-time cooldown shared by the whole run, and
// the banner. Lives for the whole run; a second one destroys itself at creation. The preference
// "adsdisabled" = 1 switches every advert off.
class AdManager : public engine::Component {
public:
    // Time scale while a rewarded video plays: the game practically stops, real time runs on.
    static constexpr float kVideoTimeScale = 0.00001f;

    static inline float intervalTime = 120.0f;     // interstitial cooldown, real seconds
    static inline float lastShowingTime = -120.0f; // real time of the last granted interstitial
    static inline bool isAdsEnabled = true;
    static inline float oldtimescale = 1.0f; // the time scale in force before the video

    bool tryingToShowIntersitital = false; // granted, not yet reported
    bool watchedRewardAD = false;          // the last rewarded video was watched to the end
    bool watchingVideoNow = false;         // a rewarded video is playing
    bool displayAdOnStart = true;          // ask for an interstitial when the facade starts

    // The registered facade, else the first one found in the loaded scenes (nullptr if none).
    static AdManager* Instance();

    // 1 when the video was requested, -1 when ads are disabled. The result arrives later through
    // HandleShowResult; a request while a video already plays waits for that video's result.
    int DisplayRewardedVideo();
    // 1 when granted, -1 when ads are disabled or the cooldown still runs.
    int DisplayInterstitialAd();
    void ShowBanner();
    void HideBanner();
    // The advert network's answer to a rewarded video.
    void HandleShowResult(ShowResult result);

    // The static state of a fresh run: a new process starts from it; tests call it between runs.
    static void resetRunState();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    static inline engine::WeakRef<AdManager> instance_;

    bool duplicate_ = false;
    bool videoInFlight_ = false;     // a rewarded video of ours awaits its result
    bool failVideoOnUpdate_ = false; // no advert network: the video fails at the next update
};

} // namespace velkora
