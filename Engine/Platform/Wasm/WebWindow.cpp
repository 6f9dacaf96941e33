/*
 * Runs the engine's window on a page canvas: it creates the WebGL 2 context, keeps the drawing
 * buffer matched to the canvas's size on the page, and turns browser callbacks into InputEvents.
 * Callbacks arrive between frames and gather events in pending_; pollEvents then hands the batch
 * over in events_, follows the canvas size and samples the gamepads. Key and mouse state, focus
 * and visibility change at once, inside the callbacks. The callbacks hold a bare pointer to the
 * window, so create installs them last and the destructor removes them before it destroys the
 * context.
 */
#include "Engine/Platform/Wasm/WebWindow.h"

#include "Engine/Core/Log.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace engine {

namespace {

// The selector given to Emscripten; velkoraCanvasOrigin looks the element up by the id "canvas"
// itself, so a rename has to change both.
constexpr const char* kCanvas = "#canvas";

// screen.orientation.angle, or the older window.orientation (Safari before 16.4). (EM_JS bodies
// are C++ tokens to clang-format, which splits a triple equals sign: a plain "==" here.)
EM_JS(int, velkoraScreenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle == "number") {
        return screen.orientation.angle;
    }
    return typeof window.orientation == "number" ? window.orientation : 0;
});

// Where the canvas's top-left corner is in the page's viewport, in CSS pixels.
EM_JS(void, velkoraCanvasOrigin, (double* left, double* top), {
    const canvas = document.getElementById("canvas");
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
});

EM_JS(int, velkoraDocumentHasFocus, (), { return document.hasFocus() ? 1 : 0; });

// Relies on F1 to F12 being consecutive in Key.
bool isFunctionKey(Key key) {
    return key >= Key::F1 && key <= Key::F12;
}

} // namespace

// The callbacks in the plain function form Emscripten takes, with the window passed through the
// user pointer. A true return tells the browser to skip its default action for the event; it does
// not say whether an event was queued.
struct WebWindow::Handlers {
    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* window = static_cast<WebWindow*>(user);
        InputEvent event;
        event.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.key = browser::keyFromDomCode(e->code);
        event.repeat = type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat;
        event.glfwKey = static_cast<int>(e->keyCode);
        // Codes the engine does not know share the Unknown slot, which is held at false: one flag
        // could not tell which of them is still down.
        window->keysDown_[static_cast<int>(event.key)] =
            event.type == InputEvent::Type::KeyDown && event.key != Key::Unknown;
        window->push(event);
        // The game's keys stay in the game (arrows and space would scroll, Tab would leave the
        // canvas); the browser keeps its own: function keys and anything with Ctrl, Alt or Meta.
        return event.key != Key::Unknown && !isFunctionKey(event.key) && !e->ctrlKey && !e->altKey &&
               !e->metaKey;
    }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* window = static_cast<WebWindow*>(user);
        // Remembered for wheel, which reports its scroll at the last mouse position.
        window->mouse_ =
            window->toFramebuffer(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
        InputEvent event;
        event.position = window->mouse_;
        event.button = browser::mouseButtonFromDom(e->button);
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            event.type = InputEvent::Type::MouseDown;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            event.type = InputEvent::Type::MouseUp;
            break;
        default:
            event.type = InputEvent::Type::MouseMove;
            break;
        }
        window->push(event);
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN; // no text selection or drag from the canvas
    }

    static EM_BOOL wheel(int, const EmscriptenWheelEvent* e, void* user) {
        auto* window = static_cast<WebWindow*>(user);
        // One wheel notch is about 100 pixels or 3 lines; the engine counts notches, up positive.
        const double perNotch = e->deltaMode == DOM_DELTA_PIXEL  ? 100.0
                                : e->deltaMode == DOM_DELTA_LINE ? 3.0
                                                                 : 1.0;
        InputEvent event;
        event.type = InputEvent::Type::Scroll;
        event.position = window->mouse_;
        // The DOM counts down as positive, hence the minus: a deltaY of -100 in pixel mode gives
        // +1, and 6 in line mode gives -2. Fractions are kept, so a trackpad's small steps add up.
        event.scroll = {static_cast<float>(-e->deltaX / perNotch), static_cast<float>(-e->deltaY / perNotch)};
        window->push(event);
        return EM_TRUE;
    }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* window = static_cast<WebWindow*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& point = e->touches[i];
            // The list also holds fingers that rest unchanged while another one moves; without
            // this check they would be reported again.
            if (!point.isChanged) {
                continue;
            }
            InputEvent event;
            event.position =
                window->toFramebuffer(static_cast<double>(point.clientX), static_cast<double>(point.clientY));
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                event.type = InputEvent::Type::TouchDown;
                event.finger = window->fingers_.begin(point.identifier);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                event.type = InputEvent::Type::TouchMove;
                event.finger = window->fingers_.find(point.identifier);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                event.type = InputEvent::Type::TouchUp;
                // end frees the id yet returns it, so this event can still name the finger. A
                // later touch may get the same id, which is clear to a reader who takes the events
                // in order.
                event.finger = window->fingers_.end(point.identifier);
                break;
            default:
                event.type = InputEvent::Type::TouchCancel;
                event.finger = window->fingers_.end(point.identifier);
                break;
            }
            // -1 means a touch beyond kMaxFingers, or a move or lift of one that never got an id;
            // its whole course is left out.
            if (event.finger >= 0) {
                window->push(event);
            }
        }
        // Handled here: no scrolling, zooming or mouse events made up from the fingers.
        return EM_TRUE;
    }

    static EM_BOOL motion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
        // Desktop browsers may send events without readings: missing ones arrive as NaN or 0
        // (Emscripten 3.1.6 leaves supportedFields unset), and a device at rest always feels
        // gravity.
        const glm::vec3 reading{static_cast<float>(e->accelerationIncludingGravityX),
                                static_cast<float>(e->accelerationIncludingGravityY),
                                static_cast<float>(e->accelerationIncludingGravityZ)};
        if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z) ||
            reading == glm::vec3(0.0f)) {
            return EM_FALSE;
        }
        auto* window = static_cast<WebWindow*>(user);
        InputEvent event;
        event.type = InputEvent::Type::Motion;
        event.acceleration = browser::accelerationFromDeviceMotion(reading, velkoraScreenAngle());
        // The sensor reports faster than frames run: one reading a frame is enough.
        if (!window->pending_.empty() && window->pending_.back().type == InputEvent::Type::Motion) {
            // Replaces the last event alone, so readings never jump over other input: motion, key,
            // motion stays three events in that order.
            window->pending_.back() = event;
        } else {
            window->push(event);
        }
        return EM_FALSE;
    }

    static EM_BOOL focus(int type, const EmscriptenFocusEvent*, void* user) {
        auto* window = static_cast<WebWindow*>(user);
        const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
        // Repeated reports of the same state are dropped, so focus events from here alternate.
        if (focused == window->focused_) {
            return EM_FALSE;
        }
        window->focused_ = focused;
        InputEvent event;
        event.type = focused ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost;
        if (!focused) {
            // The release of a key held now would go to another window, and the key would seem
            // stuck down. No KeyUp is queued for it: FocusLost is the sign that held keys are
            // over.
            window->keysDown_.fill(false);
        }
        window->push(event);
        return EM_FALSE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        static_cast<WebWindow*>(user)->setVisible(!e->hidden);
        return EM_FALSE;
    }

    static EM_BOOL contextLost(int, const void*, void* user) {
        // context_ keeps its handle, so the destructor still releases it.
        static_cast<WebWindow*>(user)->contextLost_ = true;
        Log::error("Window: the browser dropped the WebGL context; reload the page to draw again");
        return EM_TRUE;
    }
};

