#pragma once

#include "App/CommandLine.h"
#include "Engine/Script/Recording.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class InputReplay;
class Runtime;
} // namespace engine

namespace velkora::app {

class FocusHold;

// The application's side of --record and --replay: what of a run a recording keeps beyond its
// input, and how a replay puts it back.

// The data-folder files a run reads that change play (the preference store goes in whole, as
// its entries).
inline constexpr const char* kPlayFiles[] = {"CarsData.dat", "notifications.json"};
// The folder inside the data folder where a replay runs, on the recording's copy of the data.
inline constexpr const char* kReplayFolder = "replay";

// The header of a recording of this run, taken as the run starts (the data folder open, before
// anything reads it): the build, the game data, the seed, the run's settings that change play,
// the preference store and the play files. The caller adds the clock and the screen.
// An empty string, or why a play file can't be kept.
std::string startRecordingHeader(const RunOptions& options, std::uint64_t seed,
                                 engine::RecordingHeader& header);

// The options of a replay from its recording's header: the seed, the clock and the settings.
// Returns an empty string, or "FILE:LINE: reason" for a setting this build doesn't know.
std::string replayOptions(const engine::RecordingHeader& header, const std::string& source,
                          RunOptions& options);

// The platform services of a replay: as the recorded run had them (a window's or a headless
// run's), so that what they show in the game is the same, but reaching nothing outside it (no
// browser, desktop notification or clipboard).
void installReplayServices(engine::Runtime& runtime, const engine::RecordingHeader& header);

// Makes `folder` hold the recording's preference store and play files, and nothing else: what
// it held before goes (only a folder an earlier replay made, or a new one). Returns an empty
// string, or why the folder can't be used.
std::string prepareReplayFolder(const std::filesystem::path& folder, const engine::RecordingHeader& header);

// The game's words of a recording's checks: the scene, the race and the profile.
void gameStateWords(engine::Runtime& runtime, std::vector<std::string>& words);

// Runs the replay's next frame (its screen size and held state first, as the window set them);
// false when none is left or the replay failed.
bool playReplayFrame(engine::Runtime& runtime, engine::InputReplay& replay, FocusHold& hold, bool& held);

} // namespace velkora::app
