#pragma once

#include "Engine/Core/System.h"
#include "Engine/Render/FrameSettings.h"
#include "Engine/Render/QualityPreset.h"
#include "Engine/Scene/UiRenderer.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Environment;
class Font;
class GraphicsContext;
class Renderer;
class SceneCamera;
class SceneRegistry;

// Draws a runtime's scene with a Renderer, last in the frame (the render phase). One frame:
//   1. frame settings: the main camera (SceneCamera::main(): view from its object's world pose,
//      its field of view and clip planes, its projectionMatrix when set, e.g. mirrored) with
//      the environment enabled last (sky, fog, light) or defaults();
//   2. every enabled MeshRenderer with a mesh at its object's world matrix, and its blob
//      shadow when it casts one (and the preset draws shadows);
//   3. every LineRenderer and ParticleEmitter of the EffectRegistry (the preset's share of each
//      emitter's particles);
//   4. the UI: UiSystem::buildDrawList() in order (see UiRenderer);
//   5. the advert network's banner and full-screen placeholder (Adverts::display()); while the
//      placeholder covers the screen only it and the overlay are drawn, over the scene's ground
//      colour (its cover lets through a few levels of any pixel of the game);
//   6. the overlay, when set (the application's own marks on top of everything, e.g. "REPLAY").
// Everything comes from registries (SceneRegistry, EffectRegistry, UiSystem), never from a
// walk over the scene, and the frame allocates nothing after warm-up. Headless runs have no
// SceneRenderer. The runtime's GraphicsQuality preset (the highest without one) sets the view
// distance, small-detail culling, shadows and particles (applyQuality), read afresh at every
// frame; defaults().renderScale sets the scene's resolution. Without a renderer attached, while
// suspended or while the framebuffer is empty (minimised on some systems), render() does nothing.
class SceneRenderer : public System {
public:
    // Loads the UI font (DejaVu Sans regular and bold) once; without it texts are skipped
    // (logged once). The renderer and its context (the window, which gives the framebuffer's
    // size) must outlive the attachment (see detach()).
    SceneRenderer(Renderer& renderer, GraphicsContext& context);
    ~SceneRenderer() override;

    int order() const override { return 1000; }
    void render(Runtime& runtime) override;

    // Stops drawing (the renderer is about to go away).
    void detach() {
        renderer_ = nullptr;
        context_ = nullptr;
    }
    bool attached() const { return renderer_ != nullptr; }
    // While suspended (the window is minimised) render() draws nothing; the game goes on.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    Renderer* renderer() const { return renderer_; }
    const Font* font() const { return font_.get(); }
    Font* font() { return font_.get(); }
    // Frames drawn so far (a suspended or empty framebuffer's frames are not).
    std::uint64_t framesDrawn() const { return framesDrawn_; }

    // Drawn last in every frame, over the UI and the adverts (framebuffer pixels).
    std::function<void(Renderer& renderer, const Font* font, glm::vec2 screen)> overlay;

    // Sky, fog, light and clear colour used while no Environment is enabled.
    FrameSettings& defaults() { return defaults_; }
    const FrameSettings& defaults() const { return defaults_; }

    // The settings a frame is drawn with, for a camera (none: the default camera at the origin
    // looking along +z) and an environment (none: `defaults`).
    static FrameSettings frameSettings(const SceneCamera* camera, const Environment* environment,
                                       const FrameSettings& defaults, glm::vec2 framebuffer);
    // What a quality preset changes in a frame's settings (small-detail culling, the fog's
    // distances and culling beyond them).
    static void applyQuality(FrameSettings& settings, const QualityPreset& quality);

private:
    void drawScene(Runtime& runtime, glm::vec2 screen);
    // The scene's meshes, effects and UI.
    void drawGame(Renderer& r, Runtime& runtime, const SceneRegistry* registry, const QualityPreset& quality);

    Renderer* renderer_;
    GraphicsContext* context_;
    std::unique_ptr<Font> font_;
    UiRenderer ui_;
    FrameSettings defaults_;
    std::uint64_t framesDrawn_ = 0;
    bool suspended_ = false;
};

} // namespace engine
