/*
 * Looks up one handler of each advert kind in awake, then passes fetch, show and hide requests on
 * to it. Each handler pointer is paired with a weak reference to the component that owns it, and
 * the three accessors return the pointer only while that component lives, so the other methods go
 * through them. onEnable subscribes logging listeners and records their ids, which onDisable uses
 * to unsubscribe. awake has to run before onEnable, which would otherwise find no handler to
 * listen to.
 */
#include "Source/Ads/BundleFramework/SampleAdManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace velkora::BundleFramework::AD {

using engine::Log;

namespace {
constexpr const char* kErrorMessage = "Ad has encountered an ERROR";
constexpr const char* kFetchedMessage = "Ad fetched SUCCESSFULLY.";
constexpr const char* kShownMessage = "Ad shown SUCCESSFULLY";
} // namespace

IInterestialAdHandler* SampleAdManager::InterestialADHandler() const {
    // The raw pointer is not reset when its component goes, so the weak owner decides whether it
    // may be used; testing interstitial_ alone would miss a destroyed component.
    return interstitialOwner_ ? interstitial_ : nullptr;
}
IRewardVideoAdHandler* SampleAdManager::RewardVideoADHandler() const {
    return rewardOwner_ ? reward_ : nullptr;
}
IBannerAdHandler* SampleAdManager::BannerADHandler() const {
    return bannerOwner_ ? banner_ : nullptr;
}

void SampleAdManager::awake() {
    engine::Runtime& r = runtime();
    // Owner and handler are stored together or not at all: a component whose Handler() returns
    // null counts as not found. The search runs only here, so a handler component added later is
    // not picked up.
    if (auto* owner = r.findComponent<InterestialAdHandlerMB>(); owner && owner->Handler()) {
        interstitialOwner_ = owner;
        interstitial_ = owner->Handler();
    } else {
        Log::error("Interestial Ads implementation not found. Interestial Ads won't work. To fix: Provide an "
                   "implementation in your scene.");
    }
    if (auto* owner = r.findComponent<RewardVideoAdHandlerMB>(); owner && owner->Handler()) {
        rewardOwner_ = owner;
        reward_ = owner->Handler();
    } else {
        Log::error(
            "Reward Video Ads implementation not found. Reward Video Ads won't work. To fix: Provide an "
            "implementation in your scene.");
    }
    if (auto* owner = r.findComponent<BannerAdHandlerMB>(); owner && owner->Handler()) {
        bannerOwner_ = owner;
        banner_ = owner->Handler();
    } else {
        Log::error(
            "Banner Ads implementation not found. Banner Ads won't work. To fix: Provide an implementation "
            "in your scene.");
    }
}

// The listener keeps the bare message pointer, so the text must outlive the subscription, as the
// string literals passed by onEnable do.
void SampleAdManager::listen(Subscriptions& into, EventHandler& event, const char* message) {
    const auto id = event.addListener([message](const void*, const EventArgs&) { Log::info(message); });
    into.push_back({&event, id});
}

// Dereferences the stored event pointers, so it may run only while the handler that holds those
// events is alive.
void SampleAdManager::removeAll(Subscriptions& from) {
    for (const Subscription& s : from) {
        s.event->removeListener(s.id);
    }
    from.clear();
}

void SampleAdManager::onEnable() {
    // A missing kind is skipped and its list stays empty. Each enable adds a full set of
    // listeners, so onDisable has to remove them, or after one off-on cycle every event would be
    // logged twice.
    if (IInterestialAdHandler* h = InterestialADHandler()) {
        listen(interstitialListeners_, h->OnAdError, kErrorMessage);
        listen(interstitialListeners_, h->OnAdFetchedSuccessful, kFetchedMessage);
        listen(interstitialListeners_, h->OnAdFinishSuccessful, kShownMessage);
    }
    if (IRewardVideoAdHandler* h = RewardVideoADHandler()) {
        listen(rewardListeners_, h->OnVideoAdError, kErrorMessage);
        listen(rewardListeners_, h->OnVideoAdFetchedSuccessful, kFetchedMessage);
        listen(rewardListeners_, h->OnVideoAdFinishSuccessful, kShownMessage);
    }
    if (IBannerAdHandler* h = BannerADHandler()) {
        listen(bannerListeners_, h->OnAdError, kErrorMessage);
    }
}

void SampleAdManager::onDisable() {
    // A handler whose component is gone took its events with it.
    if (InterestialADHandler()) {
        removeAll(interstitialListeners_);
    }
    if (RewardVideoADHandler()) {
        removeAll(rewardListeners_);
    }
    if (BannerADHandler()) {
        removeAll(bannerListeners_);
    }
    // Drops the entries of handlers that are gone, whose event pointers must not be followed; for
    // a live handler removeAll has already emptied the list.
    interstitialListeners_.clear();
    rewardListeners_.clear();
    bannerListeners_.clear();
}

void SampleAdManager::FetchAD() {
    if (IInterestialAdHandler* h = InterestialADHandler()) {
        h->FetchInterestialAds();
    }
}

void SampleAdManager::ShowAD() {
    if (IInterestialAdHandler* h = InterestialADHandler()) {
        h->ShowInterestialAd();
    }
}

void SampleAdManager::ShowRewardVideo() {
    if (IRewardVideoAdHandler* h = RewardVideoADHandler()) {
        h->ShowVideoAds();
    }
}

void SampleAdManager::ShowBanner() {
    if (IBannerAdHandler* h = BannerADHandler()) {
        h->ShowBannerAds();
    }
}

void SampleAdManager::HideBanner() {
    if (IBannerAdHandler* h = BannerADHandler()) {
        h->HideBannerAds();
    }
}

} // namespace velkora::BundleFramework::AD
