#pragma once

#include "Engine/Core/System.h"
#include "Engine/Platform/Keys.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One timed action of an input script (format: Engine/Script/SCRIPT.md).
struct ScriptAction {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, Tap, TouchDown, TouchMove, TouchUp, Tilt, Click };

    double at = 0.0; // unscaled seconds since launch
    Kind kind = Kind::KeyDown;
    int line = 0; // in the script, for messages
    Key key = Key::Unknown;
    int fingerId = -1;
    glm::vec2 position{0.0f};     // taps and touches (a touch up: where the finger was last)
    glm::vec3 acceleration{0.0f}; // tilt, in g
    std::string path;             // click: object path from its root, "Canvas/Panel/Button"
};

struct ScriptError {
    int line = 0; // 0: the file as a whole
    std::string message;

    // "FILE:LINE: message" (or "FILE: message" for the file as a whole).
    std::string describe(std::string_view source) const;
};

struct ParsedScript {
    std::vector<ScriptAction> actions; // in the order they run: by time, file order for ties
    std::optional<ScriptError> error;  // set: the script was refused as a whole
};

// Plays a timed input script into the runtime's InputState: keys, touches, taps, tilt and
// clicks on UI objects by path. Actions are due when the unscaled time since launch
// (Time::realtimeSinceStartup) reaches their time; a due action is fed before InputState
// applies its queue, so it is seen in the same frame.
class InputScript : public System {
public:
    // Finger ids 0..kMaxFingerId are the script's own touches; taps use kTapFinger.
    static constexpr int kMaxFingerId = 99;
    static constexpr int kTapFinger = 100;

    static ParsedScript parse(std::string_view text);
    static ParsedScript load(const std::filesystem::path& file);

    explicit InputScript(std::vector<ScriptAction> actions);

    int order() const override { return -1100; } // before InputState (-1000)
    void beginFrame(Runtime& runtime) override;

    size_t actionCount() const { return actions_.size(); }
    size_t performedCount() const { return next_; }
    bool finished() const { return next_ >= actions_.size(); }

private:
    void perform(Runtime& runtime, const ScriptAction& action);

    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
};

// Loads the script and adds its player to the runtime. Returns an empty string, or the one-line
// reason the script was refused ("FILE:LINE: message"); nothing is installed then.
std::string installInputScript(Runtime& runtime, const std::filesystem::path& file);

} // namespace engine
