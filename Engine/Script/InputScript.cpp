#include "Engine/Script/InputScript.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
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

// Scripts are small hand-written files; anything larger is not one.
constexpr std::uintmax_t kMaxScriptBytes = 1u << 20;
// Frame times add up in floating point: an action at 1.5 s is due in the frame whose clock
// reads 1.4999999.
constexpr double kDueSlack = 1e-6;

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(s.substr(start, i - start));
        }
    }
    return out;
}

std::optional<double> number(std::string_view token) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> integer(std::string_view token) {
    int v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return v;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<Key> keyByName(std::string_view name) {
    for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k) {
        if (equalsIgnoreCase(name, keyName(static_cast<Key>(k)))) {
            return static_cast<Key>(k);
        }
    }
    return std::nullopt;
}

// The length of the valid UTF-8 sequence of a printable character at the start of `s`, or 0.
size_t printableUtf8Length(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // C1 control characters print nothing sensible either.
    return valid && code >= 0xA0 ? length : 0;
}

// Text of the file quoted in a message: printable ASCII and well-formed UTF-8 as they are,
// every other byte (NUL, controls, broken sequences) as \xHH, so a message stays one readable line.
std::string escaped(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += s[i++];
        } else if (const size_t n = c >= 0x80 ? printableUtf8Length(s.substr(i)) : 0; n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
        }
    }
    return out;
}

std::string inQuotes(std::string_view s) {
    return "'" + escaped(s) + "'";
}

// A script number as the float the engine keeps; beyond the float range the cast would give
// infinity, so such a value is refused.
std::optional<float> toFloat(double v) {
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

// Parses one line that is not blank or a comment; returns an error message or nothing.
std::optional<std::string> parseLine(std::string_view body, ScriptAction& a) {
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
    auto args = [&](size_t from, size_t count, const char* usage) -> std::optional<std::string> {
        if (t.size() != from + count) {
            return std::string("expected ") + usage;
        }
        return std::nullopt;
    };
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
            return "unknown key " + inQuotes(t[3]) +
                   " (names: A..Z, Digit0..Digit9, Left, Right, Up, Down, Space, Enter, Escape, Backspace, "
                   "Tab, "
                   "Home, End, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F1..F12)";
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
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        // Lines end with LF, CRLF or a lone CR (as old Mac editors write them).
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        std::string_view line = text.substr(start, end - start);
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        ScriptAction a;
        a.line = lineNumber;
        if (auto error = parseLine(line, a)) {
            return {{}, ScriptError{lineNumber, *error}};
        }
        out.actions.push_back(std::move(a));
    }

    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });

    // Fingers in the order the actions run: a finger goes down before it moves or lifts, and
    // not twice. A touch up lifts the finger where it last was.
    struct Down {
        int line;
        glm::vec2 position;
    };
    std::map<int, Down> down;
    for (ScriptAction& a : out.actions) {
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
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        return {{}, ScriptError{0, "can't read the input script"}};
    }
    return parse(text.str());
}

InputScript::InputScript(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
}

void InputScript::beginFrame(Runtime& runtime) {
    const double now = runtime.time().realtimeSinceStartup;
    while (next_ < actions_.size() && actions_[next_].at <= now + kDueSlack) {
        perform(runtime, actions_[next_]);
        ++next_;
    }
}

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
        } else if (!ui->sendClick(*target)) {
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
