/*
 * Converts a recorded run between its text form and the structures that hold it. The writing side
 * appends a header, frame lines, checks and an end line to a string. The reading side is a
 * line-by-line parser that moves through fixed stages and refuses the text at the first error. The
 * two sides share the word escaping, the name tables and the number rules, so a change to one
 * side's syntax needs the same change on the other.
 */
#include "Engine/Script/Recording.h"

#include "Engine/Compat/FloatChars.h"
#include "Engine/Script/ScriptText.h"
#include "Engine/Storage/Crc32.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

using namespace script_text;

// Like the other makers below, sets the kind and the one member that belongs to it and leaves the
// rest at their defaults. appendEvent() reads only the member that matches the kind.
RecordedEvent RecordedEvent::ofInput(const InputFeed& feed) {
    RecordedEvent e;
    e.kind = Kind::Input;
    e.input = feed;
    return e;
}

RecordedEvent RecordedEvent::ofClick(std::string path) {
    RecordedEvent e;
    e.kind = Kind::Click;
    e.path = std::move(path);
    return e;
}

RecordedEvent RecordedEvent::ofScreen(glm::ivec2 size) {
    RecordedEvent e;
    e.kind = Kind::Screen;
    e.screen = size;
    return e;
}

RecordedEvent RecordedEvent::ofHeld(bool held) {
    RecordedEvent e;
    e.kind = Kind::Held;
    e.held = held;
    return e;
}

RecordedEvent RecordedEvent::ofGamepad(const GamepadState& pad) {
    RecordedEvent e;
    e.kind = Kind::Gamepad;
    e.pad = pad;
    return e;
}

// Searches in header order and returns nullptr when the name is missing. The pointer leads into
// `settings`, so it is good only until that vector changes. The parser also uses this to find a
// setting given twice.
const RecordedSetting* RecordingHeader::setting(std::string_view name) const {
    for (const RecordedSetting& s : settings) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The limit for width and height; the message in screenSize() spells out the same number and must
// change with it.
constexpr int kMaxScreen = 16384;
constexpr int kMaxFinger = 1'000'000;

// The position in this table is the button code. Codes above 3 are written as "other" and so read
// back as 3.
const char* const kMouseButtons[] = {"left", "right", "middle", "other"};
const char* const kPhases[] = {"down", "move", "stationary", "up", "cancel"}; // TouchPhase order

// Packs three bytes into 24 bits and writes them as four characters of 6 bits each. A short last
// group is filled with '=': the two bytes 0x4D 0x61 become "TWE=". The reserve rounds up to whole
// groups, here (2 + 2) / 3 * 4 = 4 characters.
std::string base64(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (n > 1) {
            v |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        }
        if (n > 2) {
            v |= bytes[i + 2];
        }
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
        out += n > 2 ? kBase64[v & 63] : '=';
    }
    return out;
}

// The reverse of base64(). The length must be a multiple of four, and characters outside the
// alphabet refuse the text, blanks included. An empty text gives an empty list, not an error,
// which is how an empty file is read.
std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 26;
        }
        if (c >= '0' && c <= '9') {
            return c - '0' + 52;
        }
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Counts '=' in the last group only; elsewhere value() returns -1 for it and the text is
        // refused. "TWE=" has one, so its last digit counts as 0, v becomes 0x4D6100 and the first
        // two bytes are kept. In "ab=c" the '=' is not at the end, so it reaches value() and
        // fails.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            const int d = k >= 4 - pad ? 0 : value(c);
            if (d < 0) {
                return std::nullopt;
            }
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        if (pad < 1) {
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return out;
}

// Pads with zeros to eight digits, as the parser requires: 0x1a2b gives "00001a2b". The ninth byte
// of the buffer is for the terminating zero.
std::string hex32(std::uint32_t v) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", v);
    return buffer;
}

// Accepts a token only if the number fills it completely. An empty token, a leading '+', trailing
// characters such as "12x" and a value too large for T all give nothing; for unsigned types so
// does a minus sign.
template <class T> std::optional<T> whole(std::string_view token, int base = 10) {
    T v{};
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v, base);
    if (token.empty() || ec != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return v;
}

// ---------------------------------------------------------------- writing events

