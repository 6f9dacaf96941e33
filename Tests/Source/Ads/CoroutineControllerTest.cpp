/*
 * Runs small coroutines through the controller and checks how they start, pause, resume, stop,
 * finish and fail. A fixture supplies a runtime, a host component that the routines run on, and a
 * log capture, and time moves on when a test asks for frames. The routines count into integers
 * owned by the test, so the count shows how far a sequence got, while the finish callback counts
 * how often the end was reported. Refused operations are judged by their return value and the
 * logged error together.
 */
#include "Source/Ads/CrossPromotion/CoroutineController.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velkora {
namespace {

using engine::LogLevel;
using engine::Routine;

struct Host : engine::Component {};

struct Fixture {
    // The members are built before this body runs, so the log capture is already in place when the
    // host is made. The build scope lasts to the end of the constructor and covers the making of
    // the host.
    Fixture() {
        engine::Log::setEchoToStderr(false);
        engine::Runtime::BuildScope scope(runtime);
        host = runtime.createObject("Host")->addComponent<Host>();
    }
    ~Fixture() { engine::Log::setEchoToStderr(true); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.frame(0.1f);
        }
    }
    engine::Runtime runtime;
    Host* host = nullptr;
    engine::LogCapture log;
};

// Counts one step a frame, `steps` times.
Routine counter(int& count, int steps) {
    // The count goes up before the wait, so the first step is taken at the start. With 5 steps the
    // count reaches 5 after four resumed frames, and one more resume is needed to leave the loop
    // and finish.
    for (int i = 0; i < steps; ++i) {
        ++count;
        co_await engine::nextFrame();
    }
}

// Gives 3 when it runs through: 2 from the awaited counter and 1 after it. The last increment
// shows that the outer routine goes on once the inner one has ended.
Routine nested(int& count) {
    co_await counter(count, 2);
    ++count;
}

Routine failing() {
    co_await engine::nextFrame();
    throw std::runtime_error("boom");
}

TEST(CoroutineControllerTest, RunsPausesResumesAndReportsItsEndOnce) {
    Fixture f;
    int count = 0, finished = 0;
    auto c = CoroutineExtensions::ZPADStartCoroutineEx(*f.host, counter(count, 5),
                                                       [&](CoroutineController&) { ++finished; });
    ASSERT_TRUE(c);
    EXPECT_EQ(c->state(), CoroutineState::Running);
    EXPECT_EQ(count, 1) << "runs to its first wait at once";
    f.frames(1);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(c->Pause());
    f.frames(3);
    EXPECT_EQ(count, 2) << "a paused sequence does not go on";
    EXPECT_EQ(c->state(), CoroutineState::Paused);
    ASSERT_TRUE(c->Resume());
    // Far more frames than the remaining steps need, so a second report of the end would show up
    // in `finished`.
    f.frames(10);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(c->state(), CoroutineState::Finished);
    EXPECT_EQ(finished, 1);

    int inner = 0;
    auto n = CoroutineExtensions::ZPADStartCoroutineEx(*f.host, nested(inner));
    f.frames(5);
    EXPECT_EQ(inner, 3) << "nested sequences run to their end";
    EXPECT_EQ(n->state(), CoroutineState::Finished);
}

TEST(CoroutineControllerTest, StopEndsItAtItsNextStepAndAnExceptionIsLoggedNotPassedOn) {
    Fixture f;
    int count = 0, finished = 0;
    auto c = CoroutineExtensions::ZPADStartCoroutineEx(*f.host, counter(count, 100),
                                                       [&](CoroutineController&) { ++finished; });
    ASSERT_TRUE(c->Stop());
    // The state changes within the Stop call, before another frame. The count then stays at the 1
    // it got at the start, and the callback has still fired once by the end of the three frames.
    EXPECT_EQ(c->state(), CoroutineState::Finished);
    f.frames(3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(finished, 1);

    int failed = 0;
    auto e = CoroutineExtensions::ZPADStartCoroutineEx(*f.host, failing(),
                                                       [&](CoroutineController&) { ++failed; });
    f.frames(2);
    EXPECT_EQ(e->state(), CoroutineState::Finished);
    EXPECT_EQ(failed, 1) << "the finish event fires after a failure too";
    EXPECT_TRUE(f.log.contains(LogLevel::Error, "Exception in coroutine: boom"));
    EXPECT_FALSE(f.log.contains("Timed sequence stopped"));
}

TEST(CoroutineControllerTest, OperationsOutsideTheirStatesAreRefusedWithTheStateName) {
    Fixture f;
    int count = 0;
    auto ready = CoroutineController::make(counter(count, 1));
    // Zero steps means no wait, so this routine is over before the start call returns. The one
    // above is made but not started, which leaves it in Ready.
    auto finished = CoroutineExtensions::ZPADStartCoroutineEx(*f.host, counter(count, 0));
    auto running = CoroutineExtensions::ZPADStartCoroutineEx(*f.host, counter(count, 100));
    ASSERT_EQ(finished->state(), CoroutineState::Finished);

    struct Case {
        std::function<bool()> call;
        const char* error;
    };
    const Case cases[] = {
        {[&] { return finished->Pause(); }, "Unable to pause coroutine in state: Finished"},
        {[&] { return ready->Stop(); }, "Unable to stop coroutine in state: Ready"},
        {[&] { return ready->Resume(); }, "Unable to resume coroutine in state: Ready"},
        {[&] { return running->Resume(); }, "Unable to resume coroutine in state: Running"},
        {[&] { return finished->Stop(); }, "Unable to stop coroutine in state: Finished"},
    };
    for (const Case& c : cases) {
        // Without this, an error logged by an earlier row could satisfy the check of a later one.
        f.log.clear();
        EXPECT_FALSE(c.call()) << c.error;
        EXPECT_TRUE(f.log.contains(LogLevel::Error, c.error)) << c.error;
    }
    f.log.clear();
    // A refused start has no return value to test here, so the log line and the unchanged state
    // stand in for it.
    running->StartCoroutine(*f.host);
    EXPECT_TRUE(f.log.contains(LogLevel::Error, "Unable to start coroutine in state: Running"));
    EXPECT_EQ(running->state(), CoroutineState::Running);

    f.log.clear();
    EXPECT_EQ(CoroutineExtensions::ZPADStartCoroutineEx(*f.host, Routine()), nullptr);
    EXPECT_TRUE(f.log.contains(LogLevel::Error, "Parameter name: routine"));
}

} // namespace
} // namespace velkora
