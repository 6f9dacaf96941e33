#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Renderer;
class Runtime;
class SceneRenderer;
class Window;
} // namespace engine

namespace engine::test {

// RGBA pixels read back from the window, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::u8vec4 at(int x, int y) const;
};

// A small window with a renderer for drawing a runtime's scene through its SceneRenderer.
class SceneDrawHarness {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    // nullptr and a reason when there is no display or no GL.
    static std::unique_ptr<SceneDrawHarness> open(std::string& reason);
    ~SceneDrawHarness();

    // Puts a SceneRenderer drawing into this window on the runtime.
    SceneRenderer& attach(Runtime& runtime);
    // Must be called before the attached runtime goes away.
    void detach();
    // Runs one frame of the runtime (which draws it) and reads the picture back.
    Pixels frame(Runtime& runtime);
    Renderer& renderer() { return *renderer_; }

private:
    SceneDrawHarness() = default;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    SceneRenderer* attached_ = nullptr;
};

bool haveDisplay();

} // namespace engine::test
