/*
 * Decides at start-up, from stored date stamps, whether a login reward is on offer, then pays it
 * on a press. awake() must take the last-played stamp before start() compares it and writes a new
 * one. start() settles streak and cappedstreak, which UpdateText() and ClickedClaim() then use as
 * the day to show and the day to pay. The streak and both stamps live in Preferences, while cash
 * and diamonds go to the profile; a claim updates both stores and replaces the reminder.
 */
#include "Source/Rewards/DailyRewards.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Notifications/Notifications.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Text.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Rewards/ClaimDailyRewardReferences.h"
#include "Source/Rewards/DailyRewardSlot.h"
#include "Source/UI/Menu/MainMenu.h"

#include <algorithm>

namespace velkora {

namespace {

using engine::LocalDateTime;
using engine::Preferences;

constexpr std::int64_t kSecondsPerDay = 86400;

// Drops the time of day so that differences count calendar dates: 23:50 to 00:10 the next day is
// one day, though just 20 minutes passed.
std::int64_t dayNumber(const LocalDateTime& t) {
    return LocalDateTime{t.year, t.month, t.day, 0, 0, 0}.toEpochSeconds() / kSecondsPerDay;
}

// A stored date-time; `fallback` (with a warning) when the text is no such value.
LocalDateTime readStored(const char* key, const std::string& text, const LocalDateTime& fallback) {
    if (auto t = MainMenu::fromStored(text)) {
        return *t;
    }
    engine::Log::warning(std::string("The stored ") + key + " '" + text + "' is unreadable; it counts as " +
                         fallback.toString());
    return fallback;
}

// The default must be text that fromStored() can parse, because its result is dereferenced
// unchecked.
LocalDateTime earliest() {
    return *MainMenu::fromStored(PreferenceKeys::LAST_CLAIM_TIME_DEFAULT);
}

} // namespace

void DailyRewards::awake() {
    if (Preferences::hasKey(PreferenceKeys::LAST_PLAYED_TIME)) {
        storedLastPlayed_ = Preferences::getString(PreferenceKeys::LAST_PLAYED_TIME);
    }
}

void DailyRewards::start() {
    const LocalDateTime now = engine::Clock::now();

    streak =
        Preferences::getInt(PreferenceKeys::DAILY_REWARD_STREAK, PreferenceKeys::DAILY_REWARD_STREAK_DEFAULT);
    // Past the last day the cycle starts again; a negative count (a damaged store) would index
    // before the first day.
    if (streak > kDays - 1 || streak < 0) {
        // A claim on the last day stores 7, which is above 6 and so becomes 0 here at the next
        // start.
        streak = 0;
        Preferences::setInt(PreferenceKeys::DAILY_REWARD_STREAK, streak);
    }
    // Keeps the index of the reward to pay, since streak moves on to the next day during a claim.
    cappedstreak = streak;

    // Without an earlier stamp, now stands in for it, so the clock check below can't fail on it.
    if (!storedLastPlayed_) {
        store(PreferenceKeys::LAST_PLAYED_TIME, now);
        storedLastPlayed_ = MainMenu::toStored(now);
    }
    // The fallbacks differ: an unreadable play stamp counts as now and triggers no reset, while an
    // unreadable claim stamp counts as the default claim date.
    lastplayedtime = readStored(PreferenceKeys::LAST_PLAYED_TIME, *storedLastPlayed_, now);
    lastclaimtime = readStored(
        PreferenceKeys::LAST_CLAIM_TIME,
        Preferences::getString(PreferenceKeys::LAST_CLAIM_TIME, PreferenceKeys::LAST_CLAIM_TIME_DEFAULT),
        earliest());

    const std::int64_t nowSeconds = now.toEpochSeconds();
    // The play stamp catches what the claim stamp misses: claimed Monday, played Wednesday, clock
    // now set to Tuesday would otherwise look like one day since the claim.
    if (nowSeconds < lastplayedtime.toEpochSeconds() || nowSeconds < lastclaimtime.toEpochSeconds()) {
        engine::Log::info("Daily Reward Error, force a reset.");
        // This stamps the claim as now, so the next calendar day gives a difference of 1 and
        // offers day 1.
        ResetStreak();
        panelObject().setActive(false);
    } else {
        // Can't be negative, as a claim stamp later than now was handled above.
        const std::int64_t days = dayNumber(now) - dayNumber(lastclaimtime);
        if (days > 1) {
            engine::Log::info("Daily Reward Expired, force a reset.");
            ResetStreak();
            // ResetStreak() has just stamped today, which would read as already claimed at the
            // next start. Moving the stamp back one day, after that call, keeps day 1 on offer if
            // the panel starts again today.
            lastclaimtime = LocalDateTime::fromEpochSeconds(nowSeconds - kSecondsPerDay);
            store(PreferenceKeys::LAST_CLAIM_TIME, lastclaimtime);
            UpdateText();
        } else if (days == 0) {
            engine::Log::info("Daily Reward Same Day, do nothing cannot claim");
            panelObject().setActive(false);
        } else {
            engine::Log::info("A day passed, allow claim");
            allowclaim = true;
            UpdateText();
        }
    }
    // Written last, once the old stamp has been compared. After a clock set back, it also makes
    // the new, earlier time the reference for later starts.
    store(PreferenceKeys::LAST_PLAYED_TIME, now);
}

// Uses the cash value when it is above 0, else the diamond value. With streak 2, slots 0 and 1
// look claimed, slot 2 is active and slots 3 to 6 are grey.
void DailyRewards::UpdateText() {
    const auto& cash = GameData::rewardCashValues();
    const auto& diamonds = GameData::rewardDiamondValues();
    for (int i = 0; i < kDays && i < static_cast<int>(dailyRewardSlots.size()); ++i) {
        DailyRewardSlot* slot = dailyRewardSlots[static_cast<size_t>(i)];
        if (!slot) {
            continue;
        }
        slot->UpdateAmountText(std::to_string(cash[static_cast<size_t>(i)] > 0
                                                  ? cash[static_cast<size_t>(i)]
                                                  : diamonds[static_cast<size_t>(i)]));
        slot->SetState(i > streak    ? DailyRewardSlot::RewardState::GREY
                       : i == streak ? DailyRewardSlot::RewardState::GREEN
                                     : DailyRewardSlot::RewardState::GREEN_CANNOT_CLAIM);
    }
}

void DailyRewards::ClickedClaim() {
    // The panel stays up after a claim; a second press would pay the day again.
    if (claimedNow_) {
        engine::Log::info("Daily reward already claimed today");
        return;
    }
    claimedNow_ = true;
    // Taken from cappedstreak before streak is raised; the clamp keeps the table lookups within 0
    // to 6.
    const size_t day = static_cast<size_t>(std::clamp(cappedstreak, 0, kDays - 1));
    const int cash = GameData::rewardCashValues()[day];
    const int diamonds = GameData::rewardDiamondValues()[day];

    // Streak and claim date are stored before the payout, so a restart later the same day finds
    // the claim made and hides the panel.
    ++streak;
    Preferences::setInt(PreferenceKeys::DAILY_REWARD_STREAK, streak);
    lastclaimtime = engine::Clock::now();
    store(PreferenceKeys::LAST_CLAIM_TIME, lastclaimtime);

    if (cash > 0) {
        if (popuptext) {
            popuptext->setText("+$" + std::to_string(cash));
        }
        if (claimDailyRewardReferences) {
            claimDailyRewardReferences->UseCashIcon();
        }
    }
    // Runs after the cash block, so on a day with both amounts the pop-up shows the diamonds,
    // though both are paid.
    if (diamonds > 0) {
        if (popuptext) {
            popuptext->setText(std::to_string(diamonds));
        }
        if (claimDailyRewardReferences) {
            claimDailyRewardReferences->UseDiamondIcon();
        }
    }
    if (day < dailyRewardSlots.size() && dailyRewardSlots[day]) {
        dailyRewardSlots[day]->SetState(DailyRewardSlot::RewardState::GREEN_CANNOT_CLAIM);
    }
    if (claimpopup) {
        claimpopup->setActive(true);
    }
    if (AudioObject* audio = AudioObject::instance.get()) {
        audio->playPurchaseSound();
    }
    if (ProfileDataContainer* profile = ProfileDataContainer::instance) {
        profile->addUserCash(cash);
        profile->addUserDiamonds(diamonds);
        profile->saveContainer();
    } else {
        engine::Log::error("Daily reward: no profile to pay into");
    }

    const int id = static_cast<int>(NotificationEnum::DAILY_REWARD_READY);
    // The reminder reuses one id, so the pending one is cancelled before its replacement is
    // scheduled.
    engine::Notifications::cancel(id);
    engine::Notifications::schedule(reminder(GetNotificationDelay(allowclaim)));
}

// Changes the counters and the stored values but not the slots; call UpdateText() afterwards if
// the panel stays visible.
void DailyRewards::ResetStreak() {
    streak = 0;
    cappedstreak = 0;
    Preferences::setInt(PreferenceKeys::DAILY_REWARD_STREAK, 0);
    lastclaimtime = engine::Clock::now();
    store(PreferenceKeys::LAST_CLAIM_TIME, lastclaimtime);
}

void DailyRewards::TestLocalNotification() {
    engine::Log::info("TestLocalNotification called!");
    engine::Notifications::cancel(static_cast<int>(NotificationEnum::DAILY_REWARD_READY));
    engine::Notifications::schedule(reminder(std::chrono::seconds(10)));
}

bool DailyRewards::IsAlreadyPast2000Hrs() {
    return engine::Clock::now().hour + 1 >= 20;
}

// 1200 is 20:00 in minutes: 18:30 gives 1200 - 1080 - 30 = 90. At 21:15 the sum is -75, which
// becomes 0.
std::chrono::minutes DailyRewards::GetSameDayDelay() {
    const LocalDateTime now = engine::Clock::now();
    return std::chrono::minutes(std::max(0, 1200 - 60 * now.hour - now.minute));
}

// 2640 is 1200 plus the 1440 minutes of a day, so 21:15 gives 2640 - 1260 - 15 = 1365, or 22 h 45
// min.
std::chrono::minutes DailyRewards::GetNextDayDelay() {
    const LocalDateTime now = engine::Clock::now();
    return std::chrono::minutes(2640 - 60 * now.hour - now.minute);
}

// Aims at 20:00 today when a claim is allowed and it is before 19:00, else at 20:00 tomorrow. At
// 19:00 exactly that is 1500 minutes, 25 hours ahead.
std::chrono::minutes DailyRewards::GetNotificationDelay(bool allowclaim) {
    return allowclaim && !IsAlreadyPast2000Hrs() ? GetSameDayDelay() : GetNextDayDelay();
}

// Delays given in minutes convert to seconds without loss: 90 minutes arrive here as 5400.
engine::LocalNotification DailyRewards::reminder(std::chrono::seconds delay) {
    engine::LocalNotification n;
    n.id = static_cast<int>(NotificationEnum::DAILY_REWARD_READY);
    n.delaySeconds = static_cast<double>(delay.count());
    n.title = kNotificationTitle;
    n.message = kNotificationMessage;
    n.ticker = kNotificationTicker;
    n.sound = true;
    n.vibrate = true;
    n.lights = true;
    n.smallIcon = "star";
    n.smallIconColour = {0.0f, 0.5f, 0.0f, 1.0f};
    n.largeIcon = kNotificationLargeIcon;
    return n;
}

// Uses the text format that readStored() parses, so the two must change together.
void DailyRewards::store(const char* key, const LocalDateTime& time) {
    Preferences::setString(key, MainMenu::toStored(time));
}

} // namespace velkora
