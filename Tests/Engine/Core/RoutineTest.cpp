/*
 * Steps coroutine sequences with fixed frame deltas and checks in which frame each wait resumes. A
 * routine belongs to the component that starts it and runs at once up to its first wait, after
 * which frame() drives it. Deactivating or destroying the host's object ends its routines for
 * good.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Host : Component {};

// The counter is held by reference across the waits, so it must outlive the routine.
Routine waitThenMark(float seconds, bool real, int& marks) {
    if (real) {
        co_await waitRealSeconds(seconds);
    } else {
        co_await waitSeconds(seconds);
    }
    ++marks;
}

class RoutineTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Built from runtime, so it has to be declared after it.
    Host* host = runtime.createObject("host")->addComponent<Host>();
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            runtime.frame(dt);
        }
    }
};

TEST_F(RoutineTest, ScaledWaitStopsWithTimeScaleRealWaitDoesNot) {
    int scaled = 0, real = 0;
    host->startRoutine(waitThenMark(0.5f, false, scaled));
    host->startRoutine(waitThenMark(0.5f, true, real));
    runtime.time().timeScale = 0.0f;
    // One second of real time passes while scaled time stands still, so only the real wait ends.
    // Afterwards 0.4 s of scaled time is too little for the 0.5 s wait and 0.6 s is enough.
    frames(10);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    runtime.time().timeScale = 1.0f;
    frames(4);
    EXPECT_EQ(scaled, 0);
    frames(2);
    EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, FramesEndOfFrameAndConditions) {
    std::vector<std::string> log;
    bool flag = false;
    // The captures live in the lambda object, not in the coroutine, so seq must stay alive as long
    // as the routine can resume.
    auto seq = [&]() -> Routine {
        log.push_back("begin");
        co_await nextFrame();
        log.push_back("frame1");
        co_await waitFrames(2);
        log.push_back("frame3");
        co_await waitUntil([&] { return flag; });
        log.push_back("flag");
        co_await waitEndOfFrame();
        log.push_back("eof");
    };
    host->startRoutine(seq());
    EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "runs at once until its first wait";
    frames(1);
    EXPECT_EQ(log.back(), "frame1");
    frames(1);
    EXPECT_EQ(log.back(), "frame1");
    frames(1);
    EXPECT_EQ(log.back(), "frame3");
    flag = true;
    frames(1);
    EXPECT_EQ(log.back(), "eof") << "end-of-frame wait resumes in the same frame";
}

TEST_F(RoutineTest, NestedSequenceRunsToItsEnd) {
    int marks = 0;
    auto outer = [&]() -> Routine {
        co_await waitThenMark(0.3f, false, marks);
        marks += 10;
    };
    host->startRoutine(outer());
    frames(2);
    EXPECT_EQ(marks, 0);
    frames(2);
    // Inner and outer sequence finish in the same frame: 1 from the inner mark plus 10.
    EXPECT_EQ(marks, 11);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopSequences) {
    int marks = 0;
    host->startRoutine(waitThenMark(0.2f, false, marks));
    host->sceneObject().setActive(false);
    frames(5);
    host->sceneObject().setActive(true);
    frames(5);
    EXPECT_EQ(marks, 0) << "a stopped sequence does not come back on re-activation";

    host->startRoutine(waitThenMark(0.2f, false, marks));
    EXPECT_EQ(runtime.runningRoutineCount(), 1u);
    runtime.destroy(&host->sceneObject());
    frames(5);
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(runtime.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, SequenceMayDeactivateItsOwnObject) {
    int after = 0;
    auto seq = [&]() -> Routine {
        co_await nextFrame();
        host->sceneObject().setActive(false);
        ++after; // still runs: the frame is destroyed only after it suspends
        co_await nextFrame();
        ++after;
    };
    // The second increment is never reached, since the routine is stopped at its next wait.
    host->startRoutine(seq());
    frames(3);
    EXPECT_EQ(after, 1);
}

} // namespace
