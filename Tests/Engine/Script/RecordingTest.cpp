/*
 * Checks the text format of input recordings: the append functions write header, frames, checks
 * and an end line, and parseRecording must read them back unchanged or refuse them with a line
 * number. Except for the escaping test, each test starts from the good recording of sampleText();
 * linesOf() splits it so that lines can be replaced, inserted or dropped, and joined() puts it
 * together again. The append calls must come in file order, and the frame counts given to
 * appendCheck and appendEnd must match the frames written before them, because the parser compares
 * them.
 */
#include "Engine/Script/Recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A header and three frames with every kind of item, as a recorder writes them.
std::string sampleText() {
    RecordingHeader h;
    h.version = "1.0 build abc";
    h.data = "0badf00d";
    // The largest unsigned 64-bit value; reading it through a double or a signed integer would not
    // bring it back.
    h.seed = 18446744073709551615ull;
    h.now = *LocalDateTime::parse("2027-03-14T09:30:00");
    h.screen = {1920, 1080};
    h.settings = {{"scene", "race", 0}, {"note", "", 0}};
    // The third value holds a blank, '#', ';', a backslash, a line break and UTF-8 bytes. Several
    // of these have a meaning in the line format, so the value survives only if it is escaped; the
    // empty value must survive as well.
    h.preferences = {{"usercash", PreferenceKind::Int, "250"},
                     {"bgmvol", PreferenceKind::Float, "0.1"},
                     {"name with blank", PreferenceKind::String, "a #b; c\\d\n\xc3\xa9"},
                     {"empty", PreferenceKind::String, ""}};
    // The contents include a zero byte, a line break and a blank, which could not stand raw in a
    // line. In base64 the first three bytes 0, 1, 2 become 'AAEC', the text that the truncation
    // test searches for, so changing them breaks that test.
    h.files = {{"CarsData.dat", {0, 1, 2, 0xff, '\n', ' '}, 0}, {"Empty.dat", {}, 0}};
    std::string text;
    recording_text::appendHeader(text, h);

    InputFeed key;
    key.kind = InputFeed::Kind::Key;
    key.down = true;
    key.code = static_cast<std::uint8_t>(Key::Up);
    InputFeed touch;
    touch.kind = InputFeed::Kind::Touch;
    touch.phase = TouchPhase::Canceled;
    touch.fingerId = 110;
    // 1e-7 would become zero if written with a fixed six decimals; the reading test expects it
    // back exactly.
    touch.value = {640.25f, 1e-7f, 0.0f};
    InputFeed mouse;
    mouse.kind = InputFeed::Kind::MouseButton;
    mouse.code = static_cast<std::uint8_t>(MouseButton::Right);
    InputFeed move;
    move.kind = InputFeed::Kind::MouseMove;
    move.value = {-3.5f, 700.0f, 0.0f};
    InputFeed scroll;
    scroll.kind = InputFeed::Kind::Scroll;
    scroll.value = {0.0f, -1.0f, 0.0f};
    InputFeed tilt;
    tilt.kind = InputFeed::Kind::Acceleration;
    tilt.value = {0.1f, -0.98f, 0.333333343f};
    GamepadState pad;
    pad.connected = true;
    pad.axes = {0.5f, -1.0f, 0.0f, 0.25f, -1.0f, 1.0f};
    pad.buttons[static_cast<int>(GamepadButton::X)] = true;

    recording_text::appendFrame(text, 1.0f / 60.0f, {});
    // Covers each kind of item, with the pad once connected and once not. The click path contains
    // ';' and '#', which would split the item or start a comment if they were written unescaped.
    const std::vector<RecordedEvent> second = {RecordedEvent::ofScreen({800, 600}),
                                               RecordedEvent::ofInput(key),
                                               RecordedEvent::ofInput(touch),
                                               RecordedEvent::ofInput(mouse),
                                               RecordedEvent::ofInput(move),
                                               RecordedEvent::ofInput(scroll),
                                               RecordedEvent::ofInput(tilt),
                                               RecordedEvent::ofGamepad(pad),
                                               RecordedEvent::ofHeld(true),
                                               RecordedEvent::ofClick("Canvas/Pause Panel/Resume;#1"),
                                               RecordedEvent::ofGamepad(GamepadState{})};
    // A step of zero makes this line begin with '0 ', the prefix by which the refusal test finds
    // the second frame.
    recording_text::appendFrame(text, 0.0f, second);
    // The check belongs after two frames, so it must be appended before the third one.
    recording_text::appendCheck(text, 2, std::vector<std::string>{"t=0.016666668", "scene=race"});
    recording_text::appendFrame(text, 0.25f, std::vector<RecordedEvent>{RecordedEvent::ofHeld(false)});
    recording_text::appendEnd(text, 3);
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // The text must end with a line break, as sampleText() does, since the next start is
        // computed from the position found here.
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Undoes linesOf(), ending each line with a line break; an empty list gives an empty text, which
// the truncation test uses as its first case.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

TEST(RecordingTest, WhatIsWrittenReadsBackTheSame) {
    const std::string text = sampleText();
    // The second argument holds the version and data that the recording must match. They equal the
    // sample's header here; tests that leave the argument out don't have the two compared.
    const ParsedRecording p = parseRecording(text, {"1.0 build abc", "0badf00d"});
    ASSERT_FALSE(p.error) << p.error->describe("sample");
    const Recording& r = p.recording;
    EXPECT_EQ(r.header.seed, 18446744073709551615ull);
    EXPECT_EQ(r.header.now.toString(), "2027-03-14T09:30:00");
    EXPECT_EQ(r.header.screen, glm::ivec2(1920, 1080));
    ASSERT_EQ(r.header.settings.size(), 2u);
    EXPECT_EQ(r.header.setting("note")->value, "");
    ASSERT_EQ(r.header.preferences.size(), 4u);
    EXPECT_EQ(r.header.preferences[2].key, "name with blank");
    EXPECT_EQ(r.header.preferences[2].value, "a #b; c\\d\n\xc3\xa9");
    EXPECT_EQ(r.header.preferences[3].value, "");
    ASSERT_EQ(r.header.files.size(), 2u);
    EXPECT_EQ(r.header.files[0].bytes, (std::vector<std::uint8_t>{0, 1, 2, 0xff, '\n', ' '}));
    EXPECT_TRUE(r.header.files[1].bytes.empty());

    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_EQ(r.frames[0].dt, 1.0f / 60.0f) << "time steps come back to the bit";
    EXPECT_EQ(r.frames[0].eventCount, 0u);
    // A frame shows just its time step and an event count; the events are fetched through the
    // recording that holds them.
    const auto events = r.eventsOf(r.frames[1]);
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[0].screen, glm::ivec2(800, 600));
    EXPECT_EQ(events[2].input.phase, TouchPhase::Canceled);
    EXPECT_EQ(events[2].input.fingerId, 110);
    EXPECT_EQ(events[2].input.value.y, 1e-7f);
    EXPECT_EQ(events[6].input.value.z, 0.333333343f);
    EXPECT_TRUE(events[7].pad.connected);
    EXPECT_TRUE(events[7].pad.pressed(GamepadButton::X));
    EXPECT_EQ(events[7].pad.axes[3], 0.25f);
    EXPECT_EQ(events[9].path, "Canvas/Pause Panel/Resume;#1");
    EXPECT_FALSE(events[10].pad.connected);
    ASSERT_EQ(r.checks.size(), 1u);
    // Counts frames rather than naming an index: 2 means after the frame at index 1.
    EXPECT_EQ(r.checks[0].afterFrames, 2u);
    EXPECT_EQ(r.checks[0].state, (std::vector<std::string>{"t=0.016666668", "scene=race"}));

    // Rewritten from what was read, the text is the same: nothing is lost on the way.
    std::string again;
    recording_text::appendHeader(again, r.header);
    // Walks through the checks alongside the frames. The check with afterFrames 2 is written when
    // i is 1, straight after the second frame, which is where sampleText() put it.
    size_t check = 0;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        recording_text::appendFrame(again, r.frames[i].dt, r.eventsOf(r.frames[i]));
        if (check < r.checks.size() && r.checks[check].afterFrames == i + 1) {
            recording_text::appendCheck(again, i + 1, r.checks[check++].state);
        }
    }
    recording_text::appendEnd(again, r.frames.size());
    // Comparing the whole text also covers what is not asserted one by one above, such as the
    // scroll and mouse items: a value lost in reading would be missing here.
    EXPECT_EQ(again, text);
}

