#pragma once

#include "Engine/Core/Clock.h"
#include "Engine/Input/InputState.h"
#include "Engine/Platform/Gamepad.h"
#include "Engine/Script/InputScript.h"
#include "Engine/Storage/PreferenceStore.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a frame of a recording changes, in the order it happened (format: Engine/Script/RECORDING.md).
struct RecordedEvent {
    enum class Kind : std::uint8_t {
        Input,   // fed to the InputState (keys, mouse, scroll, touches, tilt)
        Click,   // a click UiSystem::sendClick delivered
        Screen,  // the screen size the frame runs at, from this frame on
        Held,    // the game held (window in the background), from this frame on
        Gamepad, // the gamepads' merged state (InputState::setGamepad), from this frame on
    };
    Kind kind = Kind::Input;
    InputFeed input;
    std::string path; // Click: the object's path from its root
    glm::ivec2 screen{0};
    bool held = false;
    GamepadState pad;

    static RecordedEvent ofInput(const InputFeed& feed);
    static RecordedEvent ofClick(std::string path);
    static RecordedEvent ofScreen(glm::ivec2 size);
    static RecordedEvent ofHeld(bool held);
    static RecordedEvent ofGamepad(const GamepadState& pad);
};

struct RecordedFrame {
    float dt = 0.0f; // the frame's unscaled time step
    std::uint32_t firstEvent = 0;
    std::uint32_t eventCount = 0;
    int line = 0;
};

// The state after a number of frames; a replay must reach the same.
struct RecordedCheck {
    std::uint64_t afterFrames = 0;
    std::vector<std::string> state; // NAME=VALUE words
    int line = 0;
};

// A setting of the application that changes play ("scene", "ads", ...), kept as text.
struct RecordedSetting {
    std::string name;
    std::string value;
    int line = 0;
};

// A file of the data folder as it was at launch.
struct RecordedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    int line = 0;
};

// Everything a replay needs before its first frame.
struct RecordingHeader {
    std::string version; // the build that made it
    std::string data;    // fingerprint of the game data it was made with
    std::uint64_t seed = 0;
    LocalDateTime now;            // the local clock at launch
    glm::ivec2 screen{1280, 720}; // at launch
    std::vector<RecordedSetting> settings;
    std::vector<PreferenceEntry> preferences; // the whole store at launch
    std::vector<RecordedFile> files;

    const RecordedSetting* setting(std::string_view name) const;
};

// What a replay insists on: a recording of another build or other game data is refused at its
// version or data line (an empty expectation accepts any).
struct RecordingExpectations {
    std::string version;
    std::string data;
};

struct Recording {
    // The format number of the first line; another one is refused.
    static constexpr int kFormat = 1;
    static constexpr std::string_view kMagic = "velkora-recording";
    static constexpr std::uintmax_t kMaxBytes = 512u << 20;
    static constexpr std::size_t kMaxFileBytes = 16u << 20; // one data-folder file
    static constexpr float kMaxFrameSeconds = 1.0f;

    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    std::vector<RecordedEvent> events;
    std::vector<RecordedCheck> checks; // in frame order
    int endLine = 0;

    std::span<const RecordedEvent> eventsOf(const RecordedFrame& frame) const {
        return std::span<const RecordedEvent>(events).subspan(frame.firstEvent, frame.eventCount);
    }
};

struct ParsedRecording {
    Recording recording;
    std::optional<ScriptError> error; // set: refused as a whole, nothing else holds
};

ParsedRecording parseRecording(std::string_view text, const RecordingExpectations& expect = {});
ParsedRecording loadRecording(const std::filesystem::path& file, const RecordingExpectations& expect = {});

// The text of a recording, piece by piece as a run goes (each call appends whole lines).
namespace recording_text {
void appendHeader(std::string& out, const RecordingHeader& header);
void appendFrame(std::string& out, float dt, std::span<const RecordedEvent> events);
void appendCheck(std::string& out, std::uint64_t afterFrames, std::span<const std::string> state);
void appendEnd(std::string& out, std::uint64_t frames);

bool samePad(const GamepadState& a, const GamepadState& b);

// A word of the file: printable ASCII but blank, '\', '#' and ';' as itself, "\\" for a
// backslash, every other byte as \xHH; so a word never holds a blank or ends a line.
std::string escape(std::string_view raw);
std::optional<std::string> unescape(std::string_view word);
// The shortest text that reads back as the same number.
std::string number(float v);
std::string number(double v);
} // namespace recording_text

} // namespace engine
