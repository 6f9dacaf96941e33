#pragma once

#include "Engine/Core/Routine.h"
#include "Engine/UI/UiEvent.h"

#include <memory>
#include <string_view>

namespace engine {
class Component;
}

namespace velkora {

enum class CoroutineState { Ready = 0, Running = 1, Paused = 2, Finished = 3 };

std::string_view toString(CoroutineState state); // "Ready", "Running", "Paused", "Finished"

class CoroutineController;
using OnFinish = std::function<void(CoroutineController&)>;

// Runs a timed sequence that can be paused, resumed and stopped from outside, reports its end
// through onFinish (whether it ran out, was stopped or failed) and logs an exception that ends
// it ("Exception in coroutine: ...") instead of passing it on.
//   Ready -> Running <-> Paused -> Finished
// Create it with make() (the running sequence keeps its controller alive).
class CoroutineController : public std::enable_shared_from_this<CoroutineController> {
public:
    static std::shared_ptr<CoroutineController> make(engine::Routine routine);
    ~CoroutineController();
    CoroutineController(const CoroutineController&) = delete;
    CoroutineController& operator=(const CoroutineController&) = delete;

    engine::UiEvent<CoroutineController&> onFinish;

    CoroutineState state() const { return _state; }
    bool routine() const { return static_cast<bool>(_routine); } // a sequence was given

    // Starts the controlled sequence on `component` (it runs until its first wait at once).
    // Refused with "Unable to start coroutine in state: ..." unless Ready.
    void StartCoroutine(engine::Component& component);
    // Each returns false and logs "Unable to <verb> coroutine in state: <state>" when the state
    // does not allow it: Stop from Running or Paused, Pause from Running, Resume from Paused.
    bool Stop();
    bool Pause();
    bool Resume();

private:
    explicit CoroutineController(engine::Routine::Handle routine) : _routine(routine) {}
    static engine::Routine wrapper(std::shared_ptr<CoroutineController> self);
    // Resumes the sequence (its innermost nested sequence first). False when it must end.
    bool step();
    void finish();

    engine::Routine::Handle _routine; // owned
    CoroutineState _state = CoroutineState::Ready;
    bool started_ = false;
};

// Starting controlled sequences on a component.
struct CoroutineExtensions {
    // nullptr (and the error "Value cannot be null. Parameter name: routine") without a routine.
    static std::shared_ptr<CoroutineController> ZPADStartCoroutineEx(engine::Component& component,
                                                                     engine::Routine routine);
    static std::shared_ptr<CoroutineController>
    ZPADStartCoroutineEx(engine::Component& component, engine::Routine routine, OnFinish onFinish);
};

} // namespace velkora
