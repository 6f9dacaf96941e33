/*
 * Turns a text of timed input lines into a sorted list of actions and plays them into the game as
 * their time comes. load() reads the file and hands its text to parse(), which builds one action
 * per line, sorts them by time and then checks that the touches make sense in that order. The
 * player walks the list with a single index, next_, in beginFrame(). One bad line refuses the
 * whole script, while a click that finds no taker during play is only logged.
 */
#include "Engine/Script/InputScript.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Script/ExternalClick.h"
#include "Engine/Script/ScriptText.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace engine {

namespace {

using namespace script_text;

// Scripts are small hand-written files; anything larger is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;
// Frame times add up in floating point: an action at 1.5 s is due in the frame whose clock
// reads 1.4999999.
constexpr double kDueSlack = 1e-6;

// Parses one line that is not blank or a comment; returns an error message or nothing.
std::optional<std::string> parseLine(std::string_view body, ScriptAction& a) {
    // The caller passes a trimmed line that is not empty, so t[0] exists. On an error `a` may be
    // partly filled; parse() then drops it.
    const std::vector<std::string_view> t = split(body);
    const auto at = number(t[0]);
    if (!at) {
        return "the line must begin with a time in seconds, not " + inQuotes(t[0]);
    }
    if (*at < 0.0) {
        return "the time " + inQuotes(t[0]) + " is negative";
    }
    a.at = *at;
    if (t.size() < 2) {
        return "an action must follow the time (key, tap, touch, tilt or click)";
    }
    const std::string_view action = t[1];
    // Checks that exactly `count` words follow the first `from` words. For a key line that is 2
    // (time and action) plus 2, so the line must have four words.
    auto args = [&](size_t from, size_t count, const char* usage) -> std::optional<std::string> {
        if (t.size() != from + count) {
            return std::string("expected ") + usage;
        }
        return std::nullopt;
    };
    // Reads t[i] and t[i + 1] without a bounds check, so the word count must have been checked
    // through args() first. The numbers are parsed first and narrowed to float second, which gives
    // a value that is too large its own message.
    auto point = [&](size_t i, glm::vec2& out) -> std::optional<std::string> {
        const auto x = number(t[i]);
        const auto y = number(t[i + 1]);
        const std::string shown = inQuotes(std::string(t[i]) + " " + std::string(t[i + 1]));
        if (!x || !y) {
            return "the position " + shown + " is not two numbers (pixels)";
        }
        const auto fx = toFloat(*x);
        const auto fy = toFloat(*y);
        if (!fx || !fy) {
            return "the position " + shown + " is beyond the range of a float (about -3.4e38 to 3.4e38)";
        }
        out = {*fx, *fy};
        return std::nullopt;
    };
    // Stopping at kMaxFingerId keeps kTapFinger (100) free, so a scripted touch and a tap cannot
    // share a finger.
    auto finger = [&](size_t i) -> std::optional<std::string> {
        const auto id = integer(t[i]);
        if (!id || *id < 0 || *id > InputScript::kMaxFingerId) {
            return "the finger " + inQuotes(t[i]) + " is not a whole number from 0 to " +
                   std::to_string(InputScript::kMaxFingerId);
        }
        a.fingerId = *id;
        return std::nullopt;
    };

    if (action == "key") {
        if (auto e = args(2, 2, "'key down NAME' or 'key up NAME'")) {
            return e;
        }
        if (t[2] != "down" && t[2] != "up") {
            return "expected 'key down NAME' or 'key up NAME', not 'key " + escaped(t[2]) + "'";
        }
        const auto key = keyByName(t[3]);
        if (!key) {
            return "unknown key " + inQuotes(t[3]) + " (names: " + kKeyNames + ")";
        }
        a.kind = t[2] == "down" ? ScriptAction::Kind::KeyDown : ScriptAction::Kind::KeyUp;
        a.key = *key;
        return std::nullopt;
    }
    if (action == "tap") {
        if (auto e = args(2, 2, "'tap X Y'")) {
            return e;
        }
        a.kind = ScriptAction::Kind::Tap;
        a.fingerId = InputScript::kTapFinger;
        return point(2, a.position);
    }
    if (action == "touch") {
        // The phase decides which word count is right, so it is read before args() runs. A line
        // with nothing after 'touch' gets an empty phase and ends at the general message below.
        const std::string_view phase = t.size() > 2 ? t[2] : std::string_view{};
        if (phase == "down" || phase == "move") {
            if (auto e =
                    args(3, 3, phase == "down" ? "'touch down FINGER X Y'" : "'touch move FINGER X Y'")) {
                return e;
            }
            a.kind = phase == "down" ? ScriptAction::Kind::TouchDown : ScriptAction::Kind::TouchMove;
            if (auto e = finger(3)) {
                return e;
            }
            return point(4, a.position);
        }
        if (phase == "up") {
            if (auto e = args(3, 1, "'touch up FINGER'")) {
                return e;
            }
            a.kind = ScriptAction::Kind::TouchUp;
            return finger(3);
        }
        return "expected 'touch down FINGER X Y', 'touch move FINGER X Y' or 'touch up FINGER'";
    }
    if (action == "tilt") {
        // Takes one value or three: 'tilt 0.5' sets x and leaves y and z at 0, while two values
        // (four words with the time) are refused.
        if (t.size() != 3 && t.size() != 5) {
            return "expected 'tilt X' or 'tilt X Y Z' (acceleration in g)";
        }
        for (size_t i = 2; i < t.size(); ++i) {
            const auto v = number(t[i]);
            if (!v) {
                return "the acceleration " + inQuotes(t[i]) + " is not a number";
            }
            const auto f = toFloat(*v);
            if (!f) {
                return "the acceleration " + inQuotes(t[i]) +
                       " is beyond the range of a float (about -3.4e38 to 3.4e38)";
            }
            a.acceleration[static_cast<int>(i - 2)] = *f;
        }
        a.kind = ScriptAction::Kind::Tilt;
        return std::nullopt;
    }
    if (action == "click") {
        // The path is the rest of the line, so object names may contain blanks.
        const size_t pos = body.find("click");
        // The first "click" in the line is the action itself, because the word before it has
        // parsed as a number; 5 is the length of "click". Cutting from the raw line keeps the
        // blanks inside a name as they were written.
        const std::string_view path = trim(body.substr(pos + 5));
        if (path.empty()) {
            return "expected 'click PATH' (the object's path from its root, e.g. Canvas/PauseButton)";
        }
        a.kind = ScriptAction::Kind::Click;
        a.path = std::string(path);
        return std::nullopt;
    }
    return "unknown action " + inQuotes(action) + " (expected key, tap, touch, tilt or click)";
}

} // namespace

