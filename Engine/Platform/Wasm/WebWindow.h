#pragma once

#include "Engine/Platform/BrowserInput.h"
#include "Engine/Platform/Gamepad.h"
#include "Engine/Platform/GraphicsContext.h"
#include "Engine/Platform/InputEvent.h"
#include "Engine/Platform/Keys.h"
#include "Engine/Platform/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The browser page's canvas (id "canvas") as the game's window, with a WebGL 2 context (the
// renderer's OpenGL ES 3.0). It has the desktop Window's members, so the frame loop uses either.
//
// The page's events arrive between frames and wait until pollEvents: keys (by where they sit,
// KeyboardEvent.code), mouse and wheel on the canvas, every finger on it (touch events, several
// at once, without the mouse events a browser would make of them), the device's motion sensor
// (turned with the screen) and focus. The canvas's drawing buffer follows its size on the page
// times the device's pixel ratio, checked at every poll. A hidden page (another tab, the phone's
// home screen) has no focus and counts as minimised; the browser runs no frames for it, so the
// hidden listener is told at once. There is no close button: the page is simply left.
class WebWindow final : public GraphicsContext {
public:
    // nullptr and a one-line reason when the page has no canvas or the browser no WebGL 2.
    static std::unique_ptr<WebWindow> create(const WindowConfig& config, std::string* error = nullptr);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Clears last frame's events, hands over those that arrived since, follows the canvas size
    // and samples the gamepads.
    void pollEvents();
    const std::vector<InputEvent>& events() const { return events_; }
    bool isKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
    glm::vec2 mousePosition() const { return mouse_; }
    // A pad in the browser's standard mapping; others, and missing ones, are not connected.
    GamepadState gamepad(int index) const;

    bool shouldClose() const { return false; }
    void requestClose() {}
    void cancelClose() {}

    bool hasFocus() const { return focused_ && visible_; }
    bool isMinimized() const { return !visible_; }
    bool isFullscreen() const;
    // Asks the browser; it only agrees while a tap or key press is being handled.
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }

    // The browser shows the frame when the frame callback returns.
    void swapBuffers() {}
    // Unknown: the browser calls the frames at the display's refresh itself.
    int refreshRate() const { return 0; }

    // Called as the page is hidden (false) or shown again (true), outside the frames.
    void setVisibilityListener(std::function<void(bool visible)> listener) {
        visibilityListener_ = std::move(listener);
    }

    glm::ivec2 framebufferSize() const override { return framebufferSize_; }
    const std::string& contextApi() const { return contextApi_; }

    bool makeCurrent() override;
    bool isCurrent() const override;
    std::weak_ptr<const void> lifetime() const override { return alive_; }

    // Event handlers (the browser calls them through plain function pointers).
    struct Handlers;

private:
    WebWindow() = default;
    void installCallbacks();
    void removeCallbacks();
    void followCanvasSize();
    glm::vec2 toFramebuffer(double cssX, double cssY) const;
    void push(const InputEvent& event) { pending_.push_back(event); }
    void setVisible(bool visible);

    int context_ = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::shared_ptr<const void> alive_;
    std::string contextApi_ = "WebGL 2";
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> events_;
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    browser::FingerIds fingers_;
    glm::vec2 mouse_{0.0f};
    glm::vec2 cssSize_{0.0f};
    glm::ivec2 framebufferSize_{0};
    bool focused_ = true;
    bool visible_ = true;
    bool contextLost_ = false;
    std::function<void(bool)> visibilityListener_;
};

} // namespace engine
