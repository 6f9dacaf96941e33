/*
 * Turns the program's arguments into one ParsedCommand, with a UsageError carrying the message
 * when they don't fit. The first word picks the path: prefs and cars have their own parsers, and
 * anything else is read as options of a game run. Each parser walks the words once and stops at
 * the first error or help request it meets. Rules that involve several game options wait until the
 * walk is over, so those options may come in any order. The walk also notes the options a replay
 * takes from its recording, since a default value alone doesn't show whether the option was typed.
 */
#include "App/CommandLine.h"

#include "Engine/Compat/FloatChars.h"
#include "Engine/Services/Web/WebRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace velkora::app {

// One string literal joined from its lines, so the caller must not free it. The text is separate
// from the parsers: a new option has to be added in both places.
const char* usageText() {
    return "usage: velkora [options]                  start the game (window)\n"
           "  --headless                       no window and no audio device; virtual clock\n"
           "  --data-dir DIR                   persistent data folder and preference store\n"
           "  --scene start|garage|race        first scene (default start)\n"
           "  --seed N                         seed of every random draw\n"
           "  --dt SECONDS                     fixed frame time, 0.0001 to 1 (headless 1/60)\n"
           "  --quit-after SECONDS             quit normally (saving) after this much unscaled time\n"
           "  --autopilot drive|crash          a built-in driver\n"
           "  --script FILE                    timed input actions (see README)\n"
           "  --ads finish|skip|fail|off       the built-in test advert network's answer\n"
           "  --now YYYY-MM-DDTHH:MM:SS        the local clock starts at this date-time\n"
           "  --screenshot FILE --at SECONDS   write a PNG of the frame (not with --headless)\n"
           "  --summary                        on quit, print one JSON line with the results\n"
           "  --list-ui                        on quit, print every shown clickable UI object: PATH, "
           "interactable\n"
           "                                   or disabled, and its label\n"
           "  --verbose                        print every log line (default: warnings, errors, milestones)\n"
           "  --dev                            the editor's stand-in: developer cheats and test panels are "
           "live\n"
           "  --promo off|URL                  no cross-promotion this run, or the address of its settings\n"
           "                                   document (default: the game's own, see README)\n"
           "  --record FILE                    write a recording of the run (see README: Replays)\n"
           "  --replay FILE                    play a recording back (headless, or in the window to watch)\n"
           "  --daily                          start the daily run: the race of the day's seed\n"
           "  --help                           this text\n"
           "       velkora prefs [list|get KEY|set KEY int|float|string VALUE|delete KEY] [--data-dir DIR]\n"
           "       velkora cars show [--data-dir DIR]   the garage save file as JSON\n";
}

namespace {

// Both limits are inclusive and are compared with the step after it has become a float, so `--dt
// 0.0001` and `--dt 1` are accepted.
constexpr float kMinFrameSeconds = 0.0001f;
constexpr float kMaxFrameSeconds = 1.0f;

// The whole text must be a number: "1.5s" stops at the s, so ptr != end and it is refused. Callers
// must not use `out` after a false result.
bool parseDouble(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::fromChars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// from_chars takes no sign for an unsigned type, so "-1" and "+5" fail; "12x" fails on the
// leftover x, and 18446744073709551616 (2^64) fails as out of range.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Pulls out --data-dir wherever it stands and checks the remaining words by position: `prefs set
// volume --data-dir d int 3` leaves set, volume, int, 3. The loop starts at 1 because args[0] is
// "prefs" itself.
ParsedCommand parsePrefs(const std::vector<std::string>& args) {
    PrefsCommand cmd;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) {
                return UsageError{"--data-dir needs a folder"};
            }
            cmd.dataDir = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            // The action is checked only after the loop, so `prefs nonsense --help` still shows
            // the help.
            return HelpRequest{};
        } else {
            // Words with a leading dash land here too, which lets `prefs set KEY int -3` pass a
            // negative value.
            positional.push_back(args[i]);
        }
    }
    if (positional.empty()) {
        // A bare `prefs` keeps the default action, list.
        return cmd;
    }
    cmd.action = positional[0];
    // The count includes the action, so `get KEY` is 2 and `set KEY int 3` is 4.
    const size_t n = positional.size();
    if (cmd.action == "list") {
        if (n != 1) {
            return UsageError{"prefs list takes no arguments"};
        }
    } else if (cmd.action == "get" || cmd.action == "delete") {
        if (n != 2) {
            return UsageError{"prefs " + cmd.action + " takes one KEY"};
        }
        cmd.key = positional[1];
    } else if (cmd.action == "set") {
        if (n != 4) {
            return UsageError{"prefs set takes KEY int|float|string VALUE"};
        }
        cmd.key = positional[1];
        cmd.kind = positional[2];
        cmd.value = positional[3];
        // runPrefs dereferences the result of parsePreferenceKind untested, so a word accepted
        // here must be one that function knows. Whether VALUE fits the kind is left to
        // setFromText.
        if (cmd.kind != "int" && cmd.kind != "float" && cmd.kind != "string") {
            return UsageError{"unknown kind '" + cmd.kind + "' (int, float or string)"};
        }
    } else {
        return UsageError{"unknown prefs action '" + cmd.action + "'"};
    }
    // The counts above prove only that a KEY was given; this catches `prefs get ""`.
    if (cmd.key.empty() && cmd.action != "list") {
        return UsageError{"the KEY must not be empty"};
    }
    return cmd;
}

} // namespace

