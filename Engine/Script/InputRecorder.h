#pragma once

#include "Engine/Core/System.h"
#include "Engine/Input/InputState.h"
#include "Engine/Script/Recording.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// Words that tell the game's state at a check ("scene=race", "score=120", ...); the application
// adds its own to the engine's.
using RecordingStateProvider = std::function<void(Runtime& runtime, std::vector<std::string>& words)>;

// The state words of a check: the real time since start-up, the next draw of the random source
// (without taking it) and the provider's words.
std::vector<std::string> recordingState(Runtime& runtime, const RecordingStateProvider& provider);

// Writes a recording of the run as it goes (--record FILE; format in RECORDING.md): the header
// first, then one line a frame with its time step and everything its input read, a check of the
// state every kCheckEvery frames and at the end. It listens to the InputState (every event fed,
// from the window, a script or the autopilot), notes the gamepads and the
// screen size each frame begins with; clicks from outside the game reach it through
// sendExternalClick, and the window tells it when it holds the game (setHeld).
// A frame's line is written when the frame's input begins, so it holds what was fed since the
// last one, which is what that frame applies.
//
// It writes FILE.part and renames it to FILE when finish() ends the recording, so an earlier
// recording of that name stays whole until the new one is.
class InputRecorder : public System, public InputObserver {
public:
    static constexpr std::uint64_t kCheckEvery = 60;

    // Opens the file and adds the recorder to the runtime (it must not be in a frame). Returns
    // the recorder, or nullptr and the reason in `error`.
    static InputRecorder* install(Runtime& runtime, const std::filesystem::path& file,
                                  const RecordingHeader& header, RecordingStateProvider provider,
                                  std::string& error);

    InputRecorder(std::filesystem::path file, std::ofstream out, RecordingStateProvider provider);

    int order() const override { return 2000; } // render phase: after the frame is drawn
    void render(Runtime& runtime) override;

    void inputFed(const InputFeed& feed) override;
    void inputFrameStarting(Runtime& runtime) override;
    void clicked(Runtime& runtime, SceneObject& object);
    // Whether the window holds the game in the frame about to run (set before the frame).
    void setHeld(bool held);

    // The final check and the end line; renames the file into place and stops listening. Returns
    // an empty string, or why the recording could not be written. (A recorder never finished
    // leaves FILE.part, which a replay refuses as truncated.)
    std::string finish(Runtime& runtime);
    std::uint64_t frames() const { return frames_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void writeCheck(Runtime& runtime);
    void write();

    std::filesystem::path file_;
    std::filesystem::path partFile_;
    std::ofstream out_;
    RecordingStateProvider provider_;
    std::vector<RecordedEvent> pending_;
    std::string line_;
    std::uint64_t frames_ = 0;
    std::uint64_t checkedAt_ = 0;
    glm::ivec2 screen_{0};
    GamepadState pad_;
    bool held_ = false;
    bool finished_ = false;
    bool failed_ = false;
};

} // namespace engine
