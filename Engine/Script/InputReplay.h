#pragma once

#include "Engine/Core/System.h"
#include "Engine/Script/InputRecorder.h"
#include "Engine/Script/Recording.h"

#include <cstddef>
#include <string>

namespace engine {

// Plays a recording back (--replay FILE): the loop takes each frame's time step from it
// (startNextFrame) and applies its screen size and held state before the frame; in the frame,
// before the InputState (where input scripts and the autopilot feed), this system feeds what
// the frame's input read and delivers its clicks. After each frame with a check it compares the
// game's state with the recorded one. A replay that no longer fits its recording (a click finds
// no object to take it, a check differs, the game quits before the recording ends) stops with
// failure() = "FILE:LINE: reason".
class InputReplay : public System {
public:
    InputReplay(Recording recording, std::string source, RecordingStateProvider provider);

    int order() const override { return -1100; }
    void beginFrame(Runtime& runtime) override;
    void render(Runtime& runtime) override;

    const Recording& recording() const { return recording_; }
    bool hasNextFrame() const { return next_ < recording_.frames.size(); }
    // The frame about to run (call before Runtime::frame with its dt).
    const RecordedFrame& startNextFrame();
    std::size_t framesPlayed() const { return next_; }

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

private:
    void fail(int line, const std::string& message);

    Recording recording_;
    std::string source_;
    RecordingStateProvider provider_;
    std::size_t next_ = 0;
    const RecordedFrame* current_ = nullptr;
    std::size_t nextCheck_ = 0;
    std::string failure_;
};

} // namespace engine