namespace {

ParsedCommand parseCars(const std::vector<std::string>& args) {
    CarsCommand cmd;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return UsageError{"--data-dir needs a folder"};
            }
            cmd.dataDir = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            return HelpRequest{};
        } else {
            positional.push_back(args[i]);
        }
    }
    // Unlike prefs, cars has no default: a bare `cars` is an error. cmd.action is not written here
    // and keeps its initial "show".
    if (positional.size() != 1 || positional[0] != "show") {
        return UsageError{positional.empty() ? "cars takes an action: show"
                                             : "unknown cars action '" + positional[0] + "' (show)"};
    }
    return cmd;
}

} // namespace

ParsedCommand parseCommandLine(const std::vector<std::string>& args) {
    // A subcommand counts only as the first word; `--headless prefs` ends as unknown option
    // 'prefs'.
    if (!args.empty() && args[0] == "prefs") {
        return parsePrefs(args);
    }
    if (!args.empty() && args[0] == "cars") {
        return parseCars(args);
    }
    RunOptions o;
    bool sawAt = false;
    // Options a replay takes from its recording, as given on this command line.
    std::vector<std::string> fromRecording;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like and moves `i` past it, so `--script --dt`
        // names a file "--dt". At the end of the arguments it returns false and leaves `out`
        // alone. `a` still refers to the option afterwards, which the messages and fromRecording
        // rely on.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            return HelpRequest{};
        } else if (a == "--headless") {
            // Not noted in fromRecording, so it may be combined with --replay, as may --verbose or
            // --quit-after.
            o.headless = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--promo") {
            // checkWebAddress returns a problem text, so empty means the address is accepted;
            // "off" skips that check.
            if (!value(v) || (v != "off" && !engine::checkWebAddress(v).empty())) {
                return UsageError{"--promo takes off or the http or https address of the settings document"};
            }
            o.promo = v;
            fromRecording.push_back(a);
        } else if (a == "--list-ui") {
            o.listUi = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--dev") {
            o.dev = true;
            fromRecording.push_back(a);
        } else if (a == "--daily") {
            o.daily = true;
            fromRecording.push_back(a);
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? o.record : o.replay;
            // An empty name is refused because an empty string in RunOptions means the option was
            // not given.
            if (!value(file) || file.empty()) {
                return UsageError{a + " needs a file"};
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) {
                return UsageError{"--data-dir needs a folder"};
            }
        } else if (a == "--scene") {
            fromRecording.push_back(a);
            static const std::set<std::string> scenes{"start", "garage", "race"};
            if (!value(v) || !scenes.count(v)) {
                return UsageError{"--scene takes start, garage or race"};
            }
            o.scene = v;
        } else if (a == "--seed") {
            fromRecording.push_back(a);
            uint64_t seed = 0;
            if (!value(v) || !parseUnsigned(v, seed)) {
                return UsageError{"--seed takes a whole number of zero or more"};
            }
            // Kept as an optional so that `--seed 0` is a real seed; startGame draws a random one
            // only when none was given.
            o.seed = seed;
        } else if (a == "--dt") {
            fromRecording.push_back(a);
            // Checked as the float the frame loop adds up: a step that rounds to 0, a denormal or a
            // step too small to move the clock would never reach --quit-after.
            double dt = 0;
            // A missing or unreadable value becomes 0, which is below the minimum, so the one
            // range check covers those cases too.
            const float step = value(v) && parseDouble(v, dt) ? static_cast<float>(dt) : 0.0f;
            if (!(step >= kMinFrameSeconds && step <= kMaxFrameSeconds)) {
                return UsageError{"--dt takes seconds from 0.0001 to 1"};
            }
            o.dt = step;
        } else if (a == "--quit-after") {
            double s = 0;
            if (!value(v) || !parseDouble(v, s) || s < 0.0) {
                return UsageError{"--quit-after takes seconds of zero or more"};
            }
            o.quitAfter = s;
        } else if (a == "--autopilot") {
            fromRecording.push_back(a);
            if (!value(v) || (v != "drive" && v != "crash")) {
                return UsageError{"--autopilot takes drive or crash"};
            }
            o.autopilot = v;
        } else if (a == "--script") {
            fromRecording.push_back(a);
            if (!value(o.script) || o.script.empty()) {
                return UsageError{"--script needs a file"};
            }
        } else if (a == "--ads") {
            fromRecording.push_back(a);
            if (!value(v) || (v != "finish" && v != "skip" && v != "fail" && v != "off")) {
                return UsageError{"--ads takes finish, skip, fail or off"};
            }
            o.ads = v;
        } else if (a == "--now") {
            fromRecording.push_back(a);
            if (!value(v)) {
                return UsageError{"--now needs a date-time YYYY-MM-DDTHH:MM:SS"};
            }
            o.now = engine::LocalDateTime::parse(v);
            if (!o.now) {
                return UsageError{"--now takes a valid date-time YYYY-MM-DDTHH:MM:SS, not '" + v + "'"};
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) {
                return UsageError{"--screenshot needs a file"};
            }
        } else if (a == "--at") {
            double s = 0;
            if (!value(v) || !parseDouble(v, s) || s < 0.0) {
                return UsageError{"--at takes seconds of zero or more"};
            }
            o.screenshotAt = s;
            sawAt = true;
        } else {
            return UsageError{"unknown option '" + a + "'"};
        }
    }
    // Only an explicit address clashes. With no --promo the recording goes ahead, and
    // installPlatformServices turns the cross-promotion off itself.
    if (!o.record.empty() && !o.promo.empty() && o.promo != "off") {
        // Its downloads arrive when the network lets them: nothing a replay could repeat.
        return UsageError{"--promo " + o.promo + " can't be used with --record: a recorded run has no cross-promotion"};
    }
    if (!o.replay.empty()) {
        if (!o.record.empty()) {
            return UsageError{"--record and --replay can't go together"};
        }
        // Goes by what was typed, not by its value: `--scene start` is refused although it equals
        // the default. With `--seed 3 --dt 0.1` the message names --seed, the first one given.
        if (!fromRecording.empty()) {
            return UsageError{fromRecording.front() +
                              " can't be used with --replay: a replay takes it from its recording"};
        }
    }
    if (o.daily) {
        // o.scene is "start" by default, so the search is what tells a plain `--daily` (allowed)
        // from `--daily --scene start` (refused).
        if (o.scene != "race" &&
            std::find(fromRecording.begin(), fromRecording.end(), "--scene") != fromRecording.end()) {
            return UsageError{"--daily opens the race of the day; it can't be used with --scene " + o.scene};
        }
        // Must follow the check above, which still needs the scene as it was typed.
        o.scene = "race";
    }
    // True when exactly one of the two was given; an empty screenshot name was already refused in
    // the loop, so empty here means absent.
    if (sawAt != !o.screenshot.empty()) {
        return UsageError{"--screenshot and --at go together"};
    }
    if (o.headless && !o.screenshot.empty()) {
        // A headless run draws nothing, so there would be no picture to write.
        return UsageError{"--screenshot needs the window: it can't be used with --headless "
                          "(on a machine without a display, run it under tools/xvfb-test)"};
    }
    return o;
}

} // namespace velkora::app
