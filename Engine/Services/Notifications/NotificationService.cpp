#include "Engine/Services/Notifications/NotificationService.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Services/Notice/ScreenNotice.h"
#include "Engine/Services/Web/BoundedJson.h"
#include "Engine/Storage/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxScheduleBytes = 256 * 1024;

std::string noticeText(const LocalNotification& n) {
    return n.message.empty() ? n.title : n.title + ": " + n.message;
}

std::int64_t dueFromNow(double delaySeconds) {
    const double delay = delaySeconds > 0.0 ? delaySeconds : 0.0;
    return Clock::nowEpochSeconds() + static_cast<std::int64_t>(delay + 0.5);
}

bool earlier(const PendingNotification& a, const PendingNotification& b) {
    return a.dueAt < b.dueAt;
}

// Keeps `pending` in due order (ties in the order they were scheduled), so that the check each
// frame looks at the first one only.
void insertInOrder(std::vector<PendingNotification>& pending, PendingNotification p) {
    pending.insert(std::upper_bound(pending.begin(), pending.end(), p, earlier), std::move(p));
}

void replace(std::vector<PendingNotification>& pending, const LocalNotification& n) {
    std::erase_if(pending, [&](const PendingNotification& p) { return p.notification.id == n.id; });
    insertInOrder(pending, {n, dueFromNow(n.delaySeconds)});
}

// Takes the notifications due by now out of `pending`, earliest first. Nothing is allocated
// while none is due.
std::vector<LocalNotification> takeDue(std::vector<PendingNotification>& pending) {
    std::vector<LocalNotification> due;
    const std::int64_t now = pending.empty() ? 0 : Clock::nowEpochSeconds();
    while (!pending.empty() && pending.front().dueAt <= now) {
        due.push_back(std::move(pending.front().notification));
        pending.erase(pending.begin());
    }
    return due;
}

} // namespace

void RecordingNotificationService::schedule(const LocalNotification& n) {
    Log::info("Notification " + std::to_string(n.id) + " scheduled in " +
              std::to_string(std::int64_t(n.delaySeconds)) + " s: " + noticeText(n));
    calls_.push_back({true, n, n.id, Clock::nowEpochSeconds()});
    replace(pending_, n);
}

void RecordingNotificationService::cancel(int id) {
    Log::info("Notification " + std::to_string(id) + " cancelled");
    calls_.push_back({false, {}, id, Clock::nowEpochSeconds()});
    std::erase_if(pending_, [id](const PendingNotification& p) { return p.notification.id == id; });
}

void RecordingNotificationService::update(Runtime& runtime) {
    for (LocalNotification& n : takeDue(pending_)) {
        ScreenNotice::show(runtime, noticeText(n));
        shown_.push_back(std::move(n));
    }
}

DesktopNotificationService::DesktopNotificationService(std::filesystem::path dataFolder, std::string program)
    : file_(std::move(dataFolder) / kFileName), program_(std::move(program)) {
    load();
}

DesktopNotificationService::~DesktopNotificationService() {
    reapFinished();
}

void DesktopNotificationService::schedule(const LocalNotification& n) {
    replace(pending_, n);
    save();
}

void DesktopNotificationService::cancel(int id) {
    const std::size_t before = pending_.size();
    std::erase_if(pending_, [id](const PendingNotification& p) { return p.notification.id == id; });
    if (pending_.size() != before) {
        save();
    }
}

void DesktopNotificationService::update(Runtime& runtime) {
    reapFinished();
    std::vector<LocalNotification> due = takeDue(pending_);
    if (due.empty()) {
        return;
    }
    save();
    for (const LocalNotification& n : due) {
        show(runtime, n);
    }
}

void DesktopNotificationService::show(Runtime& runtime, const LocalNotification& n) {
    ScreenNotice::show(runtime, noticeText(n));
    showOnDesktop(n);
}

