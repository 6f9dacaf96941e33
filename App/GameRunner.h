#pragma once

#include "App/CommandLine.h"

namespace velkora::app {

// Runs the game with the given options; returns the process exit status.
int runGame(const RunOptions& options);

// Runs `velkora prefs ...`; returns the process exit status.
int runPrefs(const PrefsCommand& command);

} // namespace velkora::app
