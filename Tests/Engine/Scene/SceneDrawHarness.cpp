/*
 * Draws a runtime's scene into a small real window and reads the pixels back. The order of use is
 * open, attach, any number of frame calls, then detach while the runtime is still alive.
 */
#include "Tests/Engine/Scene/SceneDrawHarness.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneRenderer.h"

#include <cstdlib>

namespace engine::test {

glm::u8vec4 Pixels::at(int x, int y) const {
    // Rows are packed with four bytes per pixel: in a 320 wide picture (2, 1) starts at byte (320
    // + 2) * 4 = 1288. Both coordinates must lie inside the picture.
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    return display && *display;
}

std::unique_ptr<SceneDrawHarness> SceneDrawHarness::open(std::string& reason) {
    if (!haveDisplay()) {
        reason = "no display (DISPLAY is unset)";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SceneDrawHarness> h(new SceneDrawHarness());
    WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.vsync = false;
    config.resizable = false;
    config.title = "Velkora scene render test";
    h->window_ = Window::create(config, &reason);
    if (!h->window_) {
        return nullptr;
    }
    h->renderer_ = Renderer::create(*h->window_, &reason);
    if (!h->renderer_) {
        return nullptr;
    }
    return h;
}

SceneDrawHarness::~SceneDrawHarness() {
    detach();
}

SceneRenderer& SceneDrawHarness::attach(Runtime& runtime) {
    window_->makeCurrent();
    attached_ = &runtime.addSystem<SceneRenderer>(*renderer_, *window_);
    return *attached_;
}

void SceneDrawHarness::detach() {
    // Clearing the pointer makes a second call harmless, such as the destructor's after an
    // explicit detach.
    if (attached_) {
        attached_->detach();
        attached_ = nullptr;
    }
}

Pixels SceneDrawHarness::frame(Runtime& runtime) {
    runtime.frame(1.0f / 60.0f);
    // The capture comes before the swap because a back buffer's contents are undefined afterwards.
    const Bitmap image = renderer_->capture();
    window_->swapBuffers();
    window_->pollEvents();
    return Pixels{image.width, image.height, image.pixels};
}

} // namespace engine::test
