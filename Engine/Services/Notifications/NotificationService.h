#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// A local notification: shown once its delay has passed, by identifier (a new one with the same
// identifier replaces the old).
struct LocalNotification {
    int id = 0;
    double delaySeconds = 0.0;
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon = "star"; // the service's own icon of that name
    glm::vec4 smallIconColour{1.0f};
    std::string largeIcon; // the application's icon of that name ("app_icon")
};

// Schedules and cancels local notifications; update() (once a frame, see Notifications) shows
// the ones that came due. Times come from the local clock service (engine::Clock).
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void schedule(const LocalNotification& notification) = 0;
    virtual void cancel(int id) = 0;
    virtual void update(Runtime& runtime) = 0;
};

// A notification with the local date-time it is due at (seconds as Clock::nowEpochSeconds).
struct PendingNotification {
    LocalNotification notification;
    std::int64_t dueAt = 0;
};

// Headless runs and tests: records every call (and logs it), keeps the schedule in memory and
// counts as shown whatever comes due, with the in-game notice.
class RecordingNotificationService final : public NotificationService {
public:
    struct Call {
        bool schedule = false; // else a cancel
        LocalNotification notification;
        int id = 0;
        std::int64_t at = 0; // the clock when asked
    };

    void schedule(const LocalNotification& notification) override;
    void cancel(int id) override;
    void update(Runtime& runtime) override;

    const std::vector<Call>& calls() const { return calls_; }
    const std::vector<PendingNotification>& pending() const { return pending_; }
    const std::vector<LocalNotification>& shown() const { return shown_; }

private:
    std::vector<Call> calls_;
    std::vector<PendingNotification> pending_;
    std::vector<LocalNotification> shown_;
};

// The desktop: the schedule is kept in the data folder ("notifications.json", written
// atomically) so it survives a restart; a due notification (also one that came due while the
// game was closed) is shown by the session's notification daemon through `notify-send` (started
// with an argument vector) and in the game as a notice. When the desktop can't show it, the log
// says so once.
class DesktopNotificationService final : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr const char* kDefaultProgram = "notify-send";

    explicit DesktopNotificationService(std::filesystem::path dataFolder,
                                        std::string program = kDefaultProgram);
    ~DesktopNotificationService() override;
    DesktopNotificationService(const DesktopNotificationService&) = delete;
    DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

    void schedule(const LocalNotification& notification) override;
    void cancel(int id) override;
    void update(Runtime& runtime) override;

    const std::vector<PendingNotification>& pending() const { return pending_; }

private:
    void load();
    void save() const;
    void show(Runtime& runtime, const LocalNotification& notification);
    bool showOnDesktop(const LocalNotification& notification);
    void reapFinished();

    std::filesystem::path file_;
    std::string program_;
    std::vector<PendingNotification> pending_;
    std::vector<int> children_;
    bool reportedNoDesktop_ = false;
};

} // namespace engine