bool DesktopNotificationService::showOnDesktop(const LocalNotification& n) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) {
        if (!reportedNoDesktop_) {
            reportedNoDesktop_ = true;
            Log::warning(
                "Notifications: this session has no desktop notifications (no session bus); shown in the "
                "game only");
        }
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program_, "--app-name=Velkora", "--", n.title, n.message};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (!reportedNoDesktop_) {
            reportedNoDesktop_ = true;
            Log::warning("Notifications: '" + program_ + "' can't be started (" + std::strerror(error) +
                         "); shown in the game only");
        }
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopNotificationService::reapFinished() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DesktopNotificationService::load() {
    auto bytes = AtomicFile::readWholeFile(file_, kMaxScheduleBytes);
    if (!bytes) {
        if (bytes.code() != StorageError::NotFound) {
            Log::warning("Notifications: the schedule can't be read (" + bytes.error() +
                         "); starting with none");
        }
        return;
    }
    const JsonParse parsed = parseBoundedJson(*bytes, kMaxScheduleBytes, 8);
    std::string problem = parsed ? "" : parsed.reason;
    if (parsed && (!parsed.value->is_object() || !parsed.value->contains("notifications") ||
                   !(*parsed.value)["notifications"].is_array())) {
        problem = "no list of notifications";
    }
    if (problem.empty()) {
        for (const nlohmann::json& j : (*parsed.value)["notifications"]) {
            const auto due = j.is_object() && j.contains("due") && j["due"].is_string()
                                 ? LocalDateTime::parse(j["due"].get<std::string>())
                                 : std::nullopt;
            if (!due || !j.contains("id") || !j["id"].is_number_integer()) {
                problem = "an entry without its id or due time";
                break;
            }
            PendingNotification p;
            p.dueAt = due->toEpochSeconds();
            LocalNotification& n = p.notification;
            n.id = j["id"].get<int>();
            n.title = j.value("title", "");
            n.message = j.value("message", "");
            n.ticker = j.value("ticker", "");
            n.sound = j.value("sound", true);
            n.vibrate = j.value("vibrate", true);
            n.lights = j.value("lights", true);
            n.smallIcon = j.value("smallIcon", "star");
            n.largeIcon = j.value("largeIcon", "");
            if (j.contains("smallIconColour") && j["smallIconColour"].is_array() &&
                j["smallIconColour"].size() == 4) {
                for (int i = 0; i < 4; ++i) {
                    n.smallIconColour[i] =
                        j["smallIconColour"][i].is_number() ? j["smallIconColour"][i].get<float>() : 1.0f;
                }
            }
            insertInOrder(pending_, std::move(p));
        }
    }
    if (!problem.empty()) {
        pending_.clear();
        // Kept aside, not overwritten: what it held stays there to be looked at.
        std::error_code ec;
        const auto aside = file_.string() + ".damaged";
        std::filesystem::rename(file_, aside, ec);
        Log::warning("Notifications: the schedule " + file_.filename().string() + " is damaged (" + problem +
                     "); kept as " + std::filesystem::path(aside).filename().string() +
                     ", starting with none");
    }
}

void DesktopNotificationService::save() const {
    nlohmann::json list = nlohmann::json::array();
    for (const PendingNotification& p : pending_) {
        const LocalNotification& n = p.notification;
        list.push_back(
            {{"id", n.id},
             {"due", LocalDateTime::fromEpochSeconds(p.dueAt).toString()},
             {"title", n.title},
             {"message", n.message},
             {"ticker", n.ticker},
             {"sound", n.sound},
             {"vibrate", n.vibrate},
             {"lights", n.lights},
             {"smallIcon", n.smallIcon},
             {"smallIconColour",
              {n.smallIconColour.r, n.smallIconColour.g, n.smallIconColour.b, n.smallIconColour.a}},
             {"largeIcon", n.largeIcon}});
    }
    const nlohmann::json document = {{"notifications", list}};
    if (auto written = AtomicFile::write(file_, document.dump(2) + "\n"); !written) {
        Log::warning("Notifications: the schedule can't be saved (" + written.error() + ")");
    }
}

} // namespace engine
