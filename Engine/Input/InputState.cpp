/*
 * Collects input events as they arrive and turns them into a stable picture of keys, mouse,
 * touches and acceleration for one frame. The feeders check an event and append it to a queue; at
 * the start of a frame that queue is applied in order, and an event that would hide an earlier
 * change goes back into the queue for the next frame. Touches are then mapped onto the mouse
 * pointer, which needs their final phases. The query methods read only the applied state, so a fed
 * event stays invisible to them until the next beginFrame.
 */
#include "Engine/Input/InputState.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

// Guards each index into the key bitsets, so the query methods answer false for Key::Unknown or an
// out-of-range value.
bool validKey(Key key) {
    return key != Key::Unknown && static_cast<int>(key) < InputState::kKeyCount;
}

const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

// An ended touch stays in touches_ for one more frame, so finding an id there does not mean that
// the finger is down.
bool isOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

} // namespace

// The reserved sizes only save early reallocations; they are not limits, and more events or
// fingers still fit.
InputState::InputState() {
    queue_.reserve(64);
    deferred_.reserve(16);
    touches_.reserve(10);
    frameStart_.reserve(10);
    fingerDeferred_.reserve(10);
}

// ---------------------------------------------------------------- feeding

void InputState::feedKey(Key key, bool down) {
    if (key == Key::Unknown) {
        return; // keys the engine does not map carry no meaning for the game
    }
    if (!validKey(key)) {
        Log::warning("Input: key code " + std::to_string(static_cast<int>(key)) +
                     " is out of range; ignored");
        return;
    }
    Queued e;
    e.kind = Queued::Kind::Key;
    e.code = static_cast<std::uint8_t>(key);
    e.down = down;
    enqueue(e);
}

void InputState::feedMouseButton(MouseButton button, bool down) {
    if (static_cast<int>(button) >= kMouseButtonCount) {
        Log::warning("Input: mouse button " + std::to_string(static_cast<int>(button)) +
                     " is out of range; ignored");
        return;
    }
    Queued e;
    e.kind = Queued::Kind::MouseButton;
    e.code = static_cast<std::uint8_t>(button);
    e.down = down;
    enqueue(e);
}

void InputState::feedPointer(glm::vec2 position) {
    Queued e;
    e.kind = Queued::Kind::MouseMove;
    e.value = glm::vec3(position, 0.0f);
    enqueue(e);
}

// The move goes first because apply holds back moves that follow a button change; in the other
// order the press would be seen at the old position.
void InputState::feedPointer(glm::vec2 position, bool down) {
    feedPointer(position);
    feedMouseButton(MouseButton::Left, down);
}

void InputState::feedScroll(glm::vec2 offset) {
    Queued e;
    e.kind = Queued::Kind::Scroll;
    e.value = glm::vec3(offset, 0.0f);
    enqueue(e);
}

void InputState::feedTouch(int fingerId, glm::vec2 position, TouchPhase phase) {
    if (phase == TouchPhase::Stationary) {
        Log::warning("Input: touch " + std::to_string(fingerId) +
                     " fed as Stationary; that phase is worked out per frame, ignored");
        return;
    }
    if (fingerId < 0) {
        Log::warning("Input: touch id " + std::to_string(fingerId) + " is negative; ignored");
        return;
    }
    Queued e;
    e.kind = Queued::Kind::Touch;
    e.fingerId = fingerId;
    e.phase = phase;
    e.value = glm::vec3(position, 0.0f);
    enqueue(e);
}

void InputState::setAcceleration(glm::vec3 acceleration) {
    Queued e;
    e.kind = Queued::Kind::Acceleration;
    e.value = acceleration;
    enqueue(e);
}

// Every feeder ends here, so the observer hears events in queue order, and only those that passed
// the feeders' checks.
void InputState::enqueue(const Queued& e) {
    queue_.push_back(e);
    if (observer_) {
        observer_->inputFed(e);
    }
}

// Kinds that carry a code or finger id go back through their feeder to be checked again; the
// others hold only a value and are queued unchanged.
void InputState::feed(const InputFeed& e) {
    switch (e.kind) {
    case InputFeed::Kind::Key:
        feedKey(static_cast<Key>(e.code), e.down);
        return;
    case InputFeed::Kind::MouseButton:
        feedMouseButton(static_cast<MouseButton>(e.code), e.down);
        return;
    case InputFeed::Kind::Touch:
        feedTouch(e.fingerId, glm::vec2(e.value), e.phase);
        return;
    case InputFeed::Kind::MouseMove:
    case InputFeed::Kind::Scroll:
    case InputFeed::Kind::Acceleration:
        enqueue(e);
        return;
    }
}

