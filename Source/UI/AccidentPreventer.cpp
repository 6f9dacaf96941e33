#include "Source/UI/AccidentPreventer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Localization/Localization.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Source/Ads/AdManager.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/DataControl/ProfileDataContainer.h"

#include <climits>
#include <cstdio>
#include <utility>

namespace velkora {

namespace {
// A frame this long or longer (a stall) counts as this long.
constexpr float kLongestCountedFrame = 0.2f;

// `shown` remembers the last text written to one label, so each label needs its own string and no
// other code should write to that label. A null label leaves the memory untouched.
void setTextIfChanged(engine::Text* text, std::string& shown, const std::string& value) {
    if (text && shown != value) {
        shown = value;
        text->setText(value);
    }
}
} // namespace

void AccidentPreventer::start() {
    continuetimer = continuemaxtimer;
    // The price is reset only here, so it keeps growing across the offers made during this
    // component's life.
    diaCostNow = initialDiaCost;
}

// Returns at once; the offer opens after the delay. The routine takes the callback by value, so it
// stays alive during the wait.
void AccidentPreventer::Popup(AccidentPreventerCallback callback, float delay) {
    startRoutine(openLater(std::move(callback), delay));
}

engine::Routine AccidentPreventer::openLater(AccidentPreventerCallback callback, float delay) {
    co_await engine::waitSeconds(delay); // game time: the crash plays on meanwhile
    AnalyticsHelper::SendDesignEvent(DesignEvents::CONTINUE_PANEL_SHOW);
    OnDoneFn = std::move(callback);
    engine::Time::setTimeScale(0.0f);
    if (window) {
        window->setActive(true);
    }
    interallyactive = true;
    continuetimer = continuemaxtimer;
    costShownFor_ = -1; // written afresh for every offer (the language may have changed)
    diamondsShownFor_ = -1;
    refreshDisplay(); // the window's first frame already shows them
}

// The price, the player's diamonds and what can be chosen; written only on change.
void AccidentPreventer::refreshDisplay() {
    if (diacost && costShownFor_ != diaCostNow) {
        costShownFor_ = diaCostNow;
        setTextIfChanged(diacost, shownCost_,
                         engine::Localization::get("GAME/SPEND") + " " + std::to_string(diaCostNow));
    }
    // The video can pay for the first continue of a race only.
    if (watchvideobtn) {
        const bool offerVideo = diaCostNow < 2;
        if (watchvideobtn->sceneObject().activeSelf() != offerVideo) {
            watchvideobtn->sceneObject().setActive(offerVideo);
        }
    }
    const ProfileDataContainer* profile = ProfileDataContainer::instance;
    const bool affordable = profile && profile->userDiamonds >= diaCostNow;
    if (paydiabtn && paydiabtn->interactable() != affordable) {
        paydiabtn->setInteractable(affordable);
    }
    if (const int held = profile ? profile->userDiamonds : 0; diamondsText && diamondsShownFor_ != held) {
        diamondsShownFor_ = held;
        setTextIfChanged(diamondsText, shownDiamonds_, "x " + std::to_string(held));
    }
    if (cannotPayNote && cannotPayNote->activeSelf() == affordable) {
        cannotPayNote->setActive(!affordable);
    }
}

void AccidentPreventer::update() {
    if (!window || !window->activeInHierarchy() || !interallyactive) {
        return;
    }
    refreshDisplay();

    AdManager* ads = AdManager::Instance();
    if (clickyes && ads && ads->watchedRewardAD) {
        AnalyticsHelper::SendDesignEvent(DesignEvents::CONTINUE_WATCH_SUCCESSFUL);
        preventAccident();
    } else {
        // Real time: the game is frozen while the offer is open. The countdown waits while a
        // video plays.
        const float realDt = engine::Time::unscaledDeltaTime();
        const bool videoPlaying = ads && ads->watchingVideoNow;
        if (!videoPlaying) {
            continuetimer -= realDt < kLongestCountedFrame ? realDt : kLongestCountedFrame;
        }
        if (continuetimer > 0.0f) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.0f", continuetimer);
            setTextIfChanged(continueTimertxt, shownTimer_, seconds);
        } else {
            engine::Log::info("Time expired!");
            AnalyticsHelper::SendDesignEvent(DesignEvents::CONTINUE_QUIT_TIMEOUT);
            decline();
        }
    }
    if (timerbar) {
        timerbar->setMinValue(0.0f);
        timerbar->setMaxValue(1.0f);
        timerbar->setValue(continuemaxtimer > 0.0f ? continuetimer / continuemaxtimer : 0.0f);
    }
}

