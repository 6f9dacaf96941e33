#pragma once

#include "Engine/Platform/Gamepad.h"
#include "Engine/Platform/GraphicsContext.h"
#include "Engine/Platform/InputEvent.h"
#include "Engine/Platform/Keys.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace engine {

struct WindowConfig {
    std::string title = "Velkora";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
    bool visible = true;
    // F11 switches between windowed and fullscreen inside pollEvents (the key event is still queued).
    bool f11TogglesFullscreen = true;
};

// GLFW and its display connection, taken up before the window is made. Opened while the process
// has no other thread (early in the start-up), it spares GLFW's input method the locale's compose
// table, which the game, reading keys and never typed text, has no use for (some 8 ms of a start).
// The window made meanwhile keeps GLFW up on its own; the connection may go before it.
class DisplayConnection {
public:
    // nullptr and a one-line reason in *error when there is no display.
    static std::unique_ptr<DisplayConnection> open(std::string* error = nullptr);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

private:
    DisplayConnection() = default;
};

// A desktop window with an OpenGL ES 3.0 context (GLFW). The context is current on the
// creating thread after create(). GLFW itself is initialised while at least one window lives.
class Window final : public GraphicsContext {
public:
    // Returns nullptr and a one-line reason in *error when no display is available or no
    // GLES 3.0 context can be made (EGL first, then GLX).
    static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error = nullptr);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Clears last frame's events, then collects the new ones and updates key/mouse/focus state.
    void pollEvents();
    const std::vector<InputEvent>& events() const { return events_; }
    bool isKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
    bool isMouseDown(MouseButton button) const { return mouseDown_[static_cast<int>(button)]; }
    // Framebuffer pixels, origin top-left.
    glm::vec2 mousePosition() const { return mouse_; }
    // index 0..15; disconnected or unmapped pads report connected = false.
    GamepadState gamepad(int index) const;

    bool shouldClose() const;
    void requestClose();
    void cancelClose();

    // False while another window has the keyboard focus or the window is minimised.
    bool hasFocus() const { return focused_ && !minimized_; }
    bool isMinimized() const { return minimized_; }

    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    bool vsync() const { return vsync_; }
    // The refresh rate of the monitor the window is on (the primary one while windowed), in Hz;
    // 0 when the display does not say.
    int refreshRate() const;
    void setVsync(bool on);

    void setTitle(const std::string& title);
    void swapBuffers();

    glm::ivec2 windowSize() const { return windowSize_; }
    glm::ivec2 framebufferSize() const override { return framebufferSize_; }
    // "GLX" or "EGL": which API created the ES context.
    const std::string& contextApi() const { return contextApi_; }

    bool makeCurrent() override;
    bool isCurrent() const override;
    std::weak_ptr<const void> lifetime() const override { return alive_; }

private:
    Window() = default;
    void installCallbacks();
    void push(const InputEvent& event) { events_.push_back(event); }
    glm::vec2 toFramebuffer(double x, double y) const;

    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onScroll(GLFWwindow* w, double x, double y);
    static void onFocus(GLFWwindow* w, int focused);
    static void onIconify(GLFWwindow* w, int iconified);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onWindowSize(GLFWwindow* w, int width, int height);

    GLFWwindow* handle_ = nullptr;
    std::shared_ptr<const void> alive_;
    std::string contextApi_;
    std::vector<InputEvent> events_;
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    std::array<bool, 4> mouseDown_{};
    glm::vec2 mouse_{0.0f};
    glm::ivec2 windowSize_{0};
    glm::ivec2 framebufferSize_{0};
    glm::ivec2 windowedPos_{0};
    glm::ivec2 windowedSize_{0};
    bool focused_ = false;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool f11Toggles_ = true;
};

} // namespace engine
