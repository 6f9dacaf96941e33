#pragma once

#include "Engine/Input/InputState.h"

namespace engine {

// Static reading facade over the current runtime's InputState. Without a runtime or without
// an InputState system every query reports nothing held and no touches. The phone's back
// button arrives as Key::Escape.
class Input {
public:
    static bool getKey(Key key);
    static bool getKeyDown(Key key); // true in exactly one frame per press
    static bool getKeyUp(Key key);   // true in exactly one frame per release
    static bool anyKey();
    static bool anyKeyDown();

    static glm::vec2 mousePosition(); // framebuffer pixels, origin top-left
    static bool getMouseButton(MouseButton button);
    static bool getMouseButtonDown(MouseButton button);
    static bool getMouseButtonUp(MouseButton button);
    static glm::vec2 mouseScrollDelta();
    static bool mousePresent();

    static int touchCount();
    // Touch i of touchCount(); an index out of range logs a warning and gives a canceled
    // touch with id -1.
    static Touch getTouch(int index);

    static glm::vec3 acceleration();

    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool on);

    // The current runtime's input state, or nullptr.
    static InputState* state();
};

} // namespace engine
