/*
 * Drives the notification services through frames of a Runtime while the local clock is set by
 * hand, so due times can be reached without waiting. One service records calls in memory; the
 * other keeps its schedule in a folder and runs an outside program. ClockedRun supplies the clock,
 * the frames and the text of the in-game notice. A service is installed first and frames run after
 * it, since frames are what bring a reminder due. The clock, the log's echo and the session bus
 * variable are process-wide, so they are put back afterwards.
 */
#include "Engine/Services/Notifications/Notifications.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Notice/ScreenNotice.h"
#include "Engine/Storage/AtomicFile.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {
namespace {

LocalNotification reminder(int id, double delay) {
    LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = "Velkora";
    n.message = "Your daily reward is ready!";
    n.ticker = "Velkora - Your daily reward is ready!";
    n.smallIconColour = {0.0f, 0.5f, 0.0f, 1.0f};
    n.largeIcon = "app_icon";
    return n;
}

// A runtime whose local clock starts at a set date-time and runs with its frames.
struct ClockedRun {
    // The runtime member is already built when this body sets the clock, and services are made
    // later, so they count from `start`. `start` has to be a date-time that parse accepts, because
    // its result is dereferenced untested.
    explicit ClockedRun(const char* start = "2026-11-01T19:59:00") {
        Log::setEchoToStderr(false);
        Clock::set(*LocalDateTime::parse(start));
    }
    // Undoes the process-wide settings of the constructor. The body runs before the runtime member
    // is destroyed, so the runtime is torn down on the system clock.
    ~ClockedRun() {
        Clock::useSystemClock();
        Log::setEchoToStderr(true);
    }
    // Quarter seconds are exact in a float, so the sum doesn't drift: 9.0 gives exactly 36 frames.
    // Other lengths round up, so 0.3 gives two frames, and 0 gives none.
    void seconds(float s) {
        for (float t = 0.0f; t < s; t += 0.25f) {
            runtime.frame(0.25f);
        }
    }
    // An empty string stands both for no notice board and for a board that is showing nothing.
    std::string notice() {
        ScreenNotice* board = ScreenNotice::find(runtime);
        return board && board->showing() ? board->text() : "";
    }
    Runtime runtime;
};

TEST(NotificationsTest, TheHeadlessServiceRecordsCallsAndShowsWhatComesDueInTheGame) {
    ClockedRun run;
    // The cast holds because install hands back the very service it was given, typed as its base.
    auto& service = static_cast<RecordingNotificationService&>(
        Notifications::install(run.runtime, std::make_unique<RecordingNotificationService>()));
    Notifications::cancel(1);
    Notifications::schedule(reminder(1, 60.0));
    Notifications::schedule(reminder(2, 5.0));
    Notifications::schedule(reminder(2, 10.0)); // replaces the earlier 2
    // The call list is a log, so it keeps the cancel of an unknown id and both schedules of 2. The
    // pending list is keyed by id, so it holds two.
    ASSERT_EQ(service.calls().size(), 4u);
    EXPECT_FALSE(service.calls()[0].schedule);
    EXPECT_EQ(service.calls()[0].id, 1);
    EXPECT_EQ(service.calls()[1].notification.delaySeconds, 60.0);
    EXPECT_EQ(service.calls()[1].notification.largeIcon, "app_icon");
    // No frame has run yet, so the time of the call is still the start time.
    EXPECT_EQ(service.calls()[1].at, LocalDateTime::parse("2026-11-01T19:59:00")->toEpochSeconds());
    EXPECT_EQ(service.pending().size(), 2u);

    // At 9 s nothing may have shown: the 5 s reminder was replaced, and its successor is due at 10
    // s. Two more seconds pass that point.
    run.seconds(9.0f);
    EXPECT_TRUE(service.shown().empty());
    run.seconds(2.0f);
    ASSERT_EQ(service.shown().size(), 1u);
    EXPECT_EQ(service.shown()[0].id, 2);
    EXPECT_EQ(run.notice(), "Velkora: Your daily reward is ready!");
    run.seconds(4.0f);
    EXPECT_EQ(run.notice(), "") << "the notice goes after a few seconds";
    // It is now 15 s into the run and id 1 is due at 60 s. Running on to 75 s would show it if the
    // cancel had no effect.
    Notifications::cancel(1);
    run.seconds(60.0f);
    EXPECT_EQ(service.shown().size(), 1u) << "a cancelled notification never shows";
}

TEST(NotificationsTest, TheDesktopScheduleSurvivesARestartAndIsShownThroughTheDesktopAndTheGame) {
    velkora::test::TempDir dir;
    const auto program = dir.path() / "notify-send";
    const auto record = dir.path() / "arguments";
    {
        std::ofstream script(program);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record.string() << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, because a later setenv or unsetenv may change the storage getenv points into.
    const std::string savedBus = oldBus ? oldBus : "";
    {
        // The first launch leaves only its file behind: id 1 due at 19:59:30, and id 7 scheduled
        // and taken back.
        ClockedRun run;
        DesktopNotificationService service(dir.path(), program.string());
        service.schedule(reminder(1, 30.0));
        service.schedule(reminder(7, 3600.0));
        service.cancel(7);
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / DesktopNotificationService::kFileName));
    {
        // A later launch, past the due time: the schedule is read back and the reminder shown.
        ClockedRun run("2026-11-01T20:05:00");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        LogCapture log;
        Notifications::install(run.runtime,
                               std::make_unique<DesktopNotificationService>(dir.path(), program.string()));
        run.seconds(0.5f);
        EXPECT_EQ(run.notice(), "Velkora: Your daily reward is ready!");
        auto* service = static_cast<DesktopNotificationService*>(Notifications::service());
        EXPECT_TRUE(service->pending().empty());
        // The program runs as a process of its own, so its output is waited for. The shell creates
        // the record before printf fills it, hence the short extra sleep once it exists.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(record);
        std::stringstream got;
        got << in.rdbuf();
        // The bare `--` ends the options, so a title or message that begins with a dash is still
        // taken as text.
        EXPECT_EQ(got.str(), "--app-name=Velkora\n--\nVelkora\nYour daily reward is ready!\n");
        EXPECT_FALSE(log.contains(LogLevel::Warning, "Notifications"));
    }
    {
        // Without a session bus the desktop can't show one: said once, shown in the game.
        ClockedRun run;
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        LogCapture log;
        Notifications::install(run.runtime,
                               std::make_unique<DesktopNotificationService>(dir.path(), program.string()));
        // Two reminders come due, which tells one warning a run from one warning a reminder.
        Notifications::schedule(reminder(1, 1.0));
        Notifications::schedule(reminder(2, 2.0));
        run.seconds(3.0f);
        int warnings = 0;
        for (const auto& line : log.lines()) {
            warnings += line.level == LogLevel::Warning && line.text.starts_with("Notifications: ") ? 1 : 0;
        }
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "no desktop notifications"));
        EXPECT_EQ(run.notice(), "Velkora: Your daily reward is ready!");
    }
    // oldBus is only tested for null here, which tells an unset variable from an empty one; the
    // value comes from the copy.
    if (oldBus) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

