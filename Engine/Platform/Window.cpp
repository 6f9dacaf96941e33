/*
 * Opens a desktop window with an OpenGL ES 3.0 context through GLFW and turns GLFW's callbacks
 * into a queue of input events plus current key, mouse, focus and size state. A process-wide
 * count, shared by windows and display connections, decides when GLFW starts and ends. During
 * pollEvents GLFW calls the static handlers, which find their window through its user pointer,
 * update its state and, for input and focus, queue an event. Creation depends on order: context
 * made, user pointer set, context current, sizes read, callbacks installed, then vsync and
 * fullscreen.
 */
#include "Engine/Platform/Window.h"

#include "Engine/Core/Log.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <optional>

namespace engine {

namespace {

// GLFW is process-wide: initialise with the first window, terminate with the last.
int liveWindows = 0;
// Cleared before glfwInit and before each context attempt, so a failure message never quotes an
// error left from an earlier step.
std::string lastGlfwError;

// Copies the text, because GLFW guarantees the description only until the callback returns.
void recordGlfwError(int code, const char* description) {
    lastGlfwError = description ? description : "unknown GLFW error";
}

// GLFW opens X's input method, which reads the locale's compose table (half a megabyte of text
// for a UTF-8 locale, some 8 ms of a start). The game reads keys, never typed text, so it needs
// no table: unless the user names one, XCOMPOSEFILE points at an empty file while GLFW starts and
// goes again at once, so programs the game starts later keep the user's. Changing the environment
// is safe only while no other thread reads it, hence only for a DisplayConnection.
class WithoutComposeTable {
public:
    // A variable set to an empty string still counts as the user's choice, since getenv then
    // returns a non-null pointer.
    WithoutComposeTable() : set_(std::getenv("XCOMPOSEFILE") == nullptr) {
        if (set_) {
            ::setenv("XCOMPOSEFILE", "/dev/null", 1);
        }
    }
    ~WithoutComposeTable() {
        if (set_) {
            ::unsetenv("XCOMPOSEFILE");
        }
    }
    WithoutComposeTable(const WithoutComposeTable&) = delete;
    WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

private:
    bool set_;
};

// Takes one reference on GLFW; each success must be matched by one releaseGlfw, while a failure
// takes none. When GLFW is already up only the count rises, so withoutComposeTable has an effect
// just on the call that initialises it.
bool acquireGlfw(std::string& reason, bool withoutComposeTable = false) {
    if (liveWindows > 0) {
        ++liveWindows;
        return true;
    }
    // GLFW accepts an error callback before glfwInit, which is how the reason for a failed
    // initialisation gets into lastGlfwError.
    glfwSetErrorCallback(recordGlfwError);
    lastGlfwError.clear();
    // Declared outside the if so that the changed environment lasts through glfwInit; its
    // destructor restores it on both return paths.
    std::optional<WithoutComposeTable> noTable;
    if (withoutComposeTable) {
        noTable.emplace();
    }
    if (glfwInit() != GLFW_TRUE) {
        reason = "no display available (" +
                 (lastGlfwError.empty() ? std::string("glfwInit failed") : lastGlfwError) + ")";
        return false;
    }
    ++liveWindows;
    return true;
}

// With a connection and a window open the count is 2: closing either leaves 1 and GLFW stays up,
// closing the other reaches 0 and terminates it.
void releaseGlfw() {
    if (liveWindows > 0 && --liveWindows == 0) {
        glfwTerminate();
    }
}

void setFailure(std::string* error, const std::string& reason) {
    if (error) {
        *error = "Window: cannot open a window: " + reason;
    }
}

} // namespace

// The returned object holds no data; its existence stands for one GLFW reference, which the
// destructor gives back.
std::unique_ptr<DisplayConnection> DisplayConnection::open(std::string* error) {
    std::string reason;
    if (!acquireGlfw(reason, true)) {
        if (error) {
            *error = "Window: " + reason;
        }
        return nullptr;
    }
    return std::unique_ptr<DisplayConnection>(new DisplayConnection());
}

DisplayConnection::~DisplayConnection() {
    releaseGlfw();
}

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string* error) {
    std::string reason;
    if (!acquireGlfw(reason)) {
        setFailure(error, reason);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());

    struct Attempt {
        int api;
        const char* name;
    };
    // EGL first: choosing a GLX framebuffer config asks the driver for every attribute of every
    // config it offers (Mesa's software driver offers hundreds), about 30 ms of a start under Xvfb.
    const Attempt attempts[] = {{GLFW_EGL_CONTEXT_API, "EGL"}, {GLFW_NATIVE_CONTEXT_API, "GLX"}};
    std::string failures;
    for (const Attempt& attempt : attempts) {
        // Hints persist from one glfwCreateWindow to the next, so each attempt starts again from
        // the defaults.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, attempt.api);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        // No stencil: nothing draws with one, and a software rasteriser clears and tests a
        // depth-only buffer more cheaply.
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        lastGlfwError.clear();
        window->handle_ =
            glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
        if (window->handle_) {
            window->contextApi_ = attempt.name;
            break;
        }
        // Collects one entry per failed attempt for the final message, in the form "EGL: reason;
        // GLX: reason".
        failures += std::string(failures.empty() ? "" : "; ") + attempt.name + ": " +
                    (lastGlfwError.empty() ? "failed" : lastGlfwError);
        // The loop variable is a reference into the array, so comparing addresses identifies the
        // first attempt, the only one with another to fall back on.
        if (&attempt == &attempts[0]) {
            Log::warning(std::string("Window: no GLES 3.0 context through ") + attempt.name + " (" +
                         lastGlfwError + "), trying " + attempts[1].name);
        }
    }
    if (!window->handle_) {
        // The Window destructor returns early without a handle, so the reference taken above has
        // to be given back here.
        releaseGlfw();
        setFailure(error, "no OpenGL ES 3.0 context (" + failures + ")");
        return nullptr;
    }
    Log::info("Window: OpenGL ES 3.0 context through " + window->contextApi_);

    // Must precede installCallbacks: the handlers use this pointer without a null check. It stays
    // valid because the Window lives on the heap and cannot be copied.
    glfwSetWindowUserPointer(window->handle_, window.get());
    // Has to come before setVsync, which sets the swap interval only while this context is
    // current.
    glfwMakeContextCurrent(window->handle_);
    window->alive_ = std::make_shared<int>(0);
    window->f11Toggles_ = config.f11TogglesFullscreen;
    window->events_.reserve(256);
    // The callbacks report changes only, so the starting sizes and position are read directly.
    glfwGetWindowSize(window->handle_, &window->windowSize_.x, &window->windowSize_.y);
    glfwGetFramebufferSize(window->handle_, &window->framebufferSize_.x, &window->framebufferSize_.y);
    glfwGetWindowPos(window->handle_, &window->windowedPos_.x, &window->windowedPos_.y);
    window->windowedSize_ = window->windowSize_;
    window->focused_ = glfwGetWindowAttrib(window->handle_, GLFW_FOCUSED) == GLFW_TRUE;
    window->installCallbacks();
    window->setVsync(config.vsync);
    if (config.fullscreen) {
        window->setFullscreen(true);
    }
    return window;
}

