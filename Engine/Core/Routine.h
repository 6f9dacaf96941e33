#pragma once

#include "Engine/Compat/Coroutine.h"

#include <cstddef>
#include <exception>
#include <functional>

namespace engine {

// What a suspended timed sequence waits for.
struct RoutineWait {
    enum class Kind { Frames, ScaledSeconds, RealSeconds, EndOfFrame, Condition };
    Kind kind = Kind::Frames;
    double until = 0.0;              // scaled or real time at which to resume
    long long frame = 0;             // frame counter at which to resume
    std::function<bool()> condition; // resume when true
};

// A timed sequence: a C++20 coroutine bound to a component (Component::startRoutine).
//   co_await waitSeconds(1.5f);      scaled game time (stops while the time scale is 0)
//   co_await waitRealSeconds(3.0f);  unscaled time
//   co_await nextFrame();  co_await waitFrames(2);  co_await waitEndOfFrame();
//   co_await waitUntil([&]{ return ready; });
//   co_await otherRoutine();         runs the nested sequence to its end
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Sequence frames come from a free list (see RoutineFrames): sequences start and end
        // all through a race, and the heap stays out of the frame.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another one runs it as a nested sequence.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~NestedAwaiter();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

private:
    Handle handle_;
};

// While alive, an exception that ends a sequence resumed on this thread is kept in `exception`
// instead of being logged: a driver that resumes a sequence itself and reports its failures
// (e.g. a routine controller) holds one around the resume. Scopes nest; the innermost catches.
class RoutineExceptionCatch {
public:
    RoutineExceptionCatch();
    ~RoutineExceptionCatch();
    RoutineExceptionCatch(const RoutineExceptionCatch&) = delete;
    RoutineExceptionCatch& operator=(const RoutineExceptionCatch&) = delete;

    std::exception_ptr exception;

private:
    RoutineExceptionCatch* previous_;
};

// The awaitable behind every wait helper.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter waitFrames(int frames);
WaitAwaiter waitSeconds(float scaledSeconds);
WaitAwaiter waitRealSeconds(float realSeconds);
WaitAwaiter waitEndOfFrame();
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);

} // namespace engine
