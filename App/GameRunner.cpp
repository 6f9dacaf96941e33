#include "App/GameRunner.h"

#include "App/BuildInfo.h"
#include "App/ReplayWatch.h"
#include "App/RunRecording.h"
#include "App/SaveProblemNotice.h"
#include "App/UiListing.h"
#include "App/WindowedRun.h"
#ifdef __EMSCRIPTEN__
#include "App/Wasm/BrowserLoop.h"
#endif

#include "Content/ContentRegistry.h"
#include "Content/Data/DataAssets.h"
#include "Content/Scenes/Scenes.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Effects/EffectRegistry.h"
#include "Engine/Input/InputState.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Pool/ObjectPoolSystem.h"
#include "Engine/Scene/GraphicsQuality.h"
#include "Engine/Script/InputRecorder.h"
#include "Engine/Script/InputReplay.h"
#include "Engine/Script/InputScript.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/JavaBridge/Java.h"
#include "Engine/Services/Notifications/Notifications.h"
#include "Engine/Services/Services.h"
#include "Engine/Services/Share/ShareService.h"
#include "Engine/Services/Web/Web.h"
#include "Engine/Storage/DataFolder.h"
#include "Engine/Storage/DataFolderLock.h"
#include "Engine/Tween/TweenSystem.h"
#include "Engine/UI/KeyboardNavigation.h"
#include "Engine/UI/UiSystem.h"
#include "Source/Ads/CrossPromotion/ZPADPlugin.h"
#include "Source/Ads/Pubnet/PubnetEntry.h"
#include "Source/Autopilot/AutopilotSystem.h"
#include "Source/DailyRun/DailyRunMaster.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/DesktopTilt.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace velkora::app {