Window::~Window() {
    if (!handle_) {
        return;
    }
    // Expire the lifetime token first so GPU objects stop freeing into this context.
    alive_.reset();
    // Detaches only this window's context; if another window's is current, it stays so.
    if (glfwGetCurrentContext() == handle_) {
        glfwMakeContextCurrent(nullptr);
    }
    glfwDestroyWindow(handle_);
    releaseGlfw();
}

void Window::installCallbacks() {
    glfwSetKeyCallback(handle_, onKey);
    glfwSetMouseButtonCallback(handle_, onMouseButton);
    glfwSetCursorPosCallback(handle_, onCursor);
    glfwSetScrollCallback(handle_, onScroll);
    glfwSetWindowFocusCallback(handle_, onFocus);
    glfwSetWindowIconifyCallback(handle_, onIconify);
    glfwSetFramebufferSizeCallback(handle_, onFramebufferSize);
    glfwSetWindowSizeCallback(handle_, onWindowSize);
}

// The queue is emptied first because the handlers append to it while glfwPollEvents runs. What
// events() returned for the last frame is therefore gone after this call.
void Window::pollEvents() {
    events_.clear();
    glfwPollEvents();
}

// GLFW reports the cursor in window coordinates, which differ from pixels on scaled displays. With
// a window 1280 wide and a framebuffer 2560 wide, sx is 2 and x = 100 becomes 200. A zero window
// size gives a scale of 1 instead of a division by zero.
glm::vec2 Window::toFramebuffer(double x, double y) const {
    const float sx = windowSize_.x > 0 ? float(framebufferSize_.x) / float(windowSize_.x) : 1.0f;
    const float sy = windowSize_.y > 0 ? float(framebufferSize_.y) / float(windowSize_.y) : 1.0f;
    return {float(x) * sx, float(y) * sy};
}