std::string ScriptError::describe(std::string_view source) const {
    std::string s(source);
    if (line > 0) {
        s += ":" + std::to_string(line);
    }
    return s + ": " + message;
}

ParsedScript InputScript::parse(std::string_view text) {
    ParsedScript out;
    // Lines end with LF, CRLF or a lone CR (as old Mac editors write them).
    forEachLine(text, [&](int lineNumber, std::string_view line) {
        // A '#' ends the line wherever it stands, so a click path cannot contain one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = trim(line);
        if (line.empty()) {
            return true;
        }
        ScriptAction a;
        a.line = lineNumber;
        if (auto error = parseLine(line, a)) {
            out.error = ScriptError{lineNumber, *error};
            return false;
        }
        out.actions.push_back(std::move(a));
        return true;
    });
    if (out.error) {
        return {{}, out.error};
    }

    // Stable, so lines with equal times keep the file's order. If 'touch down 1 5 5' and 'touch up
    // 1' both stand at 1.0 and changed places, the finger check below would refuse the script.
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });

    // Fingers in the order the actions run: a finger goes down before it moves or lifts, and
    // not twice. A touch up lifts the finger where it last was.
    struct Down {
        int line;
        glm::vec2 position;
    };
    // Holds the fingers that are down at this point of the script, each with the line that put it
    // down, for the message, and its latest position.
    std::map<int, Down> down;
    for (ScriptAction& a : out.actions) {
        // Looked up for each action but used only by the touch kinds; the others take the default
        // branch.
        const auto it = down.find(a.fingerId);
        switch (a.kind) {
        case ScriptAction::Kind::TouchDown:
            if (it != down.end()) {
                return {{},
                        ScriptError{a.line, "finger " + std::to_string(a.fingerId) +
                                                " is already down (line " + std::to_string(it->second.line) +
                                                ")"}};
            }
            down[a.fingerId] = {a.line, a.position};
            break;
        case ScriptAction::Kind::TouchMove:
        case ScriptAction::Kind::TouchUp:
            if (it == down.end()) {
                return {{},
                        ScriptError{a.line, "finger " + std::to_string(a.fingerId) +
                                                " is not down at this time (no earlier 'touch down')"}};
            }
            if (a.kind == ScriptAction::Kind::TouchMove) {
                it->second.position = a.position;
            } else {
                // A 'touch up' line has no position, so it gets the last known one: down at 10 20,
                // then a move to 30 40, lifts at 30 40. The position must be read before erase()
                // ends the entry; after that the finger may go down again.
                a.position = it->second.position;
                down.erase(it);
            }
            break;
        default:
            break;
        }
    }
    return out;
}