void appendEvent(std::string& out, const RecordedEvent& e) {
    using recording_text::number;
    // Here number() is the formatter from recording_text: the using-declaration in this block
    // hides any function of that name that comes in through script_text.
    switch (e.kind) {
    case RecordedEvent::Kind::Input: {
        const InputFeed& f = e.input;
        switch (f.kind) {
        case InputFeed::Kind::Key:
            out += f.down ? "key down " : "key up ";
            out += keyName(static_cast<Key>(f.code));
            return;
        case InputFeed::Kind::MouseButton:
            out += f.down ? "mouse down " : "mouse up ";
            out += kMouseButtons[f.code < 4 ? f.code : 3];
            return;
        case InputFeed::Kind::MouseMove:
            out += "mouse move " + number(f.value.x) + " " + number(f.value.y);
            return;
        case InputFeed::Kind::Scroll:
            out += "scroll " + number(f.value.x) + " " + number(f.value.y);
            return;
        case InputFeed::Kind::Touch:
            out += "touch ";
            out += kPhases[static_cast<int>(f.phase)];
            out += " " + std::to_string(f.fingerId) + " " + number(f.value.x) + " " + number(f.value.y);
            return;
        case InputFeed::Kind::Acceleration:
            out += "tilt " + number(f.value.x) + " " + number(f.value.y) + " " + number(f.value.z);
            return;
        }
        return;
    }
    case RecordedEvent::Kind::Click:
        // The path is written as one escaped word, because the parser splits items at blanks and
        // at ';'. An object named "Play Button" would otherwise become two words.
        out += "click " + recording_text::escape(e.path);
        return;
    case RecordedEvent::Kind::Screen:
        out += "screen " + std::to_string(e.screen.x) + " " + std::to_string(e.screen.y);
        return;
    case RecordedEvent::Kind::Held:
        out += e.held ? "held on" : "held off";
        return;
    case RecordedEvent::Kind::Gamepad:
        // A pad that is not connected is written without its axes and buttons, so whatever it
        // still holds is not recorded.
        if (!e.pad.connected) {
            out += "pad off";
            return;
        }
        out += "pad";
        for (const float a : e.pad.axes) {
            out += " " + number(a);
        }
        out += ' ';
        // All buttons form a single word of 0 and 1, in array order, after the axes. The parser
        // checks that word's length against the size of the array.
        for (const bool b : e.pad.buttons) {
            out += b ? '1' : '0';
        }
        return;
    }
}

// ---------------------------------------------------------------- reading

class Parser {
public:
    // Keeps a view of the text and a reference to the expectations, so both must outlive the
    // parser.
    Parser(std::string_view text, const RecordingExpectations& expect) : text_(text), expect_(expect) {}

    // Works through the text once and moves the result out at the end, so a parser serves for one
    // run. Comments and blank lines are dropped before take() sees them. In the take() family an
    // empty Error means success, and the first message ends the parse.
    ParsedRecording run() {
        forEachLine(text_, [&](int number, std::string_view line) {
            // Counted before the blank-line test, so an early end of the text is reported at its
            // real last line, even if that is a comment.
            lastLine_ = number;
            if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
                line = line.substr(0, hash);
            }
            line = trim(line);
            if (line.empty()) {
                return true;
            }
            line_ = number;
            if (auto error = take(line)) {
                out_.error = ScriptError{number, *error};
                return false;
            }
            return true;
        });
        if (!out_.error) {
            finish();
        }
        if (out_.error) {
            // An error in the middle leaves the header and frames partly filled. Emptying the
            // recording keeps a caller from playing half of one.
            out_.recording = {};
        }
        return std::move(out_);
    }