GamepadState Window::gamepad(int index) const {
    GamepadState state;
    const int jid = GLFW_JOYSTICK_1 + index;
    // The range tests come first, so GLFW is asked only about valid joystick ids: index 15 is the
    // last one, 16 is refused.
    if (index < 0 || jid > GLFW_JOYSTICK_LAST || !glfwJoystickIsGamepad(jid)) {
        return state;
    }
    GLFWgamepadstate raw;
    if (!glfwGetGamepadState(jid, &raw)) {
        return state;
    }
    state.connected = true;
    // Buttons and axes are copied by position, so the arrays in GamepadState must keep GLFW's
    // order and be no longer than GLFW's.
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        state.buttons[i] = raw.buttons[i] == GLFW_PRESS;
    }
    for (size_t i = 0; i < state.axes.size(); ++i) {
        state.axes[i] = raw.axes[i];
    }
    return state;
}

bool Window::shouldClose() const {
    return glfwWindowShouldClose(handle_) == GLFW_TRUE;
}
void Window::requestClose() {
    glfwSetWindowShouldClose(handle_, GLFW_TRUE);
}
void Window::cancelClose() {
    glfwSetWindowShouldClose(handle_, GLFW_FALSE);
}

void Window::setFullscreen(bool fullscreen) {
    // Also protects the saved windowed geometry: entering fullscreen twice would overwrite it with
    // the fullscreen size.
    if (fullscreen == fullscreen_) {
        return;
    }
    if (fullscreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Returning before fullscreen_ changes keeps the state true to the window, and a later
        // call can try again.
        if (!mode) {
            Log::warning("Window: no monitor to go fullscreen on");
            return;
        }
        // Saved before the switch, since glfwSetWindowMonitor changes both position and size;
        // leaving fullscreen restores these values.
        glfwGetWindowPos(handle_, &windowedPos_.x, &windowedPos_.y);
        windowedSize_ = windowSize_;
        glfwSetWindowMonitor(handle_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(handle_, nullptr, windowedPos_.x, windowedPos_.y, windowedSize_.x,
                             windowedSize_.y, 0);
    }
    fullscreen_ = fullscreen;
    // Some X servers reset the swap interval on a mode change.
    setVsync(vsync_);
}

// GLFW gives a windowed window no monitor, hence the fallback to the primary one.
int Window::refreshRate() const {
    GLFWmonitor* monitor = handle_ ? glfwGetWindowMonitor(handle_) : nullptr;
    if (!monitor) {
        monitor = glfwGetPrimaryMonitor();
    }
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 0;
}

// glfwSwapInterval acts on the current context, so without it the choice is only remembered;
// setFullscreen applies the remembered value again.
void Window::setVsync(bool on) {
    vsync_ = on;
    if (isCurrent()) {
        glfwSwapInterval(on ? 1 : 0);
    }
}

void Window::setTitle(const std::string& title) {
    glfwSetWindowTitle(handle_, title.c_str());
}

void Window::swapBuffers() {
    glfwSwapBuffers(handle_);
}

// glfwMakeContextCurrent returns nothing, so success is found by asking which context is current
// afterwards.
bool Window::makeCurrent() {
    glfwMakeContextCurrent(handle_);
    return isCurrent();
}

bool Window::isCurrent() const {
    return handle_ && glfwGetCurrentContext() == handle_;
}

namespace {
Window* self(GLFWwindow* w) {
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}
} // namespace

void Window::onKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    Window* window = self(w);
    InputEvent event;
    event.type = action == GLFW_RELEASE ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
    event.key = keyFromGlfw(key);
    event.repeat = action == GLFW_REPEAT;
    event.glfwKey = key;
    // Keys without a mapping share the Unknown slot, which is kept false so that none of them
    // reads as held.
    window->keysDown_[static_cast<int>(event.key)] = action != GLFW_RELEASE && event.key != Key::Unknown;
    window->push(event);
    // Tests for GLFW_PRESS, not a repeat, so holding F11 toggles once.
    if (event.key == Key::F11 && action == GLFW_PRESS && window->f11Toggles_) {
        window->toggleFullscreen();
    }
}