TEST(NotificationsTest, ADamagedScheduleIsKeptAsideAndTheGameStartsWithNone) {
    velkora::test::TempDir dir;
    const auto file = dir.path() / DesktopNotificationService::kFileName;
    // Three depths of damage: JSON cut short, valid JSON of the wrong outer kind, and the right
    // layout with a due time that isn't a number.
    for (const char* damaged :
         {"{\"notifications\": [", "[1,2,3]", R"({"notifications":[{"id":1,"due":"soon"}]})"}) {
        ASSERT_TRUE(AtomicFile::write(file, std::string(damaged)));
        ClockedRun run;
        LogCapture log;
        DesktopNotificationService service(dir.path());
        EXPECT_TRUE(service.pending().empty()) << damaged;
        EXPECT_TRUE(log.contains(LogLevel::Warning, "is damaged")) << damaged;
        EXPECT_FALSE(std::filesystem::exists(file)) << damaged;
        // The name of the kept copy is the same on each pass, so a later damaged file replaces the
        // one kept before it.
        const auto kept = AtomicFile::readWholeFile(dir.path() / "notifications.json.damaged", 1024);
        ASSERT_TRUE(kept) << damaged;
        EXPECT_EQ(*kept, damaged);
    }
}

} // namespace
} // namespace engine
