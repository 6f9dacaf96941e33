#include "Engine/Core/Routine.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

#include <exception>
#include <string>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Timed sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("Timed sequence stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    child.resume(); // a nested sequence runs at once until its first wait
    if (child.done()) {
        return false; // finished without waiting: the parent goes on
    }
    parent.promise().child = child;
    child = {}; // now owned by the parent's promise
    return true;
}

Routine::NestedAwaiter::~NestedAwaiter() {
    if (child) {
        child.destroy();
    }
}

WaitAwaiter nextFrame() { return waitFrames(1); }

WaitAwaiter waitFrames(int frames) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frames;
    w.frame = Time::frameCount() + (frames < 1 ? 1 : frames);
    return {std::move(w)};
}

WaitAwaiter waitSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledSeconds;
    w.until = Time::timeAsDouble() + seconds;
    return {std::move(w)};
}

WaitAwaiter waitRealSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Time::realtimeSinceStartupAsDouble() + seconds;
    return {std::move(w)};
}

WaitAwaiter waitEndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.condition = std::move(condition);
    return {std::move(w)};
}

WaitAwaiter waitWhile(std::function<bool()> condition) {
    return waitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace engine