private:
    // The stages are passed in this order and none is skipped or repeated. The line handlers move
    // to the next stage themselves, and finish() tells from the stage reached whether the text was
    // complete.
    enum class Stage { Magic, Version, Header, Frames, Ended };

    using Error = std::optional<std::string>;

    // Only gets lines with content, so t[0] exists in all the handlers it calls. `line` goes along
    // where a handler needs the text as written and not just its words.
    Error take(std::string_view line) {
        const std::vector<std::string_view> t = split(line);
        switch (stage_) {
        case Stage::Magic:
            return magic(t);
        case Stage::Version:
            return version(t, line);
        case Stage::Header:
            return header(t);
        case Stage::Frames:
            return frames(t, line);
        case Stage::Ended:
            return std::string("nothing may follow the 'end' line");
        }
        return std::nullopt;
    }

    Error magic(const std::vector<std::string_view>& t) {
        const std::string expected =
            std::string(Recording::kMagic) + " " + std::to_string(Recording::kFormat);
        if (t.size() != 2 || t[0] != Recording::kMagic) {
            return "not a Velkora recording (its first line must be '" + expected + "')";
        }
        // Compared as text, so the number must be spelled exactly as the writer spells it; a
        // leading zero is already another format.
        if (t[1] != std::to_string(Recording::kFormat)) {
            return "recording format " + inQuotes(t[1]) + " is not one this build reads (it reads '" +
                   expected + "')";
        }
        stage_ = Stage::Version;
        return std::nullopt;
    }

    Error version(const std::vector<std::string_view>& t, std::string_view line) {
        if (t[0] != "version" || t.size() < 2) {
            return std::string("the second line must be 'version' and the build that made the recording");
        }
        // Taken from the line and not from t[1], because a version may contain blanks. The line is
        // trimmed and starts with "version", so 7 skips just that word.
        const std::string version(trim(line.substr(line.find("version") + 7)));
        // A caller that leaves the expected version empty accepts a recording of any version.
        if (!expect_.version.empty() && version != expect_.version) {
            return "recorded by Velkora " + inQuotes(version) + ", but this is " + inQuotes(expect_.version) +
                   ": a recording replays only on the build that made it";
        }
        out_.recording.header.version = version;
        stage_ = Stage::Header;
        return std::nullopt;
    }

    // Marks a header line as seen and refuses its second appearance. The same flags tell the
    // 'frames' line whether the required lines were there.
    Error once(const char* key, bool& seen) {
        if (seen) {
            return "the header has a second '" + std::string(key) + "' line";
        }
        seen = true;
        return std::nullopt;
    }

    // Takes the header lines after the version in any order, until 'frames' closes the header.
    // Some values are stored before the test for a second line; that does no harm, since an error
    // empties the whole recording.
    Error header(const std::vector<std::string_view>& t) {
        RecordingHeader& h = out_.recording.header;
        const std::string_view key = t[0];
        auto count = [&](size_t n, const char* usage) -> Error {
            if (t.size() != n) {
                return "expected '" + std::string(usage) + "'";
            }
            return std::nullopt;
        };
        if (key == "data") {
            if (auto e = count(2, "data FINGERPRINT"); e) {
                return e;
            }
            if (auto e = once("data", seenData_)) {
                return e;
            }
            h.data = std::string(t[1]);
            // As with the version, an empty expected fingerprint turns this comparison off.
            if (!expect_.data.empty() && h.data != expect_.data) {
                return "recorded with other game data (fingerprint " + inQuotes(h.data) +
                       "; this build's data is " + inQuotes(expect_.data) + ")";
            }
            return std::nullopt;
        }
        if (key == "seed") {
            if (auto e = count(2, "seed N")) {
                return e;
            }
            const auto seed = whole<std::uint64_t>(t[1]);
            if (!seed) {
                return "the seed " + inQuotes(t[1]) + " is not a whole number of zero or more";
            }
            h.seed = *seed;
            return once("seed", seenSeed_);
        }
        if (key == "now") {
            if (auto e = count(2, "now YYYY-MM-DDTHH:MM:SS")) {
                return e;
            }
            const auto now = LocalDateTime::parse(t[1]);
            if (!now) {
                return "the local time " + inQuotes(t[1]) + " is not a valid date-time YYYY-MM-DDTHH:MM:SS";
            }
            h.now = *now;
            return once("now", seenNow_);
        }
        if (key == "screen") {
            if (auto e = count(3, "screen WIDTH HEIGHT")) {
                return e;
            }
            if (auto e = screenSize(t[1], t[2], h.screen)) {
                return e;
            }
            return once("screen", seenScreen_);
        }
        if (key == "setting") {
            // The writer leaves out an empty value, so 'setting NAME' with two words is valid and
            // means an empty string.
            if (t.size() != 2 && t.size() != 3) {
                return std::string("expected 'setting NAME VALUE'");
            }
            const auto name = unescapeWord(t[1]);
            const auto value = t.size() == 3 ? unescapeWord(t[2]) : std::optional<std::string>("");
            if (!name || !value) {
                return std::string("a setting's name and value must be escaped words (\\\\ and \\xHH)");
            }
            if (h.setting(*name)) {
                return "the header has a second setting " + inQuotes(*name);
            }
            // The line number is kept with the setting, so that a later message about its value
            // can point at the recording.
            h.settings.push_back({*name, *value, line_});
            return std::nullopt;
        }
        if (key == "pref") {
            return preference(t);
        }
        if (key == "file") {
            return file(t);
        }
        if (key == "frames") {
            if (auto e = count(1, "frames")) {
                return e;
            }
            // Checked when the header closes, because the lines may come in any order. Settings,
            // preferences and files are optional and so are not in this list.
            const std::pair<bool, const char*> required[] = {
                {seenData_, "data"}, {seenSeed_, "seed"}, {seenNow_, "now"}, {seenScreen_, "screen"}};
            for (const auto& [seen, name] : required) {
                if (!seen) {
                    return "the header has no '" + std::string(name) + "' line";
                }
            }
            stage_ = Stage::Frames;
            return std::nullopt;
        }
        return "unknown header line " + inQuotes(key) +
               " (expected data, seed, now, screen, setting, pref, file or frames)";
    }

    // A string preference may have three words, because the writer leaves out an empty value; an
    // int or a float needs all four. The value goes into prefs_ only to see whether it fits its
    // kind. What the recording keeps is the entry added to the header at the end.
    Error preference(const std::vector<std::string_view>& t) {
        const auto kind = t.size() >= 2 ? parsePreferenceKind(t[1]) : std::nullopt;
        const bool empty = kind == PreferenceKind::String && t.size() == 3;
        if (!kind || (t.size() != 4 && !empty)) {
            return std::string("expected 'pref int|float|string KEY VALUE'");
        }
        const auto key = unescapeWord(t[2]);
        const auto value = empty ? std::optional<std::string>("") : unescapeWord(t[3]);
        if (!key || !value || key->empty()) {
            return std::string("a preference's key and value must be escaped words (\\\\ and \\xHH)");
        }
        if (!prefs_.setFromText(*key, *kind, *value)) {
            return "the " + std::string(t[1]) + " preference " + inQuotes(*key) + " has the value " +
                   inQuotes(*value) + ", which is not one";
        }
        for (const PreferenceEntry& e : out_.recording.header.preferences) {
            if (e.key == *key) {
                return "the header has the preference " + inQuotes(*key) + " twice";
            }
        }
        out_.recording.header.preferences.push_back({*key, *kind, *value});
        return std::nullopt;
    }

    // Reads a whole file stored in one header line. The tests run from cheap to costly: name, size
    // and checksum format, decoding, and then the comparison of the contents. The fifth word is
    // missing for an empty file, which still needs size 0 and a matching checksum.
    Error file(const std::vector<std::string_view>& t) {
        if (t.size() != 4 && t.size() != 5) {
            return std::string("expected 'file NAME SIZE CRC32 BASE64'");
        }
        const auto name = unescapeWord(t[1]);
        // A plain file name of the data folder, never a path that could lead out of it.
        if (!name || name->empty() || *name == "." || *name == ".." ||
            name->find_first_of("/\\") != std::string::npos) {
            return "the file name " + inQuotes(t[1]) + " is not a plain file name";
        }
        const auto size = whole<std::size_t>(t[2]);
        // Eight digits are required, so a checksum that lost a character is refused here and not
        // read as a smaller number.
        const auto crc = t[3].size() == 8 ? whole<std::uint32_t>(t[3], 16) : std::nullopt;
        if (!size || *size > Recording::kMaxFileBytes || !crc) {
            return std::string(
                "a file's SIZE must be a byte count up to 16 MiB and its CRC32 eight hex digits");
        }
        const auto bytes = fromBase64(t.size() == 5 ? t[4] : std::string_view{});
        if (!bytes) {
            return "the contents of " + inQuotes(*name) + " are not base64";
        }
        // The stated size is compared with the decoded bytes, not with the length of the base64
        // word. A file of 2 bytes takes 4 characters there.
        if (bytes->size() != *size || crc32(*bytes) != *crc) {
            return "the contents of " + inQuotes(*name) +
                   " are damaged (their size or checksum does not match)";
        }
        for (const RecordedFile& f : out_.recording.header.files) {
            if (f.name == *name) {
                return "the header has the file " + inQuotes(*name) + " twice";
            }
        }
        out_.recording.header.files.push_back({*name, *bytes, line_});
        return std::nullopt;
    }

    static std::optional<std::string> unescapeWord(std::string_view w) { return recording_text::unescape(w); }

    static Error screenSize(std::string_view w, std::string_view h, glm::ivec2& out) {
        const auto x = integer(w);
        const auto y = integer(h);
        if (!x || !y || *x < 1 || *y < 1 || *x > kMaxScreen || *y > kMaxScreen) {
            return "the screen size " + inQuotes(std::string(w) + " " + std::string(h)) +
                   " is not two whole numbers of pixels from 1 to 16384";
        }
        out = glm::ivec2(*x, *y);
        return std::nullopt;
    }

    // Handles three kinds of line: a check, the end line and, for anything else, a frame that
    // begins with its time step. Frame lines carry no number of their own, so checks and the end
    // line are the places where the count is verified.
    Error frames(const std::vector<std::string_view>& t, std::string_view line) {
        Recording& r = out_.recording;
        if (t[0] == "check") {
            const auto after = t.size() >= 2 ? whole<std::uint64_t>(t[1]) : std::nullopt;
            if (!after) {
                return std::string("expected 'check FRAMES NAME=VALUE...'");
            }
            // A check belongs directly after the frame it names: 'check 3' is valid only when
            // three frame lines precede it. This also keeps the checks in ascending order, which
            // the replay relies on as it steps through them.
            if (*after != r.frames.size()) {
                return "this check is for frame " + std::string(t[1]) + " but follows frame " +
                       std::to_string(r.frames.size()) +
                       " (were frames cut or moved? drop the check lines then)";
            }
            RecordedCheck check{*after, {}, line_};
            for (size_t i = 2; i < t.size(); ++i) {
                check.state.emplace_back(t[i]);
            }
            r.checks.push_back(std::move(check));
            return std::nullopt;
        }
        if (t[0] == "end") {
            const auto count = t.size() == 2 ? whole<std::uint64_t>(t[1]) : std::nullopt;
            if (!count) {
                return std::string("expected 'end FRAMES'");
            }
            // The count shows whether lines were lost from the middle of the text, which the
            // presence of an end line alone would not.
            if (*count != r.frames.size()) {
                return "the end line counts " + std::string(t[1]) + " frames but the recording has " +
                       std::to_string(r.frames.size()) +
                       " (truncated or cut? an edited recording gives its count)";
            }
            r.endLine = line_;
            stage_ = Stage::Ended;
            return std::nullopt;
        }
        const auto dt = floatNumber(t[0]);
        if (!dt) {
            return "a frame line must begin with its time step in seconds, not " + inQuotes(t[0]) +
                   " (other lines here: check, end)";
        }
        if (*dt < 0.0f || *dt > Recording::kMaxFrameSeconds) {
            return "the time step " + inQuotes(t[0]) + " is outside 0 to 1 seconds";
        }
        // The events of all frames lie in one list, and a frame stores its start index and a
        // count. An index stays right when the list grows, where a pointer would not.
        RecordedFrame frame{*dt, static_cast<std::uint32_t>(r.events.size()), 0, line_};
        // Valid because the line is trimmed, so the time step stands at its very beginning.
        std::string_view rest = trim(line.substr(t[0].size()));
        // Splits the rest at ';'. For 'key down A; scroll 0 1', the first pass takes the key and
        // leaves ' scroll 0 1'; the second finds no ';', takes all of it and ends the loop. A ';'
        // at the end leaves `more` true with nothing left, so it is refused as an empty item. A
        // line with only a time step skips the loop.
        for (bool more = !rest.empty(); more;) {
            const size_t semi = rest.find(';');
            const std::string_view item = trim(rest.substr(0, semi));
            more = semi != std::string_view::npos;
            rest = more ? rest.substr(semi + 1) : std::string_view{};
            if (item.empty()) {
                return std::string("an empty item between ';'");
            }
            RecordedEvent e;
            if (auto error = event(split(item), e)) {
                return error;
            }
            r.events.push_back(std::move(e));
            ++frame.eventCount;
        }
        r.frames.push_back(frame);
        return std::nullopt;
    }

    // Writes n numbers from t[i] on into the first n components and leaves the others alone, so a
    // mouse move does not set z. The caller must have checked the word count.
    static Error point(const std::vector<std::string_view>& t, size_t i, glm::vec3& out, size_t n = 2) {
        for (size_t k = 0; k < n; ++k) {
            const auto v = floatNumber(t[i + k]);
            if (!v) {
                return "the number " + inQuotes(t[i + k]) + " is not a finite float";
            }
            out[static_cast<int>(k)] = *v;
        }
        return std::nullopt;
    }

    // Parses one item of a frame line into a fresh event. The input items fill e.input and leave
    // e.kind at its default; click, screen, held and pad set the kind themselves.
    static Error event(const std::vector<std::string_view>& t, RecordedEvent& e) {
        const std::string_view what = t[0];
        InputFeed& f = e.input;
        auto expect = [&](size_t n, const char* usage) -> Error {
            if (t.size() != n) {
                return "expected '" + std::string(usage) + "'";
            }
            return std::nullopt;
        };
        if (what == "key") {
            if (auto error = expect(3, "key down|up NAME")) {
                return error;
            }
            const auto key = keyByName(t[2]);
            if ((t[1] != "down" && t[1] != "up") || !key) {
                return "expected 'key down|up NAME' with a key name (" + std::string(kKeyNames) + "), not " +
                       inQuotes(std::string(t[1]) + " " + std::string(t[2]));
            }
            f.kind = InputFeed::Kind::Key;
            f.down = t[1] == "down";
            f.code = static_cast<std::uint8_t>(*key);
            return std::nullopt;
        }
        if (what == "mouse") {
            if (t.size() >= 2 && t[1] == "move") {
                if (auto error = expect(4, "mouse move X Y")) {
                    return error;
                }
                f.kind = InputFeed::Kind::MouseMove;
                return point(t, 2, f.value);
            }
            if (auto error = expect(3, "mouse down|up left|right|middle|other")) {
                return error;
            }
            int button = -1;
            for (int b = 0; b < 4; ++b) {
                if (t[2] == kMouseButtons[b]) {
                    button = b;
                }
            }
            if ((t[1] != "down" && t[1] != "up") || button < 0) {
                return std::string("expected 'mouse down|up left|right|middle|other' or 'mouse move X Y'");
            }
            f.kind = InputFeed::Kind::MouseButton;
            f.down = t[1] == "down";
            f.code = static_cast<std::uint8_t>(button);
            return std::nullopt;
        }
        if (what == "scroll") {
            if (auto error = expect(3, "scroll X Y")) {
                return error;
            }
            f.kind = InputFeed::Kind::Scroll;
            return point(t, 1, f.value);
        }
        if (what == "touch") {
            if (auto error = expect(5, "touch down|move|up|cancel FINGER X Y")) {
                return error;
            }
            int phase = -1;
            // The index found is the TouchPhase value, so kPhases must keep the order of that
            // enum. "stationary" is in the table only to hold its place when reading: a line with
            // it is refused.
            for (int p = 0; p < 5; ++p) {
                if (t[1] == kPhases[p] && p != static_cast<int>(TouchPhase::Stationary)) {
                    phase = p;
                }
            }
            const auto finger = integer(t[2]);
            if (phase < 0 || !finger || *finger < 0 || *finger > kMaxFinger) {
                return "expected 'touch down|move|up|cancel FINGER X Y' with a finger from 0 to 1000000, "
                       "not " +
                       inQuotes(std::string(t[1]) + " " + std::string(t[2]));
            }
            f.kind = InputFeed::Kind::Touch;
            f.phase = static_cast<TouchPhase>(phase);
            f.fingerId = *finger;
            return point(t, 3, f.value);
        }
        if (what == "tilt") {
            if (auto error = expect(4, "tilt X Y Z")) {
                return error;
            }
            f.kind = InputFeed::Kind::Acceleration;
            return point(t, 1, f.value, 3);
        }
        if (what == "click") {
            const auto path = t.size() == 2 ? recording_text::unescape(t[1]) : std::nullopt;
            if (!path || path->empty()) {
                return std::string("expected 'click PATH' (the path as an escaped word)");
            }
            e.kind = RecordedEvent::Kind::Click;
            e.path = *path;
            return std::nullopt;
        }
        if (what == "screen") {
            if (auto error = expect(3, "screen WIDTH HEIGHT")) {
                return error;
            }
            e.kind = RecordedEvent::Kind::Screen;
            return screenSize(t[1], t[2], e.screen);
        }
        if (what == "held") {
            if (t.size() != 2 || (t[1] != "on" && t[1] != "off")) {
                return std::string("expected 'held on' or 'held off'");
            }
            e.kind = RecordedEvent::Kind::Held;
            e.held = t[1] == "on";
            return std::nullopt;
        }
        if (what == "pad") {
            return gamepad(t, e);
        }
        return "unknown item " + inQuotes(what) +
               " (expected key, mouse, scroll, touch, tilt, click, screen, held or pad)";
    }

    // Needs the word 'pad', one word for each axis and one word for all buttons, hence axes + 2.
    // The sizes come from GamepadState, so a change to its arrays changes what is accepted and
    // makes earlier pad lines invalid.
    static Error gamepad(const std::vector<std::string_view>& t, RecordedEvent& e) {
        e.kind = RecordedEvent::Kind::Gamepad;
        e.pad = GamepadState{};
        if (t.size() == 2 && t[1] == "off") {
            return std::nullopt;
        }
        const size_t axes = e.pad.axes.size();
        const size_t buttons = e.pad.buttons.size();
        const std::string usage = "expected 'pad off' or 'pad' with " + std::to_string(axes) +
                                  " axes from -1 to 1 and " + std::to_string(buttons) + " buttons as 0 or 1";
        // The order matters: the word count is tested before t.back() is used as the button word,
        // and its length before the loop below indexes into it.
        if (t.size() != axes + 2 || t.back().size() != buttons ||
            t.back().find_first_not_of("01") != std::string_view::npos) {
            return usage;
        }
        for (size_t i = 0; i < axes; ++i) {
            const auto v = floatNumber(t[1 + i]);
            if (!v || *v < -1.0f || *v > 1.0f) {
                return usage;
            }
            e.pad.axes[i] = *v;
        }
        for (size_t i = 0; i < buttons; ++i) {
            e.pad.buttons[i] = t.back()[i] == '1';
        }
        e.pad.connected = true;
        return std::nullopt;
    }

    void finish() {
        auto fail = [&](std::string message) { out_.error = ScriptError{lastLine_, std::move(message)}; };
        switch (stage_) {
        case Stage::Magic:
            out_.error = ScriptError{0, "not a Velkora recording (the file is empty)"};
            return;
        case Stage::Version:
        case Stage::Header:
            fail("the recording ends in its header (truncated?)");
            return;
        case Stage::Frames:
            fail("the recording ends after frame " + std::to_string(out_.recording.frames.size()) +
                 " without its 'end' line (truncated?)");
            return;
        case Stage::Ended:
            return;
        }
    }

    std::string_view text_;
    const RecordingExpectations& expect_;
    ParsedRecording out_;
    Stage stage_ = Stage::Magic;
    // The line being handled, stored in settings, files, checks and frames; unlike lastLine_ it
    // skips blank lines and comments.
    int line_ = 0;
    int lastLine_ = 0;
    bool seenData_ = false, seenSeed_ = false, seenNow_ = false, seenScreen_ = false;
    PreferenceStore prefs_{std::filesystem::path()}; // checks preference values as the store reads them
};

} // namespace