std::unique_ptr<WebWindow> WebWindow::create(const WindowConfig& config, std::string* error) {
    std::unique_ptr<WebWindow> window(new WebWindow());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas: alpha left in the buffer by drawing does not let the page show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The browser may discard the buffer once it has shown it, so a frame cannot build on the
    // pixels of the one before.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        if (error) {
            *error = "Window: cannot open a window: this browser has no WebGL 2 for the page's canvas (" +
                     std::to_string(static_cast<long>(context)) + ")";
        }
        return nullptr;
    }
    window->context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    Log::info("Window: OpenGL ES 3.0 context through WebGL 2");
    // The value 0 carries no meaning; what counts is that weak pointers to it expire when the
    // destructor resets it.
    window->alive_ = std::make_shared<int>(0);
    // Both get the room because pollEvents swaps them, so they take turns collecting events.
    window->pending_.reserve(256);
    window->events_.reserve(256);
    // Callbacks report changes only, so a page that already has focus, or is already hidden, must
    // be asked for its starting state.
    window->focused_ = velkoraDocumentHasFocus() != 0;
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) {
        window->visible_ = !visibility.hidden;
    }
    emscripten_set_window_title(config.title.c_str());
    // Comes before the callbacks, since toFramebuffer needs both sizes to scale the first pointer
    // position.
    window->followCanvasSize();
    window->installCallbacks();
    return window;
}

WebWindow::~WebWindow() {
    // Goes first, so that holders of a weak pointer already find it expired while the context is
    // being torn down.
    alive_.reset();
    removeCallbacks();
    if (context_ > 0) {
        // Another context that is current is left bound.
        if (isCurrent()) {
            emscripten_webgl_make_context_current(0);
        }
        emscripten_webgl_destroy_context(context_);
    }
}