namespace {

// A game run (`withLog`) also keeps its full log in the folder, opened before the services so
// that what they report about damaged files is in it.
std::optional<std::filesystem::path> openDataFolder(const std::string& explicitDir, engine::DataAccess access,
                                                    bool withLog = false) {
    auto folder = engine::DataFolder::choose(engine::DataFolder::fromEnvironment(explicitDir));
    if (!folder) {
        std::fprintf(stderr, "velkora: no usable data folder: %s\n", folder.error().c_str());
        return std::nullopt;
    }
    if (withLog) {
        std::error_code ec;
        std::filesystem::create_directories(*folder, ec); // a first run's folder; open() reports failures
        // Opening the log starts a new one (the last moves to velkora.log.1): not while another
        // copy of the game is writing it. Services::open below claims the folder for good.
        if (auto probe = engine::DataFolderLock::acquire(*folder);
            !probe && probe.code() == engine::StorageError::Busy) {
            std::fprintf(stderr, "velkora: %s\n", probe.error().c_str());
            return std::nullopt;
        }
        if (std::string problem = engine::Log::openFile(*folder / "velkora.log"); !problem.empty()) {
            engine::Log::warning("Log: " + problem);
        }
        engine::Log::milestone("Velkora started; data folder " + folder->string() +
                               ", full log in velkora.log");
    }
    if (std::string error = engine::Services::open(*folder, access); !error.empty()) {
        std::fprintf(stderr, "velkora: %s\n", error.c_str());
        return std::nullopt;
    }
    return *folder;
}

// The race's part of the --summary line, read while the race scene still exists.
nlohmann::json raceSummary(engine::Runtime& runtime) {
    nlohmann::json s;
    s["scene"] = runtime.activeSceneName();
    s["race_state"] = nullptr;
    s["distance"] = 0.0;
    s["score"] = 0;
    s["close_overtakes"] = 0;
    if (const auto* graphics = runtime.findSystem<engine::GraphicsQuality>()) {
        s["quality_preset"] = graphics->preset();
    }
    if (RaceMaster* race = RaceMaster::instance.get()) {
        const char* state = !race->IsGameOn()      ? "over"
                            : race->gameEndingSoon ? "ending"
                            : race->isDead         ? "wrecked"
                                                   : "running";
        s["race_state"] = state;
        s["distance"] = race->DistanceTraveled();
        s["score"] = race->TotalScore();
        s["close_overtakes"] = race->CloseOvertakes();
    }
    s["elapsed"] = runtime.time().unscaledTime;
    return s;
}

void addProfile(nlohmann::json& s) {
    const ProfileDataContainer* profile = ProfileDataContainer::instance;
    s["cash"] = profile ? profile->getUserCash() : engine::Preferences::getInt("usercash", 0);
    s["diamonds"] = profile ? profile->getUserDiamonds() : engine::Preferences::getInt("userdiamonds", 0);
}

void printSummary(nlohmann::json s) {
    addProfile(s);
    std::printf("%s\n", s.dump().c_str());
    std::fflush(stdout);
}

// The cross-promotion's settings document for this run, and the services that reach beyond the
// game: headless runs record what they were asked, windowed runs do the real thing.
void installPlatformServices(engine::Runtime& runtime, const RunOptions& options,
                             const engine::RecordingHeader* replayed) {
    // A recorded run has no cross-promotion: what its downloads bring and when could not be replayed.
    const bool recorded = replayed || !options.record.empty();
    ZPADPlugin::JSON_URL = options.promo == "off" || recorded ? ""
                           : options.promo.empty()            ? ZPADPlugin::kDefaultJsonUrl
                                                              : options.promo;
    if (replayed) {
        installReplayServices(runtime, *replayed);
    } else if (options.headless) {
        engine::Browser::install(std::make_unique<engine::RecordingAddressOpener>());
        engine::Notifications::install(runtime, std::make_unique<engine::RecordingNotificationService>());
        engine::Share::install(std::make_unique<engine::RecordingShareService>());
    } else {
#ifdef __EMSCRIPTEN__
        installBrowserServices(runtime);
#else
        engine::Browser::install(std::make_unique<engine::DesktopAddressOpener>());
        engine::Share::install(std::make_unique<engine::ClipboardShareService>());
#endif
        engine::Notifications::install(
            runtime, std::make_unique<engine::DesktopNotificationService>(engine::Services::dataFolder()));
    }
}

bool hasDisplay() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

void installEngineSystems(engine::Runtime& runtime, const RunOptions& options) {
    // Created before the first frame so no system is added while the frame loop runs them.
    runtime.system<engine::InputState>();
    runtime.system<engine::UiSystem>();
    runtime.system<engine::KeyboardNavigation>();
    runtime.system<engine::PhysicsSystem>();
    runtime.system<engine::TweenSystem>();
    runtime.system<engine::ObjectPoolSystem>();
    runtime.system<engine::EffectRegistry>();
    // A window opens the sound device once its first frame is on screen (see WindowedRun).
    runtime.addSystem<engine::AudioSystem>(options.headless ? engine::AudioSystem::Output::Headless
                                                            : engine::AudioSystem::Output::DeviceLater);
    engine::Adverts::installTestNetwork(
        runtime, engine::parseTestAdAnswer(options.ads).value_or(engine::TestAdAnswer::Finish));
#ifdef __EMSCRIPTEN__
    installBrowserWeb(runtime);
#else
    engine::Web::installCurl(runtime);
#endif
    runtime.system<engine::JavaMessageSystem>();
}

std::unique_ptr<GameSession> startGame(const RunOptions& given, int& status) {
    const auto startedAt = std::chrono::steady_clock::now();
    status = 1;
    RunOptions options = given;
    // A replay brings its seed, clock and settings, and runs on its own copy of the data.
    std::optional<engine::Recording> replay;
    if (!given.replay.empty()) {
        engine::ParsedRecording parsed =
            engine::loadRecording(given.replay, {buildVersion(), gameDataFingerprint()});
        std::string error = parsed.error ? parsed.error->describe(given.replay)
                                         : replayOptions(parsed.recording.header, given.replay, options);
        if (!error.empty()) {
            std::fprintf(stderr, "velkora: %s\n", error.c_str());
            return nullptr;
        }
        replay = std::move(parsed.recording);
    }
    if (!options.headless && !hasDisplay()) {
        std::fprintf(stderr, "velkora: no display here (DISPLAY is not set), so the game window can't open; "
                             "run with --headless\n");
        return nullptr;
    }
    engine::Log::setVerbose(options.verbose);
#ifndef __EMSCRIPTEN__
    // While the game has no other thread yet (see DisplayConnection); no display is the window's to report.
    std::unique_ptr<engine::DisplayConnection> display;
    if (!options.headless) {
        display = engine::DisplayConnection::open();
    }
#endif
    if (replay) {
        auto folder = engine::DataFolder::choose(engine::DataFolder::fromEnvironment(options.dataDir));
        if (!folder) {
            std::fprintf(stderr, "velkora: no usable data folder: %s\n", folder.error().c_str());
            return nullptr;
        }
        options.dataDir = (*folder / kReplayFolder).string();
        if (std::string error = prepareReplayFolder(options.dataDir, replay->header); !error.empty()) {
            std::fprintf(stderr, "velkora: %s\n", error.c_str());
            return nullptr;
        }
    }
    if (!openDataFolder(options.dataDir, engine::DataAccess::Play, true)) {
        return nullptr;
    }
    if (!engine::Services::saveProblem().empty()) {
        engine::Log::warning("Progress will not be saved this run: " + engine::Services::saveProblem());
    }
    const uint64_t seed = options.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
    engine::Random::seed(seed);
    engine::RecordingHeader recordingHeader;
    if (!options.record.empty()) {
        if (std::string error = startRecordingHeader(options, seed, recordingHeader); !error.empty()) {
            std::fprintf(stderr, "velkora: %s\n", error.c_str());
            return nullptr;
        }
    }

    engine::Analytics::openLocalSink(engine::Services::dataFolder());
    engine::Localization::load(engine::Services::contentFolder() / "Localization");

    auto session = std::make_unique<GameSession>(options);
    engine::Runtime& runtime = session->runtime;
    runtime.setHeadless(options.headless);
    runtime.setEditor(options.dev);
    if (options.now) {
        engine::Clock::set(*options.now);
    } else if (!options.record.empty()) {
        // The clock of a recorded run runs on the run's own time, which its replay repeats.
        engine::Clock::set(engine::Clock::now());
    }
    recordingHeader.now = engine::Clock::now();
    installEngineSystems(runtime, options);
    installPlatformServices(runtime, options, replay ? &replay->header : nullptr);
    // The window comes before the scenes so they are built for its screen size.
    if (!options.headless) {
        std::string error;
        session->windowed = WindowedRun::open(runtime, &error, startedAt);
        if (!session->windowed) {
            std::fprintf(stderr, "velkora: the game window can't open: %s\n", error.c_str());
            return nullptr;
        }
    }
    if (replay) {
        runtime.setScreenSize(replay->header.screen.x, replay->header.screen.y);
    }
    recordingHeader.screen = {runtime.screenWidth(), runtime.screenHeight()};
    registerContent(runtime);
    // The settings' graphics quality goes to the engine, now and on every change (headless runs
    // keep it on record too).
    SettingsDataContainer& settings = DataAssets::shared().settings;
    settings.qualityPresetApplier = [&runtime](int preset) {
        runtime.system<engine::GraphicsQuality>().setPreset(preset);
    };
    settings.applyQuality(settings.QualityLevel());
    session->qualityApplierSet = true; // unset by the session before the runtime goes
    if (!runtime.hasScene(options.scene)) {
        std::fprintf(stderr, "velkora: the scene '%s' is not part of this build\n", options.scene.c_str());
        return nullptr;
    }
    if (!options.script.empty()) {
        if (std::string error = engine::installInputScript(runtime, options.script); !error.empty()) {
            std::fprintf(stderr, "velkora: %s\n", error.c_str());
            status = 2;
            return nullptr;
        }
    }
    if (!options.autopilot.empty() && !installAutopilot(runtime, options.autopilot)) {
        status = 2;
        return nullptr;
    }
    if (!options.headless && !replay) {
        installDesktopTilt(runtime);
    }
    if (!options.record.empty()) {
        std::string error;
        session->recorder =
            engine::InputRecorder::install(runtime, options.record, recordingHeader, gameStateWords, error);
        if (!session->recorder) {
            std::fprintf(stderr, "velkora: %s\n", error.c_str());
            return nullptr;
        }
    }
    if (replay) {
        session->player =
            &runtime.addSystem<engine::InputReplay>(std::move(*replay), given.replay, gameStateWords);
    }
    if (options.scene != "start") {
        createPersistentObjects(runtime); // as the start scene would have
    }
    if (options.dev) {
        PubnetEntry::create(runtime); // the publisher ad SDK's test panel (F10), kept across loads
    }
    if (options.daily) {
        DataAssets::shared().game.initializeContainer(); // as the menus' data master would have
        if (DailyRunMaster* daily = DailyRunMaster::instance.get()) {
            daily->choose();
        }
    }
    runtime.loadScene(options.scene);
    installSaveProblemNotice(runtime);
    status = 0;
    return session;
}

GameSession::~GameSession() {
    if (qualityApplierSet) {
        DataAssets::shared().settings.qualityPresetApplier = nullptr;
    }
}

bool stepGame(GameSession& session) {
    engine::Runtime& runtime = session.runtime;
    const RunOptions& options = session.options;
    if (session.windowed) {
        return session.windowed->frame(options, session.recorder);
    }
    if (runtime.quitRequested() ||
        (options.quitAfter && runtime.time().unscaledTime >= *options.quitAfter - 1e-9)) {
        return false;
    }
    if (session.player) {
        return playReplayFrame(runtime, *session.player, session.replayHold, session.replayHeld);
    }
    runtime.frame(options.dt.value_or(1.0f / 60.0f));
    return true;
}

nlohmann::json runSummary(GameSession& session) {
    nlohmann::json s = raceSummary(session.runtime);
    addProfile(s);
    return s;
}

int finishGame(GameSession& session) {
    engine::Runtime& runtime = session.runtime;
    const RunOptions& options = session.options;
    if (session.player && session.player->failed()) {
        std::fprintf(stderr, "velkora: %s\n", session.player->failure().c_str());
        runtime.shutdown();
        engine::Services::close();
        engine::Log::closeFile();
        return 1;
    }
    // A recording that couldn't be written whole fails the run once the game has quit as usual.
    std::string recordingError = session.recorder ? session.recorder->finish(runtime) : std::string();

    const nlohmann::json summary = raceSummary(runtime);
    if (options.listUi) {
        for (const std::string& line : listClickableUi(runtime)) {
            std::printf("%s\n", line.c_str());
        }
        std::fflush(stdout);
    }
    runtime.shutdown(); // every data master saves as its scene goes away
    engine::Preferences::save();
    if (options.summary) {
        printSummary(summary);
    }
    engine::Services::close();
    engine::Log::closeFile();
    if (!recordingError.empty()) {
        std::fprintf(stderr, "velkora: %s\n", recordingError.c_str());
        return 1;
    }
    return 0;
}

int runGame(const RunOptions& options) {
#ifdef __EMSCRIPTEN__
    if (!options.replay.empty() || !options.record.empty()) {
        std::fprintf(stderr, "velkora: recordings and replays are for the desktop game\n");
        return 2;
    }
#endif
    int status = 0;
    std::unique_ptr<GameSession> session = startGame(options, status);
    if (!session) {
        return status;
    }
#ifdef __EMSCRIPTEN__
    // The browser runs the frames from its own loop; this returns at once.
    return handToBrowser(std::move(session));
#else
    if (session->windowed && session->player) {
        watchReplay(*session->windowed, *session->player, session->options);
    } else {
        while (stepGame(*session)) {
        }
    }
    return finishGame(*session);
#endif
}

int runPrefs(const PrefsCommand& cmd) {
    // Reading works beside a running game; a change waits until the game has quit, or it would be
    // overwritten by the game's next save.
    const bool reads = cmd.action == "list" || cmd.action == "get";
    if (!openDataFolder(cmd.dataDir, reads ? engine::DataAccess::Read : engine::DataAccess::Change)) {
        return 1;
    }
    engine::PreferenceStore& store = engine::Services::preferences();
    int status = 0;
    if (cmd.action == "list") {
        for (const auto& e : store.entries()) {
            std::printf("%s %s %s\n", e.key.c_str(), engine::preferenceKindName(e.kind), e.value.c_str());
        }
    } else if (cmd.action == "get") {
        if (auto e = store.entry(cmd.key)) {
            std::printf("%s\n", e->value.c_str());
        } else {
            status = 1;
        }
    } else if (cmd.action == "set") {
        auto kind = engine::parsePreferenceKind(cmd.kind);
        auto result = store.setFromText(cmd.key, *kind, cmd.value);
        if (!result) {
            std::fprintf(stderr, "velkora: %s\n", result.error().c_str());
            status = 1;
        }
    } else if (cmd.action == "delete") {
        store.deleteKey(cmd.key);
    }
    if (status == 0 && store.isDirty()) {
        if (auto saved = store.save(); !saved) {
            std::fprintf(stderr, "velkora: the preferences couldn't be saved: %s\n", saved.error().c_str());
            status = 1;
        }
    }
    engine::Services::close();
    return status;
}

} // namespace velkora::app
