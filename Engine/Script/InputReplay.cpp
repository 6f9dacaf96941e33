/*
 * Feeds a recorded run back into the game frame by frame and reports the first point where the two
 * part. startNextFrame() picks a frame, beginFrame() turns its events into input, gamepad states
 * and clicks, and render() compares the game's state with the recorded check. Once a failure is
 * set, both frame methods return at once.
 */
#include "Engine/Script/InputReplay.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Script/ScriptText.h"
#include "Engine/UI/UiSystem.h"

namespace engine {

InputReplay::InputReplay(Recording recording, std::string source, RecordingStateProvider provider)
    : recording_(std::move(recording)), source_(std::move(source)), provider_(std::move(provider)) {}

// Needs hasNextFrame() to be true, since the index is not checked. next_ moves on here, so while
// the frame runs it already counts that frame. current_ points into recording_.frames, which must
// not change meanwhile.
const RecordedFrame& InputReplay::startNextFrame() {
    current_ = &recording_.frames[next_++];
    return *current_;
}

// Keeps the first failure and drops later ones, so the message names the place where the replay
// first went wrong.
void InputReplay::fail(int line, const std::string& message) {
    if (failure_.empty()) {
        failure_ = ScriptError{line, message}.describe(source_);
    }
}

void InputReplay::beginFrame(Runtime& runtime) {
    if (!current_ || failed()) {
        return;
    }
    InputState& input = runtime.system<InputState>();
    for (const RecordedEvent& e : recording_.eventsOf(*current_)) {
        if (e.kind == RecordedEvent::Kind::Input) {
            input.feed(e.input);
        } else if (e.kind == RecordedEvent::Kind::Gamepad) {
            input.setGamepad(e.pad);
        } else if (e.kind == RecordedEvent::Kind::Click) {
            const std::string path = script_text::inQuotes(e.path);
            UiSystem* ui = runtime.findSystem<UiSystem>();
            SceneObject* target = runtime.findByPath(e.path);
            if (!target) {
                fail(current_->line, "no object at " + path + " takes the recorded click");
            } else if (!ui || !ui->sendClick(*target)) {
                fail(current_->line, path + " took no click (hidden, disabled or not interactable)");
            }
        }
    }
    // Cleared so that a frame run without a new startNextFrame() does not feed the same events
    // twice.
    current_ = nullptr;
}

void InputReplay::render(Runtime& runtime) {
    if (failed()) {
        return;
    }
    const std::size_t played = next_;
    while (nextCheck_ < recording_.checks.size() && recording_.checks[nextCheck_].afterFrames < played) {
        ++nextCheck_; // a check before the first frame (a hand-made recording) has nothing to compare
    }
    if (nextCheck_ < recording_.checks.size() && recording_.checks[nextCheck_].afterFrames == played) {
        const RecordedCheck& check = recording_.checks[nextCheck_++];
        const std::vector<std::string> state = recordingState(runtime, provider_);
        // Runs to the longer list, so a missing or extra word counts as a difference: with three
        // words now and two recorded, the third is compared with "(nothing)".
        for (std::size_t i = 0; i < std::max(state.size(), check.state.size()); ++i) {
            const std::string now = i < state.size() ? state[i] : "(nothing)";
            const std::string then = i < check.state.size() ? check.state[i] : "(nothing)";
            if (now != then) {
                fail(check.line, "the replay no longer follows the recording after frame " +
                                     std::to_string(played) + ": it has " + script_text::inQuotes(now) +
                                     " where the recording has " + script_text::inQuotes(then));
                return;
            }
        }
    }
    if (runtime.quitRequested() && hasNextFrame()) {
        fail(recording_.frames[next_].line,
             "the game quit after frame " + std::to_string(played) + ", but the recording goes on");
    }
}

} // namespace engine
