#include "App/RunRecording.h"

#include "App/BuildInfo.h"
#include "App/WindowedRun.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Script/InputReplay.h"
#include "Engine/Script/ScriptText.h"
#include "Engine/Services/Ads/TestAdvertNetwork.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Notifications/Notifications.h"
#include "Engine/Services/Services.h"
#include "Engine/Services/Share/ShareService.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace velkora::app {

namespace {

// Marks a folder a replay made, so that only such a folder is ever emptied.
constexpr const char* kReplayMarker = ".velkora-replay";

namespace fs = std::filesystem;

} // namespace

// Settings are stored as text, in the words replayOptions accepts, so a new setting or value has
// to be added in both places. On a refusal the header is left partly filled.
std::string startRecordingHeader(const RunOptions& options, std::uint64_t seed, engine::RecordingHeader& h) {
    h.version = buildVersion();
    h.data = gameDataFingerprint();
    h.seed = seed;
    h.settings = {{"scene", options.scene, 0},
                  {"ads", options.ads, 0},
                  {"daily", options.daily ? "on" : "off", 0},
                  {"dev", options.dev ? "on" : "off", 0},
                  {"window", options.headless ? "off" : "on", 0}};
    h.preferences = engine::Services::preferences().entries();
    for (const char* name : kPlayFiles) {
        const fs::path file = engine::Services::dataFile(name);
        std::error_code ec;
        // A missing play file is left out rather than refused, so the replay's folder will lack it
        // too, as the recorded run did.
        if (!fs::exists(file, ec)) {
            continue;
        }
        const auto size = fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0;
        // A file of exactly the limit is still kept. A failed size query arrives through ec, not
        // as an exception.
        if (ec || size > engine::Recording::kMaxFileBytes) {
            return file.string() + " can't be kept in the recording (not a readable file of up to 16 MiB)";
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in && !in.eof()) {
            return file.string() + " can't be read for the recording";
        }
        h.files.push_back({name, std::move(bytes), 0});
    }
    return {};
}

// Works straight on the caller's options: a setting the header lacks keeps the value it had, a
// repeated one takes the last value, and after a refusal the earlier changes remain, so the
// options shouldn't be used then.
std::string replayOptions(const engine::RecordingHeader& h, const std::string& source, RunOptions& o) {
    o.seed = h.seed;
    o.now = h.now;
    // Only the files a run reads are ever written from a recording into the replay's folder.
    for (const engine::RecordedFile& f : h.files) {
        // The match is on the whole name. prepareReplayFolder joins these names to its folder as
        // they stand, so this check has to come before it.
        if (std::find(std::begin(kPlayFiles), std::end(kPlayFiles), f.name) == std::end(kPlayFiles)) {
            return engine::ScriptError{f.line,
                                       "the file " + engine::script_text::inQuotes(f.name) +
                                           " is not one a recording keeps (CarsData.dat, notifications.json)"}
                .describe(source);
        }
    }
    for (const engine::RecordedSetting& s : h.settings) {
        // Builds the refusal with the setting's own line, so the message points into the
        // recording.
        auto refuse = [&](const char* allowed) {
            return engine::ScriptError{s.line, "the setting " + engine::script_text::inQuotes(s.name) +
                                                   " takes " + allowed + ", not " +
                                                   engine::script_text::inQuotes(s.value)}
                .describe(source);
        };
        if (s.name == "scene") {
            if (s.value != "start" && s.value != "garage" && s.value != "race") {
                return refuse("start, garage or race");
            }
            o.scene = s.value;
        } else if (s.name == "ads") {
            // The parser serves here as a check; the options keep the text itself.
            if (!engine::parseTestAdAnswer(s.value)) {
                return refuse("finish, skip, fail or off");
            }
            o.ads = s.value;
        } else if (s.name == "daily" || s.name == "dev" || s.name == "window") {
            if (s.value != "on" && s.value != "off") {
                return refuse("on or off");
            }
            // "daily" with "off" gives o.daily = false. "window" is checked like the others but
            // changes no option.
            if (s.name != "window") { // the platform services follow it (installReplayServices)
                (s.name == "daily" ? o.daily : o.dev) = s.value == "on";
            }
        } else {
            return engine::ScriptError{s.line, "unknown setting " + engine::script_text::inQuotes(s.name) +
                                                   " (expected scene, ads, daily, dev or window)"}
                .describe(source);
        }
    }
    return {};
}