void AccidentPreventer::WatchYes() {
    engine::Log::info("Yes clicked!");
    // Clicks outside an open offer, and video requests past the first continue, are ignored.
    if (clickyes || !interallyactive || diaCostNow >= 2) {
        return;
    }
    AnalyticsHelper::SendDesignEvent(DesignEvents::CONTINUE_CLICK_WATCH_VIDEO);
    clickyes = true;
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        engine::Log::error("Ad manager is null");
        return;
    }
    // Cleared before the video is requested, so a reward left from an earlier video cannot pay for
    // this one at the next update.
    ads->watchedRewardAD = false;
    ads->DisplayRewardedVideo();
}

void AccidentPreventer::PayDiamonds() {
    engine::Log::info("Diamonds clicked!");
    ProfileDataContainer* profile = ProfileDataContainer::instance;
    // The balance is tested again here, so the payment does not depend on the button's state,
    // which update refreshes only once per frame.
    if (!interallyactive || !profile || profile->userDiamonds < diaCostNow) {
        return;
    }
    AnalyticsHelper::SendDesignEvent(DesignEvents::CONTINUE_PAY_DIAMOND, static_cast<float>(diaCostNow));
    // The diamonds must be taken before preventAccident, which doubles diaCostNow.
    profile->subtractDiamonds(diaCostNow);
    preventAccident();
}

void AccidentPreventer::WatchNo() {
    if (!interallyactive) {
        return;
    }
    decline();
}

void AccidentPreventer::preventAccident() {
    engine::Log::info("Accident was prevented!");
    if (AdManager* ads = AdManager::Instance()) {
        ads->watchedRewardAD = false;
    }
    clickyes = false;
    engine::Time::setTimeScale(1.0f);
    // The price stops at INT_MAX, as doubling anything above INT_MAX / 2 would overflow a signed
    // int.
    diaCostNow = diaCostNow > INT_MAX / 2 ? INT_MAX : diaCostNow * 2;
    // Game time runs again and the new price is set before the callback is called; the general
    // event follows after it.
    finish(true);
    onPreventAccidentDoFunction.invoke();
}

void AccidentPreventer::decline() {
    if (AdManager* ads = AdManager::Instance()) {
        // The countdown stands still while this flag is set, so a leftover true would hold up the
        // next offer's clock.
        ads->watchingVideoNow = false;
    }
    engine::Log::info("No clicked!");
    clickyes = false;
    engine::Time::setTimeScale(1.0f);
    finish(false);
    onWatchNoOrExpiredDoFunction.invoke();
}

void AccidentPreventer::finish(bool result) {
    // The offer is over before the decision runs, so a decision that opens a new offer (or a
    // late click) never sees this one as still open.
    interallyactive = false;
    closeWindow();
    // The callback is taken out and the member cleared before the call. It therefore runs once per
    // offer, and a callback stored by a new offer during the call is not wiped afterwards.
    AccidentPreventerCallback done = std::move(OnDoneFn);
    OnDoneFn = nullptr;
    if (done) {
        done(result);
    }
}

void AccidentPreventer::closeWindow() {
    if (window && window->activeSelf()) {
        window->setActive(false);
    }
}

} // namespace velkora
