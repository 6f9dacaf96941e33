#pragma once

#include "Engine/Core/WeakRef.h"
#include "Source/Ads/BundleFramework/AdHandlers.h"

#include <vector>

namespace velkora::BundleFramework::AD {

// Forwards advert requests to the handler implementations found in the scene at creation and
// logs their events while enabled. A kind without an implementation is logged and its requests
// do nothing.
class SampleAdManager : public engine::Component {
public:
    IInterestialAdHandler* InterestialADHandler() const;
    IRewardVideoAdHandler* RewardVideoADHandler() const;
    IBannerAdHandler* BannerADHandler() const;

    void FetchAD();
    void ShowAD();
    void ShowRewardVideo();
    void ShowBanner();
    void HideBanner();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct Subscription {
        EventHandler* event;
        EventHandler::ListenerId id;
    };
    using Subscriptions = std::vector<Subscription>;
    static void listen(Subscriptions& into, EventHandler& event, const char* message);
    static void removeAll(Subscriptions& from);

    // The handlers belong to their components; they count as missing once those are gone.
    engine::WeakRef<InterestialAdHandlerMB> interstitialOwner_;
    engine::WeakRef<RewardVideoAdHandlerMB> rewardOwner_;
    engine::WeakRef<BannerAdHandlerMB> bannerOwner_;
    IInterestialAdHandler* interstitial_ = nullptr;
    IRewardVideoAdHandler* reward_ = nullptr;
    IBannerAdHandler* banner_ = nullptr;
    Subscriptions interstitialListeners_;
    Subscriptions rewardListeners_;
    Subscriptions bannerListeners_;
};

} // namespace velkora::BundleFramework::AD