// `text` and `expect` need to last only for this call, since the parser that refers to them is a
// temporary.
ParsedRecording parseRecording(std::string_view text, const RecordingExpectations& expect) {
    return Parser(text, expect).run();
}

ParsedRecording loadRecording(const std::filesystem::path& file, const RecordingExpectations& expect) {
    ParsedRecording out;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        out.error = ScriptError{0, "can't read the recording (" + (ec ? ec.message() : "not a file") + ")"};
        return out;
    }
    if (size > Recording::kMaxBytes) {
        out.error = ScriptError{0, "the recording is larger than 512 MiB"};
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        out.error = ScriptError{0, "can't read the recording"};
        return out;
    }
    return parseRecording(text.str(), expect);
}

// ---------------------------------------------------------------- writing

namespace recording_text {

// Compares the axes exactly, without a tolerance, so the smallest movement makes two states
// differ.
bool samePad(const GamepadState& a, const GamepadState& b) {
    return a.connected == b.connected && a.axes == b.axes && a.buttons == b.buttons;
}

// Makes any string a single word of printable ASCII. Blanks, control characters and bytes from
// 0x7F up become \xHH, and so do '#' and ';', which would otherwise start a comment or end an
// item. "Play Button" becomes "Play\x20Button", and a UTF-8 character becomes one escape for each
// of its bytes.
std::string escape(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c > 0x20 && c < 0x7F && c != '#' && c != ';') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The reverse of escape(). Only a double backslash and \xHH are known; any other use of a
// backslash, or one cut off at the end of the word, gives nothing. Characters that did not need
// escaping pass through as they are.
std::optional<std::string> unescape(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            out += word[i];
            continue;
        }
        if (i + 1 < word.size() && word[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // For "\x20" at i = 0 the word must reach index 3, and the digits "20" give byte 32.
        // Adding 3 here and 1 in the loop moves past all four characters.
        const auto byte = i + 3 < word.size() && word[i + 1] == 'x'
                              ? whole<unsigned>(word.substr(i + 2, 2), 16)
                              : std::nullopt;
        if (!byte) {
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
        i += 3;
    }
    return out;
}

// Returns an empty string if toChars() reports an error, as the end pointer is then not used.
std::string number(float v) {
    char buffer[32];
    const auto [end, ec] = toChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string number(double v) {
    char buffer[40];
    const auto [end, ec] = toChars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// The first two lines must stay first and 'frames' last, because the parser goes by that order.
// Settings, preferences and files leave out an empty value together with its blank, which the
// parser reads back as empty. The version and the data fingerprint are written without escaping,
// so they must not contain '#' or a line break, and the fingerprint must be one word.
void appendHeader(std::string& out, const RecordingHeader& h) {
    out += std::string(Recording::kMagic) + " " + std::to_string(Recording::kFormat) + "\n";
    out += "version " + h.version + "\n";
    out += "data " + h.data + "\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    out += "now " + h.now.toString() + "\n";
    out += "screen " + std::to_string(h.screen.x) + " " + std::to_string(h.screen.y) + "\n";
    for (const RecordedSetting& s : h.settings) {
        out += "setting " + escape(s.name);
        if (!s.value.empty()) {
            out += " " + escape(s.value);
        }
        out += "\n";
    }
    for (const PreferenceEntry& p : h.preferences) {
        out += std::string("pref ") + preferenceKindName(p.kind) + " " + escape(p.key);
        if (!p.value.empty()) {
            out += " " + escape(p.value);
        }
        out += "\n";
    }
    for (const RecordedFile& f : h.files) {
        out += "file " + escape(f.name) + " " + std::to_string(f.bytes.size()) + " " + hex32(crc32(f.bytes));
        if (!f.bytes.empty()) {
            out += " " + base64(f.bytes);
        }
        out += "\n";
    }
    out += "frames\n";
}

// Writes the time step, a blank before the first event and "; " before the others, with nothing
// after the last, since the parser refuses an empty item. Without events the line is just the time
// step.
void appendFrame(std::string& out, float dt, std::span<const RecordedEvent> events) {
    out += number(dt);
    for (size_t i = 0; i < events.size(); ++i) {
        out += i == 0 ? " " : "; ";
        appendEvent(out, events[i]);
    }
    out += '\n';
}

// The words are written as they are, so they must contain no blanks, line breaks or '#': the
// parser splits the line into words and cuts it at '#', and the replay would then find different
// words.
void appendCheck(std::string& out, std::uint64_t afterFrames, std::span<const std::string> state) {
    out += "check " + std::to_string(afterFrames);
    for (const std::string& word : state) {
        out += ' ';
        out += word;
    }
    out += '\n';
}

// `frames` must be the number of appendFrame() lines written, or the parser refuses the recording
// as cut.
void appendEnd(std::string& out, std::uint64_t frames) {
    out += "end " + std::to_string(frames) + "\n";
}

} // namespace recording_text

} // namespace engine