// This state is not queued and the observer is not told of it: a second call before the next frame
// simply replaces the first.
void InputState::setGamepad(const GamepadState& pad) {
    pendingGamepad_ = pad;
}

void InputState::feed(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::KeyDown:
        // After releaseAll a repeat from a key still physically down would otherwise count as a
        // new press.
        if (!event.repeat) {
            feedKey(event.key, true);
        }
        break;
    case InputEvent::Type::KeyUp:
        feedKey(event.key, false);
        break;
    case InputEvent::Type::MouseMove:
        feedPointer(event.position);
        break;
    case InputEvent::Type::MouseDown:
        feedPointer(event.position);
        feedMouseButton(event.button, true);
        break;
    case InputEvent::Type::MouseUp:
        feedPointer(event.position);
        feedMouseButton(event.button, false);
        break;
    case InputEvent::Type::Scroll:
        feedScroll(event.scroll);
        break;
    case InputEvent::Type::FocusLost:
        releaseAll();
        break;
    case InputEvent::Type::FocusGained:
        break;
    case InputEvent::Type::TouchDown:
        feedTouch(event.finger, event.position, TouchPhase::Began);
        break;
    case InputEvent::Type::TouchMove:
        feedTouch(event.finger, event.position, TouchPhase::Moved);
        break;
    case InputEvent::Type::TouchUp:
        feedTouch(event.finger, event.position, TouchPhase::Ended);
        break;
    case InputEvent::Type::TouchCancel:
        feedTouch(event.finger, event.position, TouchPhase::Canceled);
        break;
    case InputEvent::Type::Motion:
        setAcceleration(event.acceleration);
        break;
    }
}

void InputState::releaseAll() {
    // What is held once the queue has run: the current state with the queued changes on top.
    std::bitset<kKeyCount> keys = held_;
    std::array<bool, kMouseButtonCount> buttons = mouseHeld_;
    std::vector<int> fingers;
    for (const Touch& t : touches_) {
        if (!isOver(t.phase)) {
            fingers.push_back(t.fingerId);
        }
    }
    // Replaying the queue on copies finds what will be held at its end: a held key whose release
    // is already queued gets no second one, while a press still waiting does get its release. The
    // releases are fed only after this loop, since feeding appends to the queue being walked.
    for (const Queued& e : queue_) {
        if (e.kind == Queued::Kind::Key) {
            keys[e.code] = e.down;
        } else if (e.kind == Queued::Kind::MouseButton) {
            buttons[e.code] = e.down;
        } else if (e.kind == Queued::Kind::Touch) {
            auto it = std::find(fingers.begin(), fingers.end(), e.fingerId);
            if (e.phase == TouchPhase::Began && it == fingers.end()) {
                fingers.push_back(e.fingerId);
            } else if (isOver(e.phase) && it != fingers.end()) {
                fingers.erase(it);
            }
        }
    }
    for (int k = 0; k < kKeyCount; ++k) {
        if (keys[k]) {
            feedKey(static_cast<Key>(k), false);
        }
    }
    for (int b = 0; b < kMouseButtonCount; ++b) {
        if (buttons[b]) {
            feedMouseButton(static_cast<MouseButton>(b), false);
        }
    }
    for (int id : fingers) {
        const Touch* t = findTouch(id);
        // A finger whose Began is still queued may have no Touch to read a position from; its
        // cancel then carries (0, 0).
        feedTouch(id, t ? t->position : glm::vec2(0.0f), TouchPhase::Canceled);
    }
}

// ---------------------------------------------------------------- the frame

