// The daily reward streak: the start-up decision against the stored dates, the claim and the
// reminder's delay.
#include "Source/Rewards/DailyRewards.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Notifications/Notifications.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Rewards/ClaimDailyRewardReferences.h"
#include "Source/Rewards/DailyRewardSlot.h"
#include "Source/UI/Menu/MainMenu.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace velkora {
namespace {

using engine::LocalDateTime;
using engine::Preferences;
using State = DailyRewardSlot::RewardState;

// Only day, hour and minute vary between cases; the month is fixed and the seconds are zero, so
// day numbers can be compared by eye.
LocalDateTime at(int day, int hour, int minute = 0) {
    return {2026, 3, day, hour, minute, 0};
}

// Goes through MainMenu's own conversion, so the tests do not depend on how a time is written as
// text.
void storeTime(const char* key, const LocalDateTime& t) {
    Preferences::setString(key, MainMenu::toStored(t));
}

// A key that is not stored is read as "none", which is not a time, so a lost entry cannot pass for
// some default date.
std::optional<LocalDateTime> storedTime(const char* key) {
    return MainMenu::fromStored(Preferences::getString(key, "none"));
}

// Derives the state from the groups that are switched on. The active group is asked first, and a
// slot with neither the active nor the done group on counts as grey; the disabled group is not
// looked at.
State stateOf(const DailyRewardSlot& slot) {
    if (slot.activeGroup->activeSelf()) {
        return State::GREEN;
    }
    return slot.activeDoneGroup->activeSelf() ? State::GREEN_CANNOT_CLAIM : State::GREY;
}

// A daily reward panel with its seven slots and claim pop-up, started at `now`.
class DailyPanel {
public:
    // The order matters: the clock and the recording service are in place before the panel exists,
    // and the frame at the end runs the start-up decision. Whatever a test wants the panel to find
    // in the preferences must therefore be stored before this is constructed.
    explicit DailyPanel(const LocalDateTime& now) {
        engine::Clock::set(now);
        // The cast relies on install() returning the very service it was given. The runtime keeps
        // the service, and this pointer only looks into it.
        notifications = static_cast<engine::RecordingNotificationService*>(&engine::Notifications::install(
            runtime, std::make_unique<engine::RecordingNotificationService>()));
        engine::SceneObject* panel = runtime.createObject("Daily");
        daily = panel->addComponent<DailyRewards>();
        for (int i = 0; i < DailyRewards::kDays; ++i) {
            engine::SceneObject* o = runtime.createObject("Day", &panel->transform());
            auto* slot = o->addComponent<DailyRewardSlot>();
            slot->activeGroup = runtime.createObject("Active", &o->transform());
            slot->disabledGroup = runtime.createObject("Disabled", &o->transform());
            slot->activeDoneGroup = runtime.createObject("Done", &o->transform());
            slot->txtActiveAmount = slot->activeGroup->addComponent<engine::Text>();
            slot->txtDisabledAmount = slot->disabledGroup->addComponent<engine::Text>();
            // Slots are added in day order, so the index in the list is the day less one, the same
            // counting as the streak.
            daily->dailyRewardSlots.push_back(slot);
        }
        engine::SceneObject* popup = runtime.createObject("Popup", &panel->transform());
        daily->popuptext = popup->addComponent<engine::Text>();
        auto* refs = popup->addComponent<ClaimDailyRewardReferences>();
        refs->imgCash = runtime.createObject("Cash", &popup->transform());
        refs->imgDiamond = runtime.createObject("Diamond", &popup->transform());
        // Hidden at the start, so that finding it active after a claim shows that the claim opened
        // it.
        popup->setActive(false);
        daily->claimpopup = popup;
        daily->claimDailyRewardReferences = refs;
        runtime.frame(1.0f / 60.0f);
    }
    // The runtime is shut down while the fixed time still applies. The clock is shared by the
    // whole program, so it goes back to system time for the tests that follow.
    ~DailyPanel() {
        runtime.shutdown();
        engine::Clock::useSystemClock();
    }
    bool shown() const { return daily->sceneObject().activeSelf(); }

