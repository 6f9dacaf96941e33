#pragma once

#include "App/CommandLine.h"
#include "Engine/Platform/Gamepad.h"
#include "Engine/Platform/InputEvent.h"
#include "Engine/Platform/Keys.h"
#include "Engine/Platform/PlatformWindow.h"

#include <array>
#include <chrono>
#include <memory>
#include <span>
#include <string>

namespace engine {
class InputRecorder;
class InputState;
class Renderer;
class Runtime;
class SceneRenderer;
} // namespace engine

namespace velkora::app {

// Gamepads play the game partly through the keyboard keys it reads:
//   d-pad left/right                              -> Left / Right (steering)
//   right trigger, A or d-pad up                  -> Up (gas)
//   left trigger, B or d-pad down                 -> Down (brake)
//   Start or Back                                 -> Escape (back / pause)
// and partly by the merged pad state handed to the input (InputState::gamepad): the left stick
// steers in proportion, X or the right bumper fires the nitro, Y or the left bumper honks
// (read by the game's input, so remapped keys leave them alone).
// A mapped key is down while the keyboard or any pad holds it, so neither side releases what
// the other still holds. Triggers (-1 released .. 1 pressed) press past 60 % of their travel
// and release under 40 %.
class GamepadKeys {
public:
    static constexpr std::array<engine::Key, 5> kMappedKeys = {
        engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down, engine::Key::Escape};
    static bool isMapped(engine::Key key);

    // A keyboard event: mapped keys go through the merge, everything else straight to input.
    void feed(const engine::InputEvent& event, engine::InputState& input);
    // This frame's pads (disconnected ones count as released).
    void feedPads(std::span<const engine::GamepadState> pads, engine::InputState& input);
    // Forgets every held key (the window lost the focus and the input released them all).
    void reset();

    bool padHolds(engine::Key key) const { return pad_[index(key)]; }

private:
    static std::size_t index(engine::Key key) { return static_cast<std::size_t>(key); }
    void set(std::array<bool, static_cast<int>(engine::Key::Count)>& side, engine::Key key, bool down,
             engine::InputState& input);

    std::array<bool, static_cast<int>(engine::Key::Count)> keyboard_{};
    std::array<bool, static_cast<int>(engine::Key::Count)> pad_{};
    bool gasTrigger_ = false, brakeTrigger_ = false;
};

// Holds the game while the window is in the background: time scale 0 and the audio listener
// paused, both put back as they were when the window comes back. Values the game writes
// meanwhile (a non-zero time scale, an unpaused listener) become the ones put back, so the
// game's own pause and resume are kept rather than fought.
class FocusHold {
public:
    void update(bool hold, engine::Runtime& runtime);
    bool holding() const { return holding_; }

private:
    bool holding_ = false;
    float savedTimeScale_ = 1.0f;
    bool savedListenerPaused_ = false;
};

// Holds a window's frames to the display's refresh when the swap does not wait for it (vsync
// ignored, as under Xvfb or with some drivers), so the game does not spin a core drawing frames
// nobody sees. While shown frames come at the refresh or slower (the swap waits, or the frame is
// slow), it never waits. Once frames have come clearly faster than the refresh a few times in a
// row, each frame is held back to its slot of the refresh's clock: steady pacing, no drift, and
// a late frame restarts the clock instead of hurrying the ones after it.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kUnknownRefreshHz = 60;
    // Frames shorter than this share of the period count as "not waited for by the swap".
    static constexpr double kFastShare = 0.8;
    static constexpr int kFastFramesToLimit = 3;

    // refreshHz <= 0: unknown, kUnknownRefreshHz.
    explicit FrameLimiter(int refreshHz = 0);
    void setRefreshRate(int refreshHz);
    Clock::duration period() const { return period_; }
    bool limiting() const { return limiting_; }

    // A frame was shown at `now`: how long to wait before the next frame begins (zero when none).
    Clock::duration afterFrame(Clock::time_point now);

private:
    Clock::duration period_;
    bool started_ = false;
    bool limiting_ = false;
    int fastFrames_ = 0;
    Clock::time_point last_;
    Clock::time_point slot_; // when the next frame may begin, while limiting
};

// The game in a desktop window (or the browser page's canvas): the window (title "Velkora",
// 1280 x 720, resizable, vsync, F11 toggles fullscreen), its OpenGL ES renderer and a
// SceneRenderer on the runtime. Each frame: poll the window, feed keys, mouse, scroll, touches,
// motion and gamepads into the InputState, keep the runtime's screen size equal to the
// framebuffer (the last non-empty one while minimised), hold the game while the window has no
// focus, run the frame on the real frame time (clamped to kMaxFrameSeconds; --dt replaces it with
// a fixed step), take the --screenshot, swap (the first swap opens the sound device: until then the
// mix keeps time silently), and on real time hold the frame rate to the
// display's refresh (FrameLimiter; the browser paces its frames itself). A minimised window draws
// nothing and waits a refresh period between frames. The run ends when the game quits, the close
// button is pressed or --quit-after is reached (on the runtime's unscaled time, which a time scale
// of 0 does not stop); the caller then shuts the runtime down as for any quit, which saves.
class WindowedRun {
public:
    static constexpr float kMaxFrameSeconds = 0.25f;

    // nullptr and a one-line reason when no window or renderer can be made. `startedAt`, when the
    // game started, is what the log's "first frame on screen" line counts from.
    static std::unique_ptr<WindowedRun>
    open(engine::Runtime& runtime, std::string* error = nullptr,
         std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now());
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // One frame; false (and nothing run) once the run is over. With a recorder, it is told
    // before the frame whether the window holds the game.
    bool frame(const RunOptions& options, engine::InputRecorder* recorder = nullptr);
    // Holds the game at once, for a page whose frames stop while it is hidden.
    void holdNow();
    // Writes the --screenshot once the run's time has reached --at.
    void screenshot(const RunOptions& options);
    // Opens the sound device (only the first call does), for a loop of its own after its first swap.
    void openAudioOnce();

    engine::Runtime& runtime() { return runtime_; }

    engine::PlatformWindow& window() { return *window_; }
    engine::Renderer& renderer() { return *renderer_; }
    engine::SceneRenderer& sceneRenderer() { return *sceneRenderer_; }

private:
    explicit WindowedRun(engine::Runtime& runtime);
    void pollInput();
    void followScreenSize();
    float nextFrameSeconds(const RunOptions& options);

    engine::Runtime& runtime_;
    std::unique_ptr<engine::PlatformWindow> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::SceneRenderer* sceneRenderer_ = nullptr;
    GamepadKeys gamepadKeys_;
    FocusHold focusHold_;
    FrameLimiter limiter_;
    bool hadFocus_ = false;
    bool screenshotDone_ = false;
    bool started_ = false;
    bool frameShown_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point lastFrame_;
};

} // namespace velkora::app