void InputState::beginFrame(Runtime& runtime) {
    // The observer runs before the queue is applied, so whatever it feeds from this call still
    // counts for this frame.
    if (observer_) {
        observer_->inputFrameStarting(runtime);
    }
    // The old state must be saved before it is overwritten, as gamepadButtonDown compares the two
    // to find a new press.
    previousGamepad_ = gamepad_;
    gamepad_ = pendingGamepad_;
    // Only the per-frame marks are cleared; held_, mouseHeld_ and claimed_ carry over until a
    // release changes them.
    down_.reset();
    up_.reset();
    changed_.reset();
    keyDeferred_.reset();
    mouseDown_ = {};
    mouseUp_ = {};
    mouseChanged_ = {};
    mouseDeferred_ = false;
    scroll_ = glm::vec2(0.0f);
    fingerDeferred_.clear();

    // Fingers that ended last frame are gone; the others stand still until an event moves them.
    size_t w = 0;
    for (size_t r = 0; r < touches_.size(); ++r) {
        if (isOver(touches_[r].phase)) {
            // The finger is let go one frame after its end, so simulatePointerFromTouches has
            // already seen that end and released the left button.
            if (touches_[r].fingerId == primaryFinger_) {
                primaryFinger_ = -1;
            }
            continue;
        }
        touches_[w] = touches_[r];
        touches_[w].phase = TouchPhase::Stationary;
        touches_[w].deltaPosition = glm::vec2(0.0f);
        ++w;
    }
    touches_.resize(w);
    // frameStart_ runs parallel to touches_, and applyTouch uses one index for both, so they must
    // keep the same length and order.
    frameStart_.resize(w);
    for (size_t i = 0; i < w; ++i) {
        frameStart_[i] = touches_[i].position;
    }

    deferred_.clear();
    for (const Queued& e : queue_) {
        if (!apply(e)) {
            deferred_.push_back(e);
        }
    }
    // Events that have to wait become the head of the queue, ahead of anything fed later. They
    // bypass enqueue, so the observer does not hear them twice.
    queue_.swap(deferred_);
    deferred_.clear();

    simulatePointerFromTouches();
}

// True means the event is finished with, even if it was dropped as meaningless; false keeps it for
// the next frame.
bool InputState::apply(const Queued& e) {
    switch (e.kind) {
    case Queued::Kind::Key: {
        const int k = e.code;
        // With down, up, down queued for one key, the first down applies, the up is refused and
        // marks the key, and the second down must wait too. Without the mark it would match the
        // held state and be swallowed as a repeat. The key is then down, up and down in three
        // successive frames.
        if (keyDeferred_[k] || (changed_[k] && held_[k] != e.down)) {
            keyDeferred_[k] = true;
            return false;
        }
        if (held_[k] == e.down) {
            return true; // repeat or a release of a key that is not held
        }
        held_[k] = e.down;
        changed_[k] = true;
        if (!e.down && claimed_[k]) {
            claimed_[k] = false; // the claimed press ends without a release to report
        } else {
            (e.down ? down_ : up_)[k] = true;
        }
        return true;
    }
    case Queued::Kind::MouseButton: {
        // Set only for fed mouse events; the pointer simulated from touches writes the state
        // directly and does not pass here.
        mousePresent_ = true;
        const int b = e.code;
        // One flag covers the whole mouse, unlike the keys: after left down, left up, right down
        // in one queue, the right press also waits, so buttons and moves keep their order.
        if (mouseDeferred_ || (mouseChanged_[b] && mouseHeld_[b] != e.down)) {
            mouseDeferred_ = true;
            return false;
        }
        setMouseButton(b, e.down);
        return true;
    }
    case Queued::Kind::MouseMove:
        mousePresent_ = true;
        // After a press or release the pointer stays where it happened for this frame.
        if (mouseDeferred_ ||
            std::any_of(mouseChanged_.begin(), mouseChanged_.end(), [](bool c) { return c; })) {
            // A press at (10, 10) followed by a move to (50, 50) gives one frame with the press at
            // (10, 10), and the move arrives in the next.
            mouseDeferred_ = true;
            return false;
        }
        mousePosition_ = glm::vec2(e.value);
        return true;
    case Queued::Kind::Scroll:
        // Scroll adds up over the frame, so offsets of 1 and 2 read as 3, and it does not wait for
        // held-back mouse events.
        scroll_ += glm::vec2(e.value);
        return true;
    case Queued::Kind::Touch:
        return applyTouch(e);
    case Queued::Kind::Acceleration:
        acceleration_ = e.value;
        return true;
    }
    return true;
}

bool InputState::fingerDeferred(int fingerId) const {
    return std::find(fingerDeferred_.begin(), fingerDeferred_.end(), fingerId) != fingerDeferred_.end();
}

