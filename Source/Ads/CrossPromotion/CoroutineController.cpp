/*
 * Drives a sequence one step at a time from a second routine, the wrapper, which is what the
 * component runs. After each step the wrapper awaits the same wait that the innermost nested
 * sequence asked for, then looks at the state. Stop, Pause and Resume only change that state, so
 * they take effect once the current wait is over. A sequence that runs out, throws or is stopped
 * reaches finish(), which reports through onFinish. The wrapper holds a shared_ptr to the
 * controller, so the caller may drop its own.
 */
#include "Source/Ads/CrossPromotion/CoroutineController.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"

#include <string>

namespace velkora {

using engine::Log;
using engine::Routine;

namespace {

// Resumes the innermost sequence of `h` and, as each nested one ends, its parent. True once `h`
// itself has ended.
bool resumeChain(Routine::Handle h) {
    auto& p = h.promise();
    // The parent goes on in the same call in which its child ends, without a wait in between: when
    // an inner sequence finishes here, its frame is freed and the outer one runs on to its next
    // wait.
    if (p.child) {
        if (!resumeChain(p.child)) {
            return false;
        }
        p.child.destroy();
        p.child = {};
    }
    h.resume();
    return h.done();
}

// An awaitable for what the innermost sequence of `h` waits for. (Made by a function, as the wait
// helpers are: GCC 12 mishandles a braced awaiter temporary in a co_await.)
engine::WaitAwaiter sameWaitAs(Routine::Handle h) {
    while (h.promise().child) {
        h = h.promise().child;
    }
    engine::WaitAwaiter awaiter;
    awaiter.wait = h.promise().wait;
    return awaiter;
}

void destroyChain(Routine::Handle h) {
    while (h) {
        // The promise lives inside the frame, so the child is read out before destroy() frees it.
        // The link is cleared first, leaving this loop alone to destroy the child.
        Routine::Handle child = h.promise().child;
        h.promise().child = {};
        h.destroy();
        h = child;
    }
}

bool refuse(std::string_view verb, CoroutineState state) {
    Log::error("Unable to " + std::string(verb) + " coroutine in state: " + std::string(toString(state)));
    return false;
}

} // namespace

std::string_view toString(CoroutineState state) {
    switch (state) {
    case CoroutineState::Ready:
        return "Ready";
    case CoroutineState::Running:
        return "Running";
    case CoroutineState::Paused:
        return "Paused";
    case CoroutineState::Finished:
        return "Finished";
    }
    return "Unknown";
}

std::shared_ptr<CoroutineController> CoroutineController::make(Routine routine) {
    return std::shared_ptr<CoroutineController>(new CoroutineController(routine.release()));
}

CoroutineController::~CoroutineController() {
    destroyChain(_routine);
}

void CoroutineController::StartCoroutine(engine::Component& component) {
    component.startRoutine(wrapper(shared_from_this()));
}

Routine CoroutineController::wrapper(std::shared_ptr<CoroutineController> self) {
    // A refused wrapper ends without changing the state or calling onFinish.
    if (self->_state != CoroutineState::Ready || self->started_ || !self->_routine) {
        refuse("start", self->_state);
        co_return;
    }
    self->started_ = true;
    self->_state = CoroutineState::Running;
    if (!self->step()) {
        co_return;
    }
    while (true) {
        // Wait for what the sequence waits for, then as long as it is paused.
        co_await sameWaitAs(self->_routine);
        while (self->_state == CoroutineState::Paused) {
            co_await engine::nextFrame();
        }
        // Stop() leaves the sequence suspended at its wait. It is not resumed again, and onFinish
        // runs here, not inside Stop().
        if (self->_state != CoroutineState::Running) { // stopped
            self->finish();
            co_return;
        }
        if (!self->step()) {
            co_return;
        }
    }
}

bool CoroutineController::step() {
    bool ended = false;
    std::exception_ptr failure;
    {
        engine::RoutineExceptionCatch catcher;
        ended = resumeChain(_routine);
        failure = catcher.exception;
    }
    // A failure is logged and then finishes like a normal end: listeners of onFinish see the state
    // Finished in both cases.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            Log::error(std::string("Exception in coroutine: ") + e.what());
        } catch (...) {
            Log::error("Exception in coroutine: unknown exception");
        }
        finish();
        return false;
    }
    if (ended) {
        finish();
        return false;
    }
    return true;
}

void CoroutineController::finish() {
    _state = CoroutineState::Finished;
    onFinish.invoke(*this);
}

bool CoroutineController::Stop() {
    if (_state != CoroutineState::Running && _state != CoroutineState::Paused) {
        return refuse("stop", _state);
    }
    _state = CoroutineState::Finished;
    return true;
}

bool CoroutineController::Pause() {
    if (_state != CoroutineState::Running) {
        return refuse("pause", _state);
    }
    _state = CoroutineState::Paused;
    return true;
}

bool CoroutineController::Resume() {
    if (_state != CoroutineState::Paused) {
        return refuse("resume", _state);
    }
    _state = CoroutineState::Running;
    return true;
}

std::shared_ptr<CoroutineController> CoroutineExtensions::ZPADStartCoroutineEx(engine::Component& component,
                                                                               Routine routine) {
    return ZPADStartCoroutineEx(component, std::move(routine), nullptr);
}

std::shared_ptr<CoroutineController>
CoroutineExtensions::ZPADStartCoroutineEx(engine::Component& component, Routine routine, OnFinish onFinish) {
    if (!routine.valid()) {
        Log::error("Value cannot be null. Parameter name: routine");
        return nullptr;
    }
    auto controller = CoroutineController::make(std::move(routine));
    // The listener goes in before the start, because a sequence without a wait ends inside
    // StartCoroutine and would report to nobody.
    if (onFinish) {
        controller->onFinish.addListener(std::move(onFinish));
    }
    controller->StartCoroutine(component);
    return controller;
}

} // namespace velkora