    engine::Runtime runtime;
    engine::RecordingNotificationService* notifications = nullptr;
    DailyRewards* daily = nullptr;
};

class DailyRewardsTest : public ::testing::Test {
protected:
    void SetUp() override { profile.initializeContainer(); }
    // Declared before the profile, so the services exist when the profile is set up and are still
    // there when it is destroyed.
    test::ScopedServices services;
    ProfileDataContainer profile;
};

TEST_F(DailyRewardsTest, StartComparesTheLastClaimWithToday) {
    // Calendar days count, not hours. From 23:59 the evening before only 12 hours and 1 minute
    // have passed, yet that is a new day, while a claim at 12:00 two days back has missed one and
    // is expired.
    const LocalDateTime now = at(10, 12);
    const struct {
        const char* name;
        std::optional<LocalDateTime> lastClaim, lastPlayed;
        int storedStreak;
        const char* logged;
        // The two flags are separate: an expired streak has allowclaim false and still shows the
        // panel, with day 1 on offer. Only a claim made the same day or a clock that went
        // backwards hides it.
        bool shown, allowclaim;
        // The streak is the index of the day on offer, 0 to 6. A stored 7, left by a claim of the
        // last day, or a negative count starts again at 0.
        int streak;                              // after the start
        // An expired streak moves the claim time to one day before now, so it reads as claimed
        // yesterday. A clock that went backwards sets it to now, so it reads as claimed today. In
        // the other cases it stays as it was.
        std::optional<LocalDateTime> claimAfter; // "lastclaimtime" after the start
    } cases[] = {
        {"first start", std::nullopt, std::nullopt, 0, "Daily Reward Expired, force a reset.", true, false, 0,
         at(9, 12)},
        {"next day", at(9, 21), at(9, 22), 2, "A day passed, allow claim", true, true, 2, at(9, 21)},
        {"just after midnight", at(9, 23, 59), at(9, 23, 59), 4, "A day passed, allow claim", true, true, 4,
         at(9, 23, 59)},
        {"same day", at(10, 8), at(10, 9), 3, "Daily Reward Same Day, do nothing cannot claim", false, false,
         3, at(10, 8)},
        {"a missed day", at(8, 12), at(8, 13), 5, "Daily Reward Expired, force a reset.", true, false, 0,
         at(9, 12)},
        {"after the seventh", at(9, 10), at(9, 10), 7, "A day passed, allow claim", true, true, 0, at(9, 10)},
        {"a damaged count", at(9, 10), at(9, 10), -3, "A day passed, allow claim", true, true, 0, at(9, 10)},
        {"clock behind the last claim", at(11, 9), at(11, 9), 3, "Daily Reward Error, force a reset.", false,
         false, 0, now},
        {"clock behind the last start", at(9, 10), at(10, 15), 3, "Daily Reward Error, force a reset.", false,
         false, 0, now},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::deleteAll();
        // A missing time is left out of the store altogether, which is what a first start finds.
        if (c.lastClaim) {
            storeTime(PreferenceKeys::LAST_CLAIM_TIME, *c.lastClaim);
        }
        if (c.lastPlayed) {
            storeTime(PreferenceKeys::LAST_PLAYED_TIME, *c.lastPlayed);
        }
        Preferences::setInt(PreferenceKeys::DAILY_REWARD_STREAK, c.storedStreak);
        // Has to exist before the panel, because the message is logged while the panel is being
        // constructed.
        engine::LogCapture log;
        DailyPanel p(now);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(p.shown(), c.shown);
        EXPECT_EQ(p.daily->allowclaim, c.allowclaim);
        EXPECT_EQ(p.daily->streak, c.streak);
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::DAILY_REWARD_STREAK, -1), c.streak);
        EXPECT_EQ(storedTime(PreferenceKeys::LAST_CLAIM_TIME), c.claimAfter);
        EXPECT_EQ(storedTime(PreferenceKeys::LAST_PLAYED_TIME), now)
            << "every start is the new last played time";
        if (c.shown) {
            for (int i = 0; i < DailyRewards::kDays; ++i) {
                // With a streak of 2, slots 0 and 1 are done, slot 2 is green and slots 3 to 6 are
                // grey.
                const State expected = i > c.streak    ? State::GREY
                                       : i == c.streak ? State::GREEN
                                                       : State::GREEN_CANNOT_CLAIM;
                EXPECT_EQ(stateOf(*p.daily->dailyRewardSlots[size_t(i)]), expected) << "day " << i + 1;
            }
        }
    }
}

