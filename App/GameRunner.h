#pragma once

#include "App/CommandLine.h"
#include "App/WindowedRun.h"
#include "Engine/Core/Runtime.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace engine {
class InputRecorder;
class InputReplay;
} // namespace engine

namespace velkora::app {

// Creates the engine's systems for a run (input, UI, physics, tweens, pools, effects, audio,
// the test advert network).
void installEngineSystems(engine::Runtime& runtime, const RunOptions& options);

// Everything a game run holds from its first frame to its last.
struct GameSession {
    explicit GameSession(const RunOptions& runOptions) : options(runOptions) {}
    ~GameSession(); // lets go of the settings' quality applier before the runtime goes
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    RunOptions options; // as the run goes (a replay's own seed, clock and data folder)
    engine::Runtime runtime;
    std::unique_ptr<WindowedRun> windowed;     // none in headless runs; goes before the runtime
    engine::InputRecorder* recorder = nullptr; // --record: a system of the runtime
    engine::InputReplay* player = nullptr;     // --replay: a system of the runtime
    FocusHold replayHold;                      // a headless replay's recorded holds
    bool replayHeld = false;
    bool qualityApplierSet = false;
};

// Runs the game with the given options; returns the process exit status. In the browser it
// returns once the first scene is loading and the page's frames run the game (handToBrowser).
int runGame(const RunOptions& options);

// The steps of runGame. startGame prepares a run (data folder, runtime, window, content, first
// scene) or returns nullptr with the exit status; stepGame runs one frame and is false once the
// run is over (quit, window closed, --quit-after); finishGame quits as every run does (--list-ui,
// shutdown with its saves, --summary) and returns the exit status.
std::unique_ptr<GameSession> startGame(const RunOptions& options, int& status);
bool stepGame(GameSession& session);
int finishGame(GameSession& session);

// The --summary line's fields (scene, race state and results, cash, diamonds) as they are now.
nlohmann::json runSummary(GameSession& session);

// Runs `velkora prefs ...`; returns the process exit status.
int runPrefs(const PrefsCommand& command);

} // namespace velkora::app
