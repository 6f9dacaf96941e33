#pragma once

#include "Engine/Core/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velkora::app {

// Options of a game run (see usageText()).
struct RunOptions {
    bool headless = false;
    std::string dataDir;
    std::string scene = "start";
    std::optional<uint64_t> seed;
    std::optional<float> dt;
    std::optional<double> quitAfter;
    std::string autopilot; // "", "drive" or "crash"
    std::string script;
    std::string ads = "finish";
    std::optional<engine::LocalDateTime> now;
    std::string screenshot;
    std::optional<double> screenshotAt;
    bool summary = false;
    bool listUi = false;
    bool verbose = false; // every log line on the console, not only warnings, errors, milestones
    bool dev = false; // the editor's stand-in: developer cheats and test panels are live
    std::string promo; // "" (the game's default), "off", or the settings document's address
    std::string record;   // --record FILE: write a recording of the run
    std::string replay;   // --replay FILE: play a recording back (it brings the seed, clock, scene...)
    bool daily = false;   // --daily: the race of the day (its seed from the local date)
};

// `velkora prefs ...`
struct PrefsCommand {
    std::string action = "list"; // list, get, set, delete
    std::string key;
    std::string kind;
    std::string value;
    std::string dataDir;
};

// `velkora cars show`
struct CarsCommand {
    std::string action = "show";
    std::string dataDir;
};

struct HelpRequest {};

// The message has no program name or newline; main adds both.
struct UsageError {
    std::string message;
};

using ParsedCommand = std::variant<RunOptions, PrefsCommand, CarsCommand, HelpRequest, UsageError>;

ParsedCommand parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

} // namespace velkora::app