TEST_F(DailyRewardsTest, SlotsShowTheDaysCashOrElseItsDiamonds) {
    DailyPanel p(at(10, 12));
    // Days 3 and 7 give diamonds and no cash, so their 5 and 10 are diamond amounts. Both texts of
    // a slot are filled, which keeps the amount right whichever group is showing.
    const char* amounts[] = {"200", "300", "5", "800", "1200", "2000", "10"};
    for (int i = 0; i < DailyRewards::kDays; ++i) {
        const DailyRewardSlot& slot = *p.daily->dailyRewardSlots[size_t(i)];
        EXPECT_EQ(slot.txtActiveAmount->text(), amounts[i]);
        EXPECT_EQ(slot.txtDisabledAmount->text(), amounts[i]);
    }
}

TEST_F(DailyRewardsTest, ClaimPaysTheDaySavesAndSchedulesTheReminder) {
    const struct {
        const char* name;
        int storedStreak;
        std::optional<LocalDateTime> lastClaim; // none: first launch
        LocalDateTime now;
        // Gains on top of the 250 cash and 3 diamonds that a reset profile starts with.
        int cash, diamonds;
        const char* popup;
        bool diamondIcon;
        // Minutes from the claim to the next reminder at 20:00. From 10:00 that is 10 hours, or 34
        // when the reminder is put off to tomorrow; from 19:30 it is already tomorrow's, 24 and a
        // half hours away.
        int delayMinutes;
    } cases[] = {
        // A first launch offers day 1 as a restarted streak: the reminder is for tomorrow.
        {"day 1 on a first launch", 0, std::nullopt, at(10, 10), 200, 0, "+$200", false, 34 * 60},
        {"day 3 at 10:00", 2, at(9, 9), at(10, 10), 0, 5, "5", true, 10 * 60},
        {"day 4 at 19:30", 3, at(9, 9), at(10, 19, 30), 800, 0, "+$800", false, 24 * 60 + 30},
        {"day 7 at 18:59", 6, at(9, 9), at(10, 18, 59), 0, 10, "10", true, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::deleteAll();
        // Without the reset the winnings of the row before would still be in the balance. The
        // streak and the times are stored after both wipes.
        profile.resetContainer();
        Preferences::setInt(PreferenceKeys::DAILY_REWARD_STREAK, c.storedStreak);
        if (c.lastClaim) {
            storeTime(PreferenceKeys::LAST_CLAIM_TIME, *c.lastClaim);
            // The last start gets the same time as the last claim, so the row is a plain next day
            // and not a clock that went backwards.
            storeTime(PreferenceKeys::LAST_PLAYED_TIME, *c.lastClaim);
        }
        DailyPanel p(c.now);
        p.daily->ClickedClaim();
        p.daily->ClickedClaim(); // the panel stays up: a second press pays nothing
        EXPECT_EQ(profile.getUserCash(), 250 + c.cash);
        EXPECT_EQ(profile.getUserDiamonds(), 3 + c.diamonds);
        EXPECT_EQ(p.daily->popuptext->text(), c.popup);
        EXPECT_TRUE(p.daily->claimpopup->activeSelf());
        EXPECT_EQ(p.daily->claimDailyRewardReferences->imgDiamond->activeSelf(), c.diamondIcon);
        EXPECT_EQ(p.daily->claimDailyRewardReferences->imgCash->activeSelf(), !c.diamondIcon);
        // After day 7 this leaves 7 in the store; the next start turns it into 0.
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::DAILY_REWARD_STREAK, -1), c.storedStreak + 1);
        EXPECT_EQ(storedTime(PreferenceKeys::LAST_CLAIM_TIME), c.now);

        // Cancel, then schedule once; the reminder's fields are fixed.
        const auto& calls = p.notifications->calls();
        // Two calls in all also show that the second press scheduled nothing. Both carry id 1, so
        // the cancel is aimed at an earlier reminder of the same kind before the new one is set.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_FALSE(calls[0].schedule);
        EXPECT_EQ(calls[0].id, 1);
        ASSERT_TRUE(calls[1].schedule);
        const engine::LocalNotification& n = calls[1].notification;
        EXPECT_EQ(n.id, 1);
        EXPECT_EQ(n.delaySeconds, c.delayMinutes * 60.0);
        EXPECT_EQ(n.title, "Velkora");
        EXPECT_EQ(n.message, "Your daily reward is ready!");
        EXPECT_EQ(n.ticker, "Velkora - Your daily reward is ready!");
        EXPECT_EQ(n.largeIcon, "app_icon");
        EXPECT_EQ(n.smallIconColour, glm::vec4(0.0f, 0.5f, 0.0f, 1.0f));
        EXPECT_TRUE(n.sound && n.vibrate && n.lights);
        // Checks the table itself: the delay added to the claim time must land on 20:00. The sum
        // is done in epoch seconds, so it carries over midnight, as from 19:30 plus 1470 minutes.
        const LocalDateTime due =
            LocalDateTime::fromEpochSeconds(c.now.toEpochSeconds() + c.delayMinutes * 60);
        EXPECT_EQ(due.hour, 20);
        EXPECT_EQ(due.minute, 0);

        // The profile reached the disk at once.
        services.relaunch();
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::USER_CASH, 0), 250 + c.cash);
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::USER_DIAMONDS, 0), 3 + c.diamonds);
    }
}

