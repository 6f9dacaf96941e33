#include "Engine/Core/Routine.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

#include <exception>
#include <string>

namespace engine {

namespace {

// Free lists of sequence frames by size class. A released frame is kept for the next sequence
// of its class; the memory is held until the thread ends, bounded by the most sequences alive
// at once. Frames above the largest class go to the heap. The common small classes start with
// a few frames each, so that the first sequences of a kind started mid-game (a button's
// release, a car's knock-back) do not allocate either.
class RoutineFrames {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;          // up to 2 KiB
    static constexpr std::size_t kPrewarmedClasses = 16; // up to 1 KiB
    // Per class: 16 up to 512 bytes (many cars may run the same short sequence at once), then 4;
    // about 63 KiB in all.
    static constexpr int prewarmedFrames(std::size_t c) { return c < 8 ? 16 : 4; }

    RoutineFrames() {
        for (std::size_t c = 0; c < kPrewarmedClasses; ++c) {
            for (int i = 0; i < prewarmedFrames(c); ++i) {
                give(::operator new((c + 1) * kGranule), (c + 1) * kGranule);
            }
        }
    }

    ~RoutineFrames() {
        for (FreeFrame*& head : free_) {
            while (head) {
                FreeFrame* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    }

    void* take(std::size_t size) {
        const std::size_t c = sizeClass(size);
        if (c >= kClasses) {
            return ::operator new(size);
        }
        if (FreeFrame* f = free_[c]) {
            free_[c] = f->next;
            return f;
        }
        return ::operator new((c + 1) * kGranule);
    }

    void give(void* frame, std::size_t size) noexcept {
        const std::size_t c = sizeClass(size);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = free_[c];
        free_[c] = f;
    }

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    static std::size_t sizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

    FreeFrame* free_[kClasses] = {};
};

RoutineFrames& routineFrames() {
    thread_local RoutineFrames frames;
    return frames;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return routineFrames().take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    routineFrames().give(frame, size);
}

namespace {
thread_local RoutineExceptionCatch* currentExceptionCatch = nullptr;
} // namespace

RoutineExceptionCatch::RoutineExceptionCatch() : previous_(currentExceptionCatch) {
    currentExceptionCatch = this;
}

RoutineExceptionCatch::~RoutineExceptionCatch() {
    currentExceptionCatch = previous_;
}

void Routine::promise_type::unhandled_exception() {
    if (currentExceptionCatch) {
        currentExceptionCatch->exception = std::current_exception();
        return;
    }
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

WaitAwaiter nextFrame() {
    return waitFrames(1);
}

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