void installReplayServices(engine::Runtime& runtime, const engine::RecordingHeader& header) {
    const engine::RecordedSetting* window = header.setting("window");
    engine::Browser::install(std::make_unique<engine::RecordingAddressOpener>());
    // A header without the window setting gets the same services as a headless run.
    if (window && window->value == "on") {
        // The desktop's services show notices in the game: kept, with nothing sent to the desktop
        // (no notification program, a clipboard that takes the text and keeps it nowhere).
        engine::Notifications::install(runtime, std::make_unique<engine::DesktopNotificationService>(
                                                    engine::Services::dataFolder(), std::string()));
        // Answering true tells the share service that the copy worked, though the text is dropped.
        engine::Share::install(
            std::make_unique<engine::ClipboardShareService>([](const std::string&) { return true; }));
    } else {
        engine::Notifications::install(runtime, std::make_unique<engine::RecordingNotificationService>());
        engine::Share::install(std::make_unique<engine::RecordingShareService>());
    }
}

// Deletes what an earlier replay left, so it must run before anything opens files in the folder. A
// folder without the marker is refused untouched, even an empty one.
std::string prepareReplayFolder(const fs::path& folder, const engine::RecordingHeader& header) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::exists(folder / kReplayMarker, ec)) {
            return "the replay's folder " + folder.string() +
                   " exists but no replay made it; move it away or choose another --data-dir";
        }
        // This removes the folder itself along with its contents, which is why it is made again
        // below.
        fs::remove_all(folder, ec);
        if (ec) {
            return "the replay's folder " + folder.string() + " can't be emptied: " + ec.message();
        }
    }
    fs::create_directories(folder, ec);
    if (ec) {
        return "the replay's folder " + folder.string() + " can't be made: " + ec.message();
    }
    // Written before the data, so that if a later step fails the next replay still recognises the
    // folder and can empty it.
    std::ofstream(folder / kReplayMarker) << "Made by velkora --replay; emptied by the next replay.\n";
    {
        engine::PreferenceStore store(folder / std::string(engine::PreferenceStore::kFileName));
        for (const engine::PreferenceEntry& e : header.preferences) {
            (void)store.setFromText(e.key, e.kind, e.value); // checked when the recording was read
        }
        // Saved before the play files are copied; a failed save ends the preparation with its
        // reason.
        if (auto saved = store.save(); !saved) {
            return "the replay's preferences can't be written: " + saved.error();
        }
    }
    for (const engine::RecordedFile& f : header.files) {
        std::ofstream out(folder / f.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()),
                  static_cast<std::streamsize>(f.bytes.size()));
        if (!out) {
            return "the replay's copy of " + f.name + " can't be written in " + folder.string();
        }
    }
    return {};
}

// Adds to the caller's list without clearing it. The race, speed and profile words appear while
// their objects exist, so the number of words varies with the scene.
void gameStateWords(engine::Runtime& runtime, std::vector<std::string>& words) {
    using engine::recording_text::number;
    words.push_back("scene=" + runtime.activeSceneName());
    words.push_back("scale=" + number(runtime.time().timeScale));
    words.push_back("objects=" + std::to_string(runtime.objectCount()));
    if (RaceMaster* race = RaceMaster::instance.get()) {
        // The first match wins: a wrecked car in a race that is also about to end reads as
        // "ending", not "wrecked".
        const char* state = !race->IsGameOn()      ? "over"
                            : race->gameEndingSoon ? "ending"
                            : race->isDead         ? "wrecked"
                                                   : "running";
        words.push_back(std::string("race=") + state);
        words.push_back("distance=" + std::to_string(race->DistanceTraveled()));
        words.push_back("score=" + std::to_string(race->TotalScore()));
        words.push_back("overtakes=" + std::to_string(race->CloseOvertakes()));
    }
    if (const GameDataContainer* game = GameDataContainer::instance) {
        words.push_back("speed=" + number(game->tilesMoveSpeed));
    }
    if (const ProfileDataContainer* profile = ProfileDataContainer::instance) {
        words.push_back("cash=" + std::to_string(profile->getUserCash()));
        words.push_back("diamonds=" + std::to_string(profile->getUserDiamonds()));
    }
}

// The caller owns hold and held and must pass the same pair for the whole replay, since the held
// state carries over from frame to frame.
bool playReplayFrame(engine::Runtime& runtime, engine::InputReplay& replay, FocusHold& hold, bool& held) {
    if (replay.failed() || !replay.hasNextFrame()) {
        return false;
    }
    const engine::RecordedFrame& frame = replay.startNextFrame();
    // Just these two kinds are applied here, ahead of runtime.frame, so the frame already runs
    // with the new size and hold.
    for (const engine::RecordedEvent& e : replay.recording().eventsOf(frame)) {
        if (e.kind == engine::RecordedEvent::Kind::Screen) {
            runtime.setScreenSize(e.screen.x, e.screen.y);
        } else if (e.kind == engine::RecordedEvent::Kind::Held) {
            // A frame with no such event keeps the last value; with several, the last one counts.
            held = e.held;
        }
    }
    hold.update(held, runtime);
    runtime.frame(frame.dt);
    // Asked again because the replay can fail during the frame; the caller then stops at once
    // instead of at the next call.
    return !replay.failed();
}

} // namespace velkora::app