TEST(RecordingTest, PeopleMayCommentBlankOrEndLinesTheirWay) {
    std::vector<std::string> lines = linesOf(sampleText());
    // Goes in after the first line, because the format line has to stay first.
    lines.insert(lines.begin() + 1, "# made on the test bench");
    lines.insert(lines.end() - 1, "   ");
    // Relies on the blank line inserted just before: the text now ends with last frame, blank
    // line, end line, so size() - 3 is the last frame.
    lines[lines.size() - 3] += "   # the last frame";
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\r\n";
    }
    // Two calls, for the '\n' and then the '\r' of the last line.
    text.pop_back();
    text.pop_back(); // and no line break after the end line
    const ParsedRecording p = parseRecording(text);
    ASSERT_FALSE(p.error) << p.error->describe("sample");
    EXPECT_EQ(p.recording.frames.size(), 3u);
}

// Every way a line can be wrong: the line named and what the message says.
TEST(RecordingTest, RefusesWhatDoesNotFitNamingTheLine) {
    const std::vector<std::string> good = linesOf(sampleText());
    // Returns the 0-based index of the first line with the given prefix. A lambda that returns a
    // value can't use ASSERT, so a miss is recorded as a failure and index 0 is returned.
    auto lineOf = [&](const std::string& start) {
        for (size_t i = 0; i < good.size(); ++i) {
            if (good[i].rfind(start, 0) == 0) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no line starts with " << start;
        return 0;
    };
    // The blank in the prefix matters: the first frame's step also begins with '0', but a point
    // follows it.
    const int frame2 = lineOf("0 ");
    struct Case {
        int index;           // the line replaced (0-based), or -1 to append
        std::string line;    // its new text ("" removes it)
        std::string message; // a part of the message
    };
    // Each row spoils one line of an otherwise good recording, so the reported line can be traced
    // to it. Some texts are wrong only where they stand: 'seed 2' is well formed but replaces
    // 'frames' below the real seed line, and 'check 5' follows just two frames.
    const std::vector<Case> cases = {
        {0, "velkora-script 1", "not a Velkora recording"},
        {0, "velkora-recording 2", "format '2' is not one this build reads"},
        {1, "version 1.1 build xyz", "recorded by Velkora '1.1 build xyz', but this is '1.0 build abc'"},
        {1, "seed 1", "the second line must be 'version'"},
        {lineOf("data"), "data 12345678", "recorded with other game data"},
        {lineOf("seed"), "seed -1", "not a whole number"},
        {lineOf("seed"), "", "the header has no 'seed' line"},
        {lineOf("now"), "now 2027-02-30T00:00:00", "not a valid date-time"},
        {lineOf("screen"), "screen 0 720", "from 1 to 16384"},
        {lineOf("setting scene"), "setting scene r\\q", "escaped words"},
        {lineOf("pref int"), "pref int usercash lots", "which is not one"},
        {lineOf("pref int"), "pref bool usercash 1", "pref int|float|string"},
        {lineOf("file CarsData"), "file ../prefs.txt 0 00000000", "not a plain file name"},
        {lineOf("file Empty"), "file Empty.dat 0 00000001", "damaged"},
        {lineOf("frames"), "frames now", "expected 'frames'"},
        {lineOf("frames"), "seed 2", "a second 'seed' line"},
        {lineOf("frames"), "tempo 3", "unknown header line 'tempo'"},
        {frame2, "abc key down Up", "must begin with its time step"},
        {frame2, "1.5", "outside 0 to 1 seconds"},
        {frame2, "-0.01", "outside 0 to 1 seconds"},
        {frame2, "0.1 key down Jump", "key name"},
        {frame2, "0.1 key down Up;", "an empty item"},
        {frame2, "0.1 touch hover 1 2 3", "touch down|move|up|cancel"},
        {frame2, "0.1 touch down -1 2 3", "a finger from 0 to 1000000"},
        {frame2, "0.1 touch down 1 2 nan", "not a finite float"},
        {frame2, "0.1 tilt 1 2", "tilt X Y Z"},
        {frame2, "0.1 mouse down thumb", "mouse down|up"},
        {frame2, "0.1 pad 0 0 0 0 0 2 000000000000000", "axes from -1 to 1"},
        {frame2, "0.1 pad 0 0 0 0 0 0 0101", "15 buttons"},
        {frame2, "0.1 click", "expected 'click PATH'"},
        {frame2, "0.1 held maybe", "held on"},
        {frame2, "0.1 jump", "unknown item 'jump'"},
        {lineOf("check"), "check 5 t=1", "this check is for frame 5 but follows frame 2"},
        {lineOf("end"), "end 4", "counts 4 frames but the recording has 3"},
        {-1, "0.1", "nothing may follow the 'end' line"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = good;
        // The table counts lines from 0, the parser from 1.
        int line = c.index + 1;
        if (c.index < 0) {
            lines.push_back(c.line);
            line = static_cast<int>(lines.size());
        } else if (c.line.empty()) {
            lines.erase(lines.begin() + c.index);
            line = lineOf("frames"); // the requirement is checked where the header ends, now a line up
        } else {
            lines[static_cast<size_t>(c.index)] = c.line;
        }
        const ParsedRecording p = parseRecording(joined(lines), {"1.0 build abc", "0badf00d"});
        ASSERT_TRUE(p.error) << c.line;
        EXPECT_EQ(p.error->line, line) << c.line << ": " << p.error->message;
        EXPECT_NE(p.error->message.find(c.message), std::string::npos) << c.line << ": " << p.error->message;
        // The frames before the bad line were fine on their own, but must not be handed out with
        // an error.
        EXPECT_TRUE(p.recording.frames.empty()) << "a refused recording holds nothing";
    }
}

TEST(RecordingTest, TruncatedAnywhereIsRefusedAtItsLastLine) {
    const std::string text = sampleText();
    const std::vector<std::string> lines = linesOf(text);
    for (size_t keep = 0; keep < lines.size(); ++keep) {
        const std::vector<std::string> head(lines.begin(), lines.begin() + static_cast<long>(keep));
        const ParsedRecording p = parseRecording(joined(head));
        ASSERT_TRUE(p.error) << "kept " << keep << " lines";
        EXPECT_EQ(p.error->line, static_cast<int>(keep)) << p.error->message;
        EXPECT_NE(p.error->message.find(keep == 0 ? "empty" : "truncated"), std::string::npos)
            << p.error->message;
    }
    // Cut inside a line: the frame count of the end line, a base64 file, a frame.
    for (const size_t cut : {text.size() - 2, text.find("AAEC") + 2, text.rfind("0.25") + 2}) {
        // The cuts drop the end line's count along with its line break, split a four-character
        // base64 group in the middle, and leave just '0.' of the last frame's step. Only the
        // refusal is checked, not its message.
        const ParsedRecording p = parseRecording(text.substr(0, cut));
        EXPECT_TRUE(p.error) << "cut at byte " << cut;
    }
}

TEST(RecordingTest, WordsEscapeEveryByteThatCouldBreakALine) {
    std::string all;
    // Takes in all 256 byte values, so zero, control characters and bytes that are not valid UTF-8
    // are covered too.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string word = recording_text::escape(all);
    // Any of these left in a word would end it early, end the line, start a comment or begin a new
    // item.
    EXPECT_EQ(word.find_first_of(" \t\r\n#;"), std::string::npos);
    EXPECT_EQ(recording_text::unescape(word), all);
    // In turn: a backslash alone, one hex digit too few, digits that are not hex, an unknown
    // escape letter, and a backslash with nothing after it. Each must be refused, not passed
    // through as it stands.
    for (const char* bad : {"\\", "\\x4", "\\xzz", "\\q", "a\\"}) {
        EXPECT_FALSE(recording_text::unescape(bad)) << bad;
    }
}

} // namespace
} // namespace engine