// Each registration needs its counterpart in removeCallbacks with the same target, or the browser
// would go on calling into a destroyed window.
void WebWindow::installCallbacks() {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, this, EM_TRUE, Handlers::key);
    emscripten_set_keyup_callback(page, this, EM_TRUE, Handlers::key);
    // A press starts on the canvas; moves and the release are followed over the whole page.
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, Handlers::mouse);
    emscripten_set_mouseup_callback(page, this, EM_TRUE, Handlers::mouse);
    emscripten_set_mousemove_callback(page, this, EM_TRUE, Handlers::mouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, Handlers::wheel);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, Handlers::touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, Handlers::touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, Handlers::touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, Handlers::touch);
    emscripten_set_devicemotion_callback(this, EM_TRUE, Handlers::motion);
    emscripten_set_focus_callback(page, this, EM_TRUE, Handlers::focus);
    emscripten_set_blur_callback(page, this, EM_TRUE, Handlers::focus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, Handlers::visibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, Handlers::contextLost);
}

void WebWindow::removeCallbacks() {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, nullptr);
}

void WebWindow::pollEvents() {
    // Last poll's events end here, so references into events_ do not outlive the next call. The
    // swap then gives pending_ the emptied vector along with its storage.
    events_.clear();
    events_.swap(pending_);
    followCanvasSize();
    // Emscripten answers gamepad queries from this snapshot, so gamepad returns the state as of
    // the last poll.
    emscripten_sample_gamepad_data();
}

void WebWindow::followCanvasSize() {
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    // Stored even when the pixel size stays the same, because toFramebuffer divides by it.
    cssSize_ = {static_cast<float>(width), static_cast<float>(height)};
    const glm::ivec2 pixels = browser::canvasPixelSize(cssSize_, emscripten_get_device_pixel_ratio());
    // Setting a canvas's size clears it, even to the size it has, so it is done on a real change
    // alone.
    if (pixels != framebufferSize_) {
        emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
        framebufferSize_ = pixels;
    }
}

// Takes off the canvas's corner, then scales CSS pixels to buffer pixels: with the canvas at left
// 100, 800 wide on the page and 1600 in the buffer, a cssX of 300 gives (300 - 100) * 2 = 400. The
// corner is read on each call, as scrolling moves it. Moves are followed over the whole page, so
// results may be negative or beyond the buffer.
glm::vec2 WebWindow::toFramebuffer(double cssX, double cssY) const {
    double left = 0.0, top = 0.0;
    velkoraCanvasOrigin(&left, &top);
    const float sx = cssSize_.x > 0.0f ? static_cast<float>(framebufferSize_.x) / cssSize_.x : 1.0f;
    const float sy = cssSize_.y > 0.0f ? static_cast<float>(framebufferSize_.y) / cssSize_.y : 1.0f;
    return {static_cast<float>(cssX - left) * sx, static_cast<float>(cssY - top) * sy};
}

void WebWindow::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    // A hidden page gets no key releases either, so hiding acts on input as a loss of focus does.
    // focused_ stays as it is: that belongs to the focus callback.
    if (!visible) {
        keysDown_.fill(false);
        InputEvent event;
        event.type = InputEvent::Type::FocusLost;
        push(event);
    }
    // Called straight from the browser's event, not at the next poll: browsers hold back animation
    // frames of a hidden page, so that poll may not come until it is shown again.
    if (visibilityListener_) {
        visibilityListener_(visible);
    }
}

GamepadState WebWindow::gamepad(int index) const {
    GamepadState state;
    // Before the first sample Emscripten returns a negative error instead of a count, which makes
    // any index too high and so gives an unconnected pad.
    if (index < 0 || index >= emscripten_get_num_gamepads()) {
        return state;
    }
    EmscriptenGamepadEvent raw;
    // Without the "standard" mapping the button and axis numbers differ from pad to pad, so such a
    // pad is reported as not connected.
    if (emscripten_get_gamepad_status(index, &raw) != EMSCRIPTEN_RESULT_SUCCESS || !raw.connected ||
        std::string_view(raw.mapping) != "standard") {
        return state;
    }
    // Emscripten stores the flags as ints, while the conversion takes a span of bool. Entries past
    // numButtons stay unset, so the spans below end at the real count.
    bool pressed[64];
    for (int i = 0; i < raw.numButtons && i < 64; ++i) {
        pressed[i] = raw.digitalButton[i] != 0;
    }
    const auto buttons = static_cast<std::size_t>(std::min(raw.numButtons, 64));
    return browser::gamepadFromStandardMapping(
        std::span<const double>(raw.axis, static_cast<std::size_t>(std::min(raw.numAxes, 64))),
        std::span<const double>(raw.analogButton, buttons), std::span<const bool>(pressed, buttons));
}

// Asked anew each time, since the player can leave fullscreen through the browser without a call
// to setFullscreen.
bool WebWindow::isFullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void WebWindow::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen()) {
        return;
    }
    if (fullscreen) {
        // Outside a tap or key press the browser defers the request to the next one.
        emscripten_request_fullscreen(kCanvas, EM_TRUE);
    } else {
        emscripten_exit_fullscreen();
    }
}

bool WebWindow::makeCurrent() {
    return context_ > 0 && emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

bool WebWindow::isCurrent() const {
    return context_ > 0 && emscripten_webgl_get_current_context() == context_;
}

} // namespace engine
