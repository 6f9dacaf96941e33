/*
 * Pays free cash and diamonds for a timed click, a watched video or a social page visit. start()
 * restores the claimed flags and the last click from Preferences; update() then polls the clock
 * and the ad result. Click and social claims pay within their own call, whereas a video claim
 * raises a flag and update() pays once the ad facade reports the video watched. Each path calls
 * pay() before ShowClaimDialog(), because the dialog step is what saves the profile.
 */
#include "Source/Rewards/FreeRewardsManager.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Source/Ads/AdManager.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/GameLinks.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Rewards/CashDiamondPopup.h"
#include "Source/UI/Menu/MainMenu.h"

#include <cstdio>

namespace velkora {

namespace {

using engine::Preferences;

// Skips equal text, since update() passes the countdown on each run and it changes just once a
// second.
void write(engine::Text* t, const std::string& text) {
    if (t && t->text() != text) {
        t->setText(text);
    }
}

// Does nothing for a null object or one without a Button.
void setInteractable(engine::SceneObject* o, bool on) {
    if (engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr; b && b->interactable() != on) {
        b->setInteractable(on);
    }
}

} // namespace

void FreeRewardsManager::start() {
    write(freeclickCash, std::to_string(GameData::freeClickCash));
    write(freeclickDiamonds, std::to_string(GameData::freeClickDiamonds));
    write(rewardvideoCash, std::to_string(GameData::videoCash));
    write(rewardvideoDiamonds, std::to_string(GameData::videoDiamonds));
    write(facebookCash, std::to_string(GameData::facebookCash));
    write(facebookDiamonds, std::to_string(GameData::facebookDiamonds));
    write(twitterCash, std::to_string(GameData::twitterCash));
    write(twitterDiamonds, std::to_string(GameData::twitterDiamonds));

    // The flags come from Preferences, so a claim made in an earlier run still hides its button
    // and shows its tick.
    fbclaimed = Preferences::getInt(PreferenceKeys::FB_CLAIMED, PreferenceKeys::FB_CLAIMED_DEFAULT) == 1;
    twitterclaimed =
        Preferences::getInt(PreferenceKeys::TWITTER_CLAIMED, PreferenceKeys::TWITTER_CLAIMED_DEFAULT) == 1;
    engine::setShown(facebookBtn, !fbclaimed);
    engine::setShown(fbtick, fbclaimed);
    engine::setShown(twitterBtn, !twitterclaimed);
    engine::setShown(twittick, twitterclaimed);

    // Replaces the header's initial 600 seconds with the configured value.
    timelimit = std::chrono::seconds(static_cast<std::int64_t>(GameData::freeClickTimer));
    const std::string stored =
        Preferences::getString(PreferenceKeys::LAST_CLICK_TIME, PreferenceKeys::LAST_CLICK_TIME_DEFAULT);
    if (auto t = MainMenu::fromStored(stored)) {
        // lastclick is static, so this refreshes it for other panels too.
        lastclick = t->toEpochSeconds();
    } else {
        // The earliest date, as for a first start: the free claim is available.
        engine::Log::warning("The stored lastclicktime '" + stored +
                             "' is unreadable; the free claim is available");
        lastclick = MainMenu::fromStored(PreferenceKeys::LAST_CLICK_TIME_DEFAULT)->toEpochSeconds();
    }
}

// With a limit of 600 and a click 100 seconds ago, 500 remain. A clock set back an hour right
// after a click gives 600 + 3600 = 4200, more than the limit.
std::int64_t FreeRewardsManager::remainingSeconds() const {
    return timelimit.count() - (engine::Clock::nowEpochSeconds() - lastclick);
}

// 3725 seconds become 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05".
std::string FreeRewardsManager::formatRemaining(std::int64_t seconds) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return buf;
}

void FreeRewardsManager::update() {
    AdManager* ads = AdManager::Instance();
    // Both flags are needed: the ad's flag alone may stem from a video this panel did not ask for.
    if (tryingToClaimVideo && ads && ads->watchedRewardAD) {
        // Clearing both flags makes one watched video pay once; left set, the next update would
        // pay again.
        tryingToClaimVideo = false;
        ads->watchedRewardAD = false;
        pay(GameData::videoCash, GameData::videoDiamonds);
        if (cashDiamondPopup) {
            cashDiamondPopup->ClaimDisplay(GameData::videoCash, GameData::videoDiamonds);
        }
        ShowClaimDialog();
        AnalyticsHelper::SendDesignEvent(DesignEvents::FREE_REWARD_CLAIM_VIDEO_SUCCESS);
    }

    // Worked out afresh on each update, so a new lastclick, even from another panel, changes the
    // button and captions without any notice being sent.
    const std::int64_t remaining = remainingSeconds();
    const bool waiting = remaining > 0;
    setInteractable(freeclickBtn, !waiting);
    // At 0 or below the old text stays as it is, because the timer is hidden just after.
    if (waiting) {
        write(freeclicktimer, formatRemaining(remaining));
    }
    engine::setShown(freeclicktimer ? &freeclicktimer->sceneObject() : nullptr, waiting);
    engine::setShown(freeclickclaimtext ? &freeclickclaimtext->sceneObject() : nullptr, !waiting);
}

