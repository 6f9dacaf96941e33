#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/UiEvent.h"

namespace velkora::BundleFramework::AD {

// Arguments of an advert handler's events; the events carry no data beyond their sender.
struct EventArgs {};

// A handler event: listeners receive the sender (the handler) and the arguments.
using EventHandler = engine::UiEvent<const void*, const EventArgs&>;

// Pluggable advert handlers: an implementation sits on a scene object behind one of the
// abstract handler components below, and SampleAdManager finds it there.
class IInterestialAdHandler {
public:
    virtual ~IInterestialAdHandler() = default;

    EventHandler OnAdFetchedSuccessful;
    EventHandler OnAdFinishSuccessful;
    EventHandler OnAdError;

    virtual void FetchInterestialAds() = 0;
    virtual bool ShowInterestialAd() = 0;
};

class IRewardVideoAdHandler {
public:
    virtual ~IRewardVideoAdHandler() = default;

    EventHandler OnVideoAdFetchedSuccessful;
    EventHandler OnVideoAdFinishSuccessful;
    EventHandler OnVideoAdError;
    EventHandler OnVideoAdShow;
    EventHandler OnVideoAdHide;

    virtual void FetchVideoAds() = 0;
    virtual bool ShowVideoAds() = 0;
};

class IBannerAdHandler {
public:
    virtual ~IBannerAdHandler() = default;

    EventHandler OnAdError;

    virtual void ShowBannerAds() = 0;
    virtual void HideBannerAds() = 0;
};

// The components that carry a handler implementation in a scene.
class InterestialAdHandlerMB : public engine::Component {
public:
    virtual IInterestialAdHandler* Handler() const = 0;
};

class RewardVideoAdHandlerMB : public engine::Component {
public:
    virtual IRewardVideoAdHandler* Handler() const = 0;
};

class BannerAdHandlerMB : public engine::Component {
public:
    virtual IBannerAdHandler* Handler() const = 0;
};

} // namespace velkora::BundleFramework::AD
