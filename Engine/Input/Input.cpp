/*
 * Answers input queries by forwarding them to the InputState of the current runtime. Each call
 * goes through state() again and keeps no pointer, so a change of runtime takes effect at once.
 * Without a runtime or an InputState, queries return a fixed fallback and the setter does nothing,
 * so callers need no check of their own.
 */
#include "Engine/Input/Input.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <string>

namespace engine {

InputState* Input::state() {
    // hasCurrent() is tested first, so current() is reached only when there is a runtime; the
    // lookup may still give null.
    return Runtime::hasCurrent() ? Runtime::current().findSystem<InputState>() : nullptr;
}

bool Input::getKey(Key key) {
    const InputState* s = state();
    return s && s->key(key);
}
bool Input::getKeyDown(Key key) {
    const InputState* s = state();
    return s && s->keyDown(key);
}
bool Input::getKeyUp(Key key) {
    const InputState* s = state();
    return s && s->keyUp(key);
}
bool Input::anyKey() {
    const InputState* s = state();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    const InputState* s = state();
    return s && s->anyKeyDown();
}

glm::vec2 Input::mousePosition() {
    const InputState* s = state();
    return s ? s->mousePosition() : glm::vec2(0.0f);
}
bool Input::getMouseButton(MouseButton button) {
    const InputState* s = state();
    return s && s->mouseButton(button);
}
bool Input::getMouseButtonDown(MouseButton button) {
    const InputState* s = state();
    return s && s->mouseButtonDown(button);
}
bool Input::getMouseButtonUp(MouseButton button) {
    const InputState* s = state();
    return s && s->mouseButtonUp(button);
}
glm::vec2 Input::mouseScrollDelta() {
    const InputState* s = state();
    return s ? s->mouseScrollDelta() : glm::vec2(0.0f);
}
bool Input::mousePresent() {
    const InputState* s = state();
    return s && s->mousePresent();
}

int Input::touchCount() {
    const InputState* s = state();
    return s ? s->touchCount() : 0;
}

Touch Input::getTouch(int index) {
    const InputState* s = state();
    // A missing state counts as zero touches, so the check below turns every index away and s is
    // not dereferenced when null.
    const int count = s ? s->touchCount() : 0;
    if (index < 0 || index >= count) {
        Log::warning("Input::getTouch: index " + std::to_string(index) + " is out of range (" +
                     std::to_string(count) + " touches)");
        return Touch{};
    }
    return s->touches()[static_cast<size_t>(index)];
}

glm::vec3 Input::acceleration() {
    const InputState* s = state();
    return s ? s->acceleration() : glm::vec3(0.0f);
}

bool Input::simulateMouseWithTouches() {
    const InputState* s = state();
    // The fallback is true here, unlike the false or zero of the other queries.
    return s ? s->simulateMouseWithTouches() : true;
}
void Input::setSimulateMouseWithTouches(bool on) {
    if (InputState* s = state()) {
        s->setSimulateMouseWithTouches(on);
    }
}

} // namespace engine