void FreeRewardsManager::ClaimFreeClick() {
    // The button is not interactable while the timer runs; a call from elsewhere is held to the
    // same rule.
    if (remainingSeconds() > 0) {
        engine::Log::info("Free reward not ready yet: " + formatRemaining(remainingSeconds()) + " left");
        return;
    }
    // One clock reading feeds both lastclick and the stored text, so the running countdown and the
    // one after a restart agree.
    const engine::LocalDateTime now = engine::Clock::now();
    // Restarts the countdown: remainingSeconds() now returns the full limit, so a second call
    // straight away is turned down.
    lastclick = now.toEpochSeconds();
    Preferences::setString(PreferenceKeys::LAST_CLICK_TIME, MainMenu::toStored(now));
    pay(GameData::freeClickCash, GameData::freeClickDiamonds);
    if (cashDiamondPopup) {
        cashDiamondPopup->ClaimDisplay(GameData::freeClickCash, GameData::freeClickDiamonds);
    }
    ShowClaimDialog();
    AnalyticsHelper::SendDesignEvent(DesignEvents::FREE_REWARD_CLAIM_FREE);
    (void)Preferences::getInt(PreferenceKeys::NUM_TOTAL_PLAYS, PreferenceKeys::NUM_TOTAL_PLAYS_DEFAULT);
}

// Asks for the video and pays nothing itself; the payout waits for update() to see the result.
void FreeRewardsManager::ClaimVideo() {
    tryingToClaimVideo = true;
    AdManager* ads = AdManager::Instance();
    if (ads) {
        // Drops a result left from an earlier video, which would otherwise pay at the next update.
        // It must come before the display call, or a result set during that call would be lost.
        ads->watchedRewardAD = false;
        ads->DisplayRewardedVideo();
    } else {
        engine::Log::warning("Free reward video: no ad facade in this run");
    }
    AnalyticsHelper::SendDesignEvent(DesignEvents::FREE_REWARD_CLAIM_VIDEO);
}

// The flag goes in by reference, so claimSocial() updates this panel's own member.
void FreeRewardsManager::ClaimFacebook() {
    claimSocial(fbclaimed, PreferenceKeys::FB_CLAIMED, facebookBtn, fbtick, GameLinks::facebook(),
                GameData::facebookCash, GameData::facebookDiamonds, DesignEvents::FREE_REWARD_CLAIM_FB);
}

void FreeRewardsManager::ClaimTwitter() {
    claimSocial(twitterclaimed, PreferenceKeys::TWITTER_CLAIMED, twitterBtn, twittick, GameLinks::twitter(),
                GameData::twitterCash, GameData::twitterDiamonds, DesignEvents::FREE_REWARD_CLAIM_TWITTER);
}

void FreeRewardsManager::claimSocial(bool& claimed, const char* key, engine::SceneObject* button,
                                     engine::SceneObject* tick, const std::string& address, int cash,
                                     int diamonds, const char* event) {
    // Once ever: the button is hidden after the claim, and a second call pays nothing.
    if (claimed || Preferences::getInt(key, 0) == 1) {
        // The stored key can be set while this panel's flag is still false; the flag is brought in
        // line so later calls return without reading Preferences.
        claimed = true;
        return;
    }
    pay(cash, diamonds);
    claimed = true;
    // Stored as 1, the value start() tests for when it restores the flag.
    Preferences::setInt(key, 1);
    engine::setShown(tick, true);
    engine::setShown(button, false);
    // What the opener does (or refuses) never holds back the reward.
    engine::Browser::openURL(address);
    if (cashDiamondPopup) {
        cashDiamondPopup->ClaimDisplay(cash, diamonds);
    }
    ShowClaimDialog();
    AnalyticsHelper::SendDesignEvent(event);
}

// Also the save point of a claim: amounts added after this call would stay unsaved until another
// save.
void FreeRewardsManager::ShowClaimDialog() {
    engine::setShown(claimdialog, true);
    if (AudioObject* audio = AudioObject::instance.get()) {
        audio->playPurchaseSound();
    }
    if (ProfileDataContainer* profile = ProfileDataContainer::instance) {
        profile->saveContainer();
    }
}

// Adds to the profile without saving it; callers follow with ShowClaimDialog().
void FreeRewardsManager::pay(int cash, int diamonds) {
    if (ProfileDataContainer* profile = ProfileDataContainer::instance) {
        profile->addUserCash(cash);
        profile->addUserDiamonds(diamonds);
    } else {
        engine::Log::error("Free reward: no profile to pay into");
    }
}

} // namespace velkora