void Window::onMouseButton(GLFWwindow* w, int button, int action, int mods) {
    Window* window = self(w);
    InputEvent event;
    event.type = action == GLFW_PRESS ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    event.button = mouseButtonFromGlfw(button);
    // GLFW passes no position with a button, so the last cursor position, already in framebuffer
    // pixels, is used.
    event.position = window->mouse_;
    window->mouseDown_[static_cast<int>(event.button)] = action == GLFW_PRESS;
    window->push(event);
}

void Window::onCursor(GLFWwindow* w, double x, double y) {
    Window* window = self(w);
    window->mouse_ = window->toFramebuffer(x, y);
    InputEvent event;
    event.type = InputEvent::Type::MouseMove;
    event.position = window->mouse_;
    window->push(event);
}

void Window::onScroll(GLFWwindow* w, double x, double y) {
    Window* window = self(w);
    InputEvent event;
    event.type = InputEvent::Type::Scroll;
    event.position = window->mouse_;
    // Offsets are passed on as GLFW gives them, without the pixel scaling the cursor position
    // gets.
    event.scroll = {float(x), float(y)};
    window->push(event);
}

void Window::onFocus(GLFWwindow* w, int focused) {
    Window* window = self(w);
    window->focused_ = focused == GLFW_TRUE;
    InputEvent event;
    event.type = window->focused_ ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost;
    if (!window->focused_) {
        // Keys released while unfocused never report their release.
        window->keysDown_.fill(false);
        // Clearing the state queues no KeyUp or MouseUp; code that follows events has to take
        // FocusLost as the end of held input.
        window->mouseDown_.fill(false);
    }
    window->push(event);
}

// Changes state only and queues no event; hasFocus combines it with focused_.
void Window::onIconify(GLFWwindow* w, int iconified) {
    self(w)->minimized_ = iconified == GLFW_TRUE;
}

void Window::onFramebufferSize(GLFWwindow* w, int width, int height) {
    self(w)->framebufferSize_ = {width, height};
}

// Kept apart from the framebuffer size because toFramebuffer needs the ratio of the two, and
// setFullscreen saves this one for the way back.
void Window::onWindowSize(GLFWwindow* w, int width, int height) {
    self(w)->windowSize_ = {width, height};
}

} // namespace engine
