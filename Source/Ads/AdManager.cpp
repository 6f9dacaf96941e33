/*
 * Gates adverts behind a shared enabled flag and passes requests to the installed advert service.
 * An interstitial is only queued by the request and goes out from a later update, while a rewarded
 * video starts at once and swaps the game's time scale until its result arrives. The result comes
 * through the service's callback or, with no service installed, from the next update. One instance
 * survives scene loads; a second one destroys its own object in awake.
 */
#include "Source/Ads/AdManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/PreferenceKeys.h"

#include <string>

namespace velkora {

using engine::Log;
using engine::Time;

// Falls back to a search of the current runtime, so a manager whose awake has not run yet can
// still be found; null when there is no runtime.
AdManager* AdManager::Instance() {
    if (AdManager* registered = instance_.get()) {
        return registered;
    }
    return engine::Runtime::hasCurrent() ? engine::Runtime::current().findComponent<AdManager>() : nullptr;
}

void AdManager::resetRunState() {
    intervalTime = 120.0f;
    // One full interval in the past, so the first request passes as soon as the clock is above
    // zero: at 5 s, 5 - (-120) = 125 > 120.
    lastShowingTime = -120.0f;
    isAdsEnabled = true;
    oldtimescale = 1.0f;
    instance_.reset();
}

void AdManager::awake() {
    // The search in Instance can return this very object, hence the second test. The mark must be
    // set before the destruction, since start and update rely on it to do nothing.
    if (AdManager* other = Instance(); other && other != this) {
        duplicate_ = true;
        runtime().destroyImmediate(&sceneObject());
        return;
    }
    instance_ = this;
    runtime().dontDestroyOnLoad(&sceneObject());
    if (engine::Preferences::getInt(PreferenceKeys::ADS_DISABLED, PreferenceKeys::ADS_DISABLED_DEFAULT) ==
        1) {
        isAdsEnabled = false;
    }
    Log::info("AD Manager Init");
    if (isAdsEnabled) {
        Log::info("AD Manager will be enabled");
    }
}

void AdManager::start() {
    if (!duplicate_ && displayAdOnStart) {
        DisplayInterstitialAd();
    }
}

void AdManager::update() {
    if (duplicate_) {
        return;
    }
    if (failVideoOnUpdate_) {
        failVideoOnUpdate_ = false;
        HandleShowResult(ShowResult::Failed);
    }
    if (isAdsEnabled && tryingToShowIntersitital) {
        Log::info("Intersitial Ad shown");
        // Cleared before the readiness check, so each request gets a single attempt and is not
        // retried when the service has nothing ready.
        tryingToShowIntersitital = false;
        if (engine::AdvertService* network = engine::Adverts::service();
            network && network->isInterstitialReady()) {
            network->showInterstitial();
        }
    }
}

// Returns 1 when the request is accepted, which says nothing about the outcome, and -1 when
// adverts are disabled. Callers learn the end from watchingVideoNow turning false and a full
// viewing from watchedRewardAD.
int AdManager::DisplayRewardedVideo() {
    if (!isAdsEnabled) {
        watchingVideoNow = false;
        Log::info("Rewarded Ad not shown because it is disabled.");
        return -1;
    }
    watchingVideoNow = true;
    Log::info("Rewarded AD available");
    if (videoInFlight_) {
        // Saving the time scale again would save the video's own and freeze the game after it.
        Log::info("Rewarded AD already playing; the request waits for its result");
        return 1;
    }
    oldtimescale = Time::timeScale();
    Time::setTimeScale(kVideoTimeScale);
    // Set along with the time scale before the service is called, so a result delivered from
    // inside show already finds the state it has to undo.
    videoInFlight_ = true;
    engine::AdvertService* network = engine::Adverts::service();
    if (!network) {
        Log::error("No advert service is installed; the rewarded video counts as failed");
        // Deferred so that the caller sees the video as running first and the failure takes the
        // same path as a real result.
        failVideoOnUpdate_ = true;
        return 1;
    }
    engine::WeakRef<AdManager> self(this);
    network->show(engine::AdvertService::kRewardedVideoPlacement,
                  engine::ShowOptions{[self](ShowResult result) {
                      if (AdManager* manager = self.get()) {
                          manager->HandleShowResult(result);
                      } else if (Time::timeScale() == kVideoTimeScale) {
                          Time::setTimeScale(oldtimescale); // the facade is gone; don't leave the game frozen
                      }
                  }});
    return 1;
}

void AdManager::HandleShowResult(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        Log::error("The ad failed to be shown.");
        break;
    case ShowResult::Skipped:
        Log::info("The ad was skipped before reaching the end.");
        break;
    case ShowResult::Finished:
        Log::info("The ad was successfully shown.");
        Log::info("Rewarded AD watched");
        watchedRewardAD = true;
        break;
    }
    // Whoever changed the time scale while the video played (a declined continue offer sets 1)
    // owns it now; only the video's own scale is undone.
    if (Time::timeScale() == kVideoTimeScale) {
        Time::setTimeScale(oldtimescale);
    } else if (videoInFlight_) {
        Log::info("The time scale changed while the video played; it stays at " +
                  std::to_string(Time::timeScale()));
    }
    watchingVideoNow = false;
    videoInFlight_ = false;
}

int AdManager::DisplayInterstitialAd() {
    if (!isAdsEnabled) {
        Log::info("Ad not shown because it is disabled.");
        return -1;
    }
    const float now = Time::realtimeSinceStartup();
    // The cooldown starts at the request, not at the showing. After a request at 50 s, one at 170
    // s is still refused because the comparison is strict.
    if (now - lastShowingTime > intervalTime) {
        Log::info("Intersitial Ad is available");
        tryingToShowIntersitital = true;
        lastShowingTime = now;
        return 1;
    }
    Log::info("Ad is not cooldowned yet.");
    return -1;
}

void AdManager::ShowBanner() {
    if (!isAdsEnabled) {
        return;
    }
    if (engine::AdvertService* network = engine::Adverts::service()) {
        network->showBanner();
    }
}

// Skips the enabled check that ShowBanner makes, so a banner already on screen can be removed
// after adverts are disabled.
void AdManager::HideBanner() {
    if (engine::AdvertService* network = engine::Adverts::service()) {
        network->hideBanner();
    }
}

} // namespace velkora
