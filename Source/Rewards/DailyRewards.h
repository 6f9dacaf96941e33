#pragma once

#include "Engine/Core/Clock.h"
#include "Engine/Core/Component.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
struct LocalNotification;
} // namespace engine

namespace velkora {

class ClaimDailyRewardReferences;
class DailyRewardSlot;

// Identifiers of the game's local notifications.
enum class NotificationEnum { DAILY_REWARD_READY = 1 };

// The seven-day login reward of the menu screens. When the panel starts it compares the
// calendar date of the last claim with today (all dates local, from engine::Clock): one day
// later the streak's next reward is offered; the same day the panel hides; more than a day later
// the streak starts over at day 1; a clock that went backwards resets the streak and hides the
// panel. A claim pays the day's cash or diamonds, saves the profile at once and schedules the
// reminder notification for 20:00.
class DailyRewards : public engine::Component {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kNotificationTitle = "Velkora";
    static constexpr const char* kNotificationMessage = "Your daily reward is ready!";
    static constexpr const char* kNotificationTicker = "Velkora - Your daily reward is ready!";
    static constexpr const char* kNotificationLargeIcon = "app_icon";

    engine::Text* popuptext = nullptr; // the amount in the claim pop-up
    std::vector<DailyRewardSlot*> dailyRewardSlots;
    engine::SceneObject* claimpopup = nullptr;
    ClaimDailyRewardReferences* claimDailyRewardReferences = nullptr;
    // The panel's object: shown or hidden by the start-up decision (this component's own
    // object when not set).
    engine::SceneObject* panel = nullptr;

    int streak = 0;       // rewards claimed in a row, 0 to 7
    int cappedstreak = 0; // today's reward, 0 to 6
    engine::LocalDateTime lastplayedtime;
    engine::LocalDateTime lastclaimtime;
    bool allowclaim = false; // a day has passed since the last claim

    void ClickedClaim();
    void ResetStreak();
    void UpdateText();
    // Shows the reminder through the notification service 10 s from now.
    void TestLocalNotification();

    // Whether today's reward was claimed while this panel was up.
    bool claimedNow() const { return claimedNow_; }

    static std::chrono::minutes GetNotificationDelay(bool allowclaim);
    // Minutes until 20:00 today (at least 0) and until 20:00 tomorrow.
    static std::chrono::minutes GetSameDayDelay();
    static std::chrono::minutes GetNextDayDelay();
    // From 19:00 on.
    static bool IsAlreadyPast2000Hrs();

    // The reminder with every field but its delay.
    static engine::LocalNotification reminder(std::chrono::seconds delay);

protected:
    void awake() override;
    void start() override;

private:
    void store(const char* key, const engine::LocalDateTime& time);
    engine::SceneObject& panelObject() { return panel ? *panel : sceneObject(); }

    // "lastplayedtime" as it was when the scene was built: the menu stamps the key anew at its
    // start, and a clock that went backwards must be seen against the stamp before.
    std::optional<std::string> storedLastPlayed_;
    bool claimedNow_ = false;
};

} // namespace velkora
