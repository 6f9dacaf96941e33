#pragma once

#include "App/CommandLine.h"

namespace engine {
class Runtime;
}

namespace velkora::app {

// Creates the engine's systems for a run (input, UI, physics, tweens, pools, effects, audio,
// the test advert network).
void installEngineSystems(engine::Runtime& runtime, const RunOptions& options);

// Runs the game with the given options; returns the process exit status.
int runGame(const RunOptions& options);

// Runs `velkora prefs ...`; returns the process exit status.
int runPrefs(const PrefsCommand& command);

} // namespace velkora::app