ParsedScript InputScript::load(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        return {{},
                ScriptError{0, "can't read the input script (" + (ec ? ec.message() : "not a file") + ")"}};
    }
    if (size > kMaxScriptBytes) {
        return {{}, ScriptError{0, "the input script is larger than 1 MiB"}};
    }
    // Binary mode hands the line ends over unchanged; parse() deals with their different forms
    // itself.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        return {{}, ScriptError{0, "can't read the input script"}};
    }
    return parse(text.str());
}

// Sorted here too, because a caller may pass actions that did not come from parse(). beginFrame()
// stops at the first action that is not due, so in an unsorted list a late entry would hold back
// earlier ones behind it.
InputScript::InputScript(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
}

// Catches up after a long frame: with actions at 1.0, 1.1 and 1.5 and the clock at 1.2, the first
// two run now, in order, and the third waits. next_ only moves forward, so no action runs twice.
void InputScript::beginFrame(Runtime& runtime) {
    const double now = runtime.time().realtimeSinceStartup;
    while (next_ < actions_.size() && actions_[next_].at <= now + kDueSlack) {
        perform(runtime, actions_[next_]);
        ++next_;
    }
}

// Passes keys, touches and tilt to the InputState, while a click goes straight to the UI object
// found by its path. A click without a taker leaves a warning with the script's line number, and
// the script goes on.
void InputScript::perform(Runtime& runtime, const ScriptAction& a) {
    InputState& input = runtime.system<InputState>();
    switch (a.kind) {
    case ScriptAction::Kind::KeyDown:
    case ScriptAction::Kind::KeyUp:
        input.feedKey(a.key, a.kind == ScriptAction::Kind::KeyDown);
        break;
    case ScriptAction::Kind::Tap:
        // Down in this frame, up in the next (the input state spreads them).
        input.feedTouch(a.fingerId, a.position, TouchPhase::Began);
        input.feedTouch(a.fingerId, a.position, TouchPhase::Ended);
        break;
    case ScriptAction::Kind::TouchDown:
        input.feedTouch(a.fingerId, a.position, TouchPhase::Began);
        break;
    case ScriptAction::Kind::TouchMove:
        input.feedTouch(a.fingerId, a.position, TouchPhase::Moved);
        break;
    case ScriptAction::Kind::TouchUp:
        input.feedTouch(a.fingerId, a.position, TouchPhase::Ended);
        break;
    case ScriptAction::Kind::Tilt:
        input.setAcceleration(a.acceleration);
        break;
    case ScriptAction::Kind::Click: {
        const std::string where = "Input script line " + std::to_string(a.line) + ": ";
        const std::string path = escaped(a.path);
        UiSystem* ui = runtime.findSystem<UiSystem>();
        SceneObject* target = runtime.findByPath(a.path);
        if (!ui) {
            Log::warning(where + "no UI system runs; click on '" + path + "' skipped");
        } else if (!target) {
            Log::warning(where + "no object at '" + path + "'; click skipped");
        } else if (!sendExternalClick(runtime, *target)) {
            Log::warning(where + "'" + path + "' took no click (hidden, disabled or not interactable)");
        }
        break;
    }
    }
}

std::string installInputScript(Runtime& runtime, const std::filesystem::path& file) {
    ParsedScript script = InputScript::load(file);
    if (script.error) {
        return script.error->describe(file.string());
    }
    Log::info("Input script: " + std::to_string(script.actions.size()) + " actions from " + file.string());
    runtime.system<InputState>();
    runtime.addSystem<InputScript>(std::move(script.actions));
    return {};
}

} // namespace engine
