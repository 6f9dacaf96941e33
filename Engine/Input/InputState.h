#pragma once

#include "Engine/Core/System.h"
#include "Engine/Platform/Gamepad.h"
#include "Engine/Platform/InputEvent.h"
#include "Engine/Platform/Keys.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame. Positions are in framebuffer pixels,
// origin top-left, y down (the UI's coordinates).
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // since the previous frame
    glm::vec2 startPosition{0.0f}; // where the finger went down
    TouchPhase phase = TouchPhase::Canceled;
};

// One input event as it was fed, before the frame applies it (what a recording keeps).
struct InputFeed {
    enum class Kind : std::uint8_t { Key, MouseButton, MouseMove, Scroll, Touch, Acceleration };
    Kind kind = Kind::Key;
    bool down = false;
    std::uint8_t code = 0; // key or mouse button
    TouchPhase phase = TouchPhase::Began;
    int fingerId = 0;
    glm::vec3 value{0.0f}; // position (x, y), scroll or acceleration
};

class Runtime;

// Told of everything fed to an InputState, in order, and of the start of each frame's input
// (before the frame applies what was fed since the last one): input recordings listen here.
class InputObserver {
public:
    virtual void inputFed(const InputFeed& feed) = 0;
    virtual void inputFrameStarting(Runtime& runtime) = 0;

protected:
    ~InputObserver() = default;
};

// Keys, mouse, touches and the device's acceleration as seen by one frame.
//
// Backends, --script and the autopilot feed events at any time; they are queued and applied
// at the start of the next frame (beginFrame). A key, mouse button or touch changes at most
// once per frame: a key that goes down and up before a frame starts is down in that frame and
// up in the next, so every press is seen by getKeyDown and getKeyUp. Later events of the same
// key (or of the mouse, or of the same finger) wait with it, so their order holds.
//
// With simulateMouseWithTouches on (the default) the first finger that touches the screen
// while no other finger is down also drives the pointer: the mouse position follows it and
// the left button is held while it stays down. That finger's pointer ends with it; a finger
// that is still down then does not take over until a new finger begins. A real mouse is only
// reported as present (mousePresent) once a mouse event was fed.
class InputState : public System {
public:
    static constexpr int kKeyCount = static_cast<int>(Key::Count);
    static constexpr int kMouseButtonCount = 4;

    InputState();

    // Runs before the other systems so they see this frame's input.
    int order() const override { return -1000; }
    void beginFrame(Runtime& runtime) override;

    // ---- feeding (applied at the start of the next frame) ----
    void feedKey(Key key, bool down);
    void feedMouseButton(MouseButton button, bool down);
    void feedPointer(glm::vec2 position);            // mouse move
    void feedPointer(glm::vec2 position, bool down); // move, then the left button
    void feedScroll(glm::vec2 offset);
    // Began for a new finger id, then Moved, then Ended or Canceled. Stationary is worked out
    // per frame and is not fed. Inconsistent events (a move of an unknown finger, a second
    // Began for a finger that is down) are logged and dropped when applied.
    void feedTouch(int fingerId, glm::vec2 position, TouchPhase phase);
    void setAcceleration(glm::vec3 acceleration);
    // The gamepads' merged state (sticks and buttons), read from the next frame on.
    void setGamepad(const GamepadState& pad);
    // What setGamepad gave last, which the next frame reads.
    const GamepadState& pendingGamepad() const { return pendingGamepad_; }
    // One event from the window (desktop or browser page). A lost focus releases every held key
    // and button.
    void feed(const InputEvent& event);
    // Queues the release of every held key and mouse button and the cancel of every touch.
    void releaseAll();
    // Queues an event as a feeder above made it (a recording played back); out-of-range key
    // and button codes are dropped as the feeders drop them.
    void feed(const InputFeed& feed);

    // At most one observer; nullptr removes it. It must outlive its registration.
    void setObserver(InputObserver* observer) { observer_ = observer; }

    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void setSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

    // ---- this frame ----
    bool key(Key key) const;
    bool keyDown(Key key) const;
    bool keyUp(Key key) const;
    // The press of a held key was taken by whoever asked (a dialog waiting for a key): its
    // release is not reported by keyUp, so it cannot also close what stands behind the dialog.
    // A key that is not held is left as it is.
    void claimKey(Key key);
    bool anyKey() const;     // a key or mouse button is held
    bool anyKeyDown() const; // a key or mouse button went down this frame

    glm::vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(MouseButton button) const;
    bool mouseButtonDown(MouseButton button) const;
    bool mouseButtonUp(MouseButton button) const;
    glm::vec2 mouseScrollDelta() const { return scroll_; }
    bool mousePresent() const { return mousePresent_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Fingers in the order they went down; ended and canceled ones stay for their last frame.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* findTouch(int fingerId) const;

    // In units of g; x sideways (right positive), as the device reports it.
    glm::vec3 acceleration() const { return acceleration_; }

    // The gamepads as the desktop window last reported them; not connected without one.
    const GamepadState& gamepad() const { return gamepad_; }
    // A pad button that went down this frame.
    bool gamepadButtonDown(GamepadButton button) const {
        return gamepad_.pressed(button) && !previousGamepad_.pressed(button);
    }

    // Number of queued events not yet applied (for tests and diagnostics).
    size_t pendingEventCount() const { return queue_.size(); }

private:
    using Queued = InputFeed;

    void enqueue(const Queued& e);

    // Applies one event; false when it must wait for the next frame.
    bool apply(const Queued& e);
    bool applyTouch(const Queued& e);
    bool fingerDeferred(int fingerId) const;
    void setMouseButton(int index, bool down);
    void simulatePointerFromTouches();
    Touch* touchById(int fingerId);

    std::vector<Queued> queue_;
    std::vector<Queued> deferred_;

    std::bitset<kKeyCount> held_, down_, up_, changed_, keyDeferred_, claimed_;
    std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{}, mouseChanged_{};
    bool mouseDeferred_ = false;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 scroll_{0.0f};
    bool mousePresent_ = false;

    std::vector<Touch> touches_;
    std::vector<glm::vec2> frameStart_; // position of each touch at the start of the frame
    std::vector<int> fingerDeferred_;
    int primaryFinger_ = -1; // finger that drives the simulated pointer
    bool simulateMouse_ = true;

    glm::vec3 acceleration_{0.0f};
    GamepadState gamepad_, previousGamepad_, pendingGamepad_;
    InputObserver* observer_ = nullptr;
};

} // namespace engine
