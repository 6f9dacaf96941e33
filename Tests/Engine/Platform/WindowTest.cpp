/*
 * Opens real windows and checks their size, context, lifetime, closing, fullscreen and event
 * queue. The first two tests need a process with no window open, because they watch GLFW start;
 * the others get a fresh 320x240 window each from a fixture. DISPLAY and XCOMPOSEFILE belong to
 * the whole process, so a test that changes one puts it back for those that follow. Without a
 * display, the tests that need one are skipped.
 */
#include "Engine/Platform/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

// An empty DISPLAY counts as none, just like an unset one.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Pumps events until the condition holds or a second passes (the X server answers asynchronously).
bool pumpUntil(Window& window, const std::function<bool()>& condition) {
    // The condition is tested before the first poll, so one that already holds returns at once.
    // The steady clock keeps the limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        window.pollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs where no window is open, so GLFW initialises afresh and reads DISPLAY again.
TEST(WindowTest, NoDisplayGivesOneLineReasonAndNoWindow) {
    const char* saved = std::getenv("DISPLAY");
    // Copied into a string because the pointer from getenv may not outlive the change to the
    // environment.
    const std::string display = saved ? saved : "";
    ::unsetenv("DISPLAY");
    std::string error;
    auto window = Window::create(WindowConfig{}, &error);
    // Put back before the checks, so that a failed one cannot leave later tests without a display.
    if (!display.empty()) {
        ::setenv("DISPLAY", display.c_str(), 1);
    }
    EXPECT_EQ(window, nullptr);
    // rfind from position 0 can match only at the very start, which makes this a prefix test; the
    // rest of the reason is left open.
    EXPECT_EQ(error.rfind("Window: cannot open a window: no display available (", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Runs where no window is open, so the connection starts GLFW itself.
TEST(WindowTest, ADisplayConnectionLeavesTheEnvironmentAsItWasAndAWindowOutlivesIt) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "no display (DISPLAY is unset)";
    }
    // Tells an unset variable (nullopt) from one that is set but empty.
    const auto current = [] {
        const char* value = std::getenv("XCOMPOSEFILE");
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> users = current();
    // Runs once with the variable unset and once with it set, since opening a connection must
    // preserve either state.
    for (const std::optional<std::string>& composeFile :
         {std::optional<std::string>(), std::optional<std::string>("/nonexistent/velkora-test-XCompose")}) {
        composeFile ? ::setenv("XCOMPOSEFILE", composeFile->c_str(), 1) : ::unsetenv("XCOMPOSEFILE");
        std::string error;
        auto connection = DisplayConnection::open(&error);
        ASSERT_NE(connection, nullptr) << error;
        EXPECT_EQ(current(), composeFile) << "programs the game starts see the user's compose table";
        WindowConfig config;
        config.width = 160;
        config.height = 120;
        auto window = Window::create(config, &error);
        ASSERT_NE(window, nullptr) << error;
        // From here the window is the only thing left that needs GLFW, and the calls below must
        // still work.
        connection.reset();
        EXPECT_FALSE(window->lifetime().expired());
        EXPECT_TRUE(window->makeCurrent()) << "GLFW stays up while a window lives";
        window->pollEvents();
        window->swapBuffers();
    }
    users ? ::setenv("XCOMPOSEFILE", users->c_str(), 1) : ::unsetenv("XCOMPOSEFILE");
}

class RenderWindowTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can use window without a
    // null check. A window that fails to open also skips, with its reason.
    void SetUp() override {
        if (!haveDisplay()) {
            GTEST_SKIP() << "no display (DISPLAY is unset)";
        }
        WindowConfig config;
        config.width = 320;
        config.height = 240;
        config.vsync = false;
        std::string error;
        window = Window::create(config, &error);
        if (!window) {
            GTEST_SKIP() << error;
        }
    }
    std::unique_ptr<Window> window;
};

TEST_F(RenderWindowTest, OpensWithTheRequestedSizeAndACurrentEsContext) {
    EXPECT_EQ(window->framebufferSize(), glm::ivec2(320, 240));
    EXPECT_EQ(window->windowSize(), glm::ivec2(320, 240));
    EXPECT_TRUE(window->isCurrent());
    EXPECT_TRUE(window->contextApi() == "GLX" || window->contextApi() == "EGL") << window->contextApi();
    EXPECT_FALSE(window->lifetime().expired());
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_FALSE(window->shouldClose());
    // GLFW numbers its joysticks 0 to 15, so -1 and 16 are the nearest indices outside; both must
    // read as not connected.
    EXPECT_FALSE(window->gamepad(-1).connected);
    EXPECT_FALSE(window->gamepad(16).connected);
}

TEST_F(RenderWindowTest, LifetimeEndsWithTheWindow) {
    // A weak pointer does not keep the window's token alive, so it can be asked after the window
    // is gone.
    const std::weak_ptr<const void> lifetime = window->lifetime();
    window.reset();
    EXPECT_TRUE(lifetime.expired());
}

TEST_F(RenderWindowTest, CloseRequestsCanBeWithdrawn) {
    window->requestClose();
    EXPECT_TRUE(window->shouldClose());
    window->cancelClose();
    EXPECT_FALSE(window->shouldClose());
}

TEST_F(RenderWindowTest, FullscreenTakesTheMonitorAndGivesTheWindowBack) {
    window->toggleFullscreen();
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_TRUE(pumpUntil(*window, [&] { return window->framebufferSize() != glm::ivec2(320, 240); }))
        << "the framebuffer never grew to the monitor";
    // The wait above ends on any change of size; this makes sure that the change was growth.
    EXPECT_GT(window->framebufferSize().x, 320);
    window->toggleFullscreen();
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_TRUE(pumpUntil(*window, [&] { return window->framebufferSize() == glm::ivec2(320, 240); }))
        << "windowed size not restored: " << window->framebufferSize().x << "x"
        << window->framebufferSize().y;
}

TEST_F(RenderWindowTest, EventsAreClearedOnEveryPoll) {
    window->pollEvents();
    // The second poll must drop whatever the first one queued, such as events from the window
    // opening.
    window->pollEvents();
    // Nothing is pressed under a virtual display; the queue holds only this poll's events.
    for (const InputEvent& e : window->events()) {
        EXPECT_NE(e.type, InputEvent::Type::KeyDown);
    }
    EXPECT_FALSE(window->isKeyDown(Key::Space));
    EXPECT_FALSE(window->isMouseDown(MouseButton::Left));
}

} // namespace
} // namespace engine