bool InputState::applyTouch(const Queued& e) {
    const int id = e.fingerId;
    const glm::vec2 pos(e.value);
    // Marks the finger so that its later events wait as well, and returns the false that apply
    // passes on to beginFrame.
    auto defer = [&] {
        if (!fingerDeferred(id)) {
            fingerDeferred_.push_back(id);
        }
        return false;
    };
    if (fingerDeferred(id)) {
        return defer();
    }
    // This pointer is good only until touches_ grows; the branch that appends does not use it
    // afterwards.
    Touch* t = touchById(id);
    auto label = [id] { return "Input: touch " + std::to_string(id) + " "; };
    if (e.phase == TouchPhase::Began) {
        if (t && isOver(t->phase)) {
            return defer(); // the same id starts again next frame, after its end was seen
        }
        if (t) {
            Log::warning(label() + "began while already down; ignored");
            return true;
        }
        Touch n;
        n.fingerId = id;
        n.position = pos;
        n.startPosition = pos;
        n.phase = TouchPhase::Began;
        touches_.push_back(n);
        frameStart_.push_back(pos);
        return true;
    }
    if (!t || isOver(t->phase)) {
        Log::warning(label() + phaseName(e.phase) + " without a touch that is down; ignored");
        return true;
    }
    const size_t index = static_cast<size_t>(t - touches_.data());
    if (e.phase == TouchPhase::Moved) {
        if (t->phase == TouchPhase::Began) {
            return defer(); // the finger is seen where it went down for its first frame
        }
        t->position = pos;
        // Measured from the start of the frame instead of added up: from x = 100, moves to 110 and
        // then 125 give 25. A move to the same place leaves the touch Stationary.
        t->deltaPosition = pos - frameStart_[index];
        if (t->deltaPosition != glm::vec2(0.0f)) {
            t->phase = TouchPhase::Moved;
        }
        return true;
    }
    // Ended or Canceled: a finger that began this frame is seen down for one whole frame first.
    if (t->phase == TouchPhase::Began) {
        return defer();
    }
    t->position = pos;
    t->deltaPosition = pos - frameStart_[index];
    t->phase = e.phase;
    return true;
}

// Marks a change only when the state really flips, so a repeated press reports no second
// button-down.
void InputState::setMouseButton(int index, bool down) {
    if (mouseHeld_[index] == down) {
        return;
    }
    mouseHeld_[index] = down;
    mouseChanged_[index] = true;
    (down ? mouseDown_ : mouseUp_)[index] = true;
}

void InputState::simulatePointerFromTouches() {
    if (!simulateMouse_) {
        return;
    }
    if (primaryFinger_ < 0) {
        int active = 0;
        const Touch* began = nullptr;
        for (const Touch& t : touches_) {
            if (!isOver(t.phase)) {
                ++active;
                if (t.phase == TouchPhase::Began && !began) {
                    began = &t;
                }
            }
        }
        // A finger takes the pointer only when it is the only one down.
        if (began && active == 1) {
            primaryFinger_ = began->fingerId;
        }
    }
    // An ended finger is still found here during its last frame, which is what lets the release
    // below happen.
    const Touch* primary = primaryFinger_ >= 0 ? findTouch(primaryFinger_) : nullptr;
    if (!primary) {
        return;
    }
    const int left = static_cast<int>(MouseButton::Left);
    mousePosition_ = primary->position;
    if (primary->phase == TouchPhase::Began) {
        setMouseButton(left, true);
    } else if (isOver(primary->phase)) {
        setMouseButton(left, false);
    }
}

// At most one entry has a given id, because applyTouch defers or drops a Began while that id is
// still listed.
Touch* InputState::touchById(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- reading

bool InputState::key(Key key) const {
    return validKey(key) && held_[static_cast<int>(key)];
}
bool InputState::keyDown(Key key) const {
    return validKey(key) && down_[static_cast<int>(key)];
}
bool InputState::keyUp(Key key) const {
    return validKey(key) && up_[static_cast<int>(key)];
}

// Ignoring a key that is not held matters: a claim is cleared only by a release, so a stale one
// would swallow the release of a later press.
void InputState::claimKey(Key key) {
    if (validKey(key) && held_[static_cast<int>(key)]) {
        claimed_[static_cast<int>(key)] = true;
    }
}

// The simulated left button counts too, so a finger driving the pointer makes this true.
bool InputState::anyKey() const {
    return held_.any() || std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return down_.any() || std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

bool InputState::mouseButton(MouseButton button) const {
    const int b = static_cast<int>(button);
    return b < kMouseButtonCount && mouseHeld_[b];
}
bool InputState::mouseButtonDown(MouseButton button) const {
    const int b = static_cast<int>(button);
    return b < kMouseButtonCount && mouseDown_[b];
}
bool InputState::mouseButtonUp(MouseButton button) const {
    const int b = static_cast<int>(button);
    return b < kMouseButtonCount && mouseUp_[b];
}

// Also returns a touch that ended or was canceled this frame. The pointer refers into touches_,
// which beginFrame rearranges, so it must not be kept across frames.
const Touch* InputState::findTouch(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace engine
