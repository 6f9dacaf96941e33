#pragma once

#include "App/CommandLine.h"

namespace engine {
class InputReplay;
}

namespace velkora::app {

class WindowedRun;

// A replay in the window, to watch a run: its frames at the pace they were recorded, with the
// normal HUD and a small "REPLAY" marker. The player's input reaches nothing in the game; P or
// Space pauses and goes on (the picture stays), Escape, Q or the close button stop watching. It
// ends with the recording, or at --quit-after; --screenshot works as in a played run.
void watchReplay(WindowedRun& window, engine::InputReplay& replay, const RunOptions& options);

} // namespace velkora::app