TEST_F(DailyRewardsTest, NotificationDelayAroundSevenAndEightInTheEvening) {
    const struct {
        int hour, minute;
        bool allowclaim;
        int minutes;
    } cases[] = {
        {10, 0, true, 600},   {10, 0, false, 2040}, {18, 59, true, 61},
        {19, 0, true, 1500},  {19, 30, true, 1470}, {20, 0, true, 1440},
        {20, 0, false, 1440}, {23, 59, true, 1201}, {0, 0, true, 1200},
    };
    // At 10:00 the reminder is 600 minutes off, or 600 + 1440 = 2040 when today's is ruled out.
    // From 19:00 on it is always tomorrow's: 60 + 1440 = 1500. After midnight the count is to the
    // same evening again, 1200.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute) +
                     (c.allowclaim ? " claim" : ""));
        engine::Clock::set(at(10, c.hour, c.minute));
        EXPECT_EQ(DailyRewards::GetNotificationDelay(c.allowclaim).count(), c.minutes);
        // True from 19:00 on, an hour before the reminder's time, so 18:59 is the last minute with
        // a reminder on the same day.
        EXPECT_EQ(DailyRewards::IsAlreadyPast2000Hrs(), c.hour >= 19);
        // Must not go below zero even at 23:59, when 20:00 has passed.
        EXPECT_GE(DailyRewards::GetSameDayDelay().count(), 0);
    }
    // No DailyPanel is built in this test, so its destructor is not there to restore the clock.
    engine::Clock::useSystemClock();
}

TEST_F(DailyRewardsTest, TestNotificationComesInTenSeconds) {
    DailyPanel p(at(10, 12));
    engine::LogCapture log;
    p.daily->TestLocalNotification();
    EXPECT_TRUE(log.contains("TestLocalNotification called!"));
    // Exactly one pending entry also shows that the start of the panel scheduled nothing by
    // itself.
    ASSERT_EQ(p.notifications->pending().size(), 1u);
    EXPECT_EQ(p.notifications->pending()[0].notification.delaySeconds, 10.0);
    EXPECT_EQ(p.notifications->pending()[0].notification.message, "Your daily reward is ready!");
}

} // namespace
} // namespace velkora
