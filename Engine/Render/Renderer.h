#pragma once

#include "Engine/Platform/GraphicsContext.h"
#include "Engine/Render/Bitmap.h"
#include "Engine/Render/DrawTypes.h"
#include "Engine/Render/FrameSettings.h"
#include "Engine/Render/FrameStats.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/TextLayout.h"
#include "Engine/Render/UiTypes.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Font;
class ProgramCache;
struct RenderView;

// The OpenGL ES 3.0 renderer. Each frame: beginFrame, any number of submissions, endFrame.
// Submissions are recorded and drawn in endFrame in this order: opaque meshes (grouped by
// shader, texture and mesh, instanced), blob shadows, the sky (behind everything), lines,
// transparent meshes (back to front), particles, then the UI in submission order.
// Meshes, materials' textures and particle textures must stay alive until endFrame; text and
// line points are consumed during the call. After warm-up a frame allocates nothing.
// One renderer per GL context. It may outlive its window; it then frees nothing.
class Renderer {
public:
    // The context must be current. Returns nullptr with a reason when shaders do not build. With
    // a program cache, the shaders come from it where they can (and join it where they can't).
    static std::unique_ptr<Renderer> create(GraphicsContext& context, std::string* error = nullptr,
                                            ProgramCache* programs = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void beginFrame(const FrameSettings& settings);
    void submit(const Mesh& mesh, const Material& material, const glm::mat4& model);
    void submitLine(std::span<const LinePoint> points, const glm::mat4& transform = glm::mat4(1.0f),
                    LineAlignment alignment = LineAlignment::View);
    void submitParticles(std::span<const Particle> particles, const ParticleStyle& style = {});
    void drawBlobShadow(const BlobShadow& shadow);
    void drawBlobShadow(const glm::vec3& position, const glm::vec2& size, float alpha) {
        drawBlobShadow(BlobShadow{position, size, alpha, 0.0f});
    }
    void drawUiQuad(const UiQuad& quad);
    void drawText(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                  const TextOptions& options = {});
    void drawText(const Font& font, std::string_view text, const UiRect& rect, float size,
                  const glm::vec4& colour, const TextOptions& options = {});
    void endFrame();

    // Blocks until the GL has carried out every command so far (for timing).
    void finish() const;

    const FrameStats& lastFrameStats() const { return stats_; }
    glm::ivec2 framebufferSize() const;
    const std::string& rendererName() const { return rendererName_; }

    // The frame just drawn (call after endFrame, before the window swaps), rows top to bottom.
    Bitmap capture() const;
    bool saveScreenshot(const std::string& path, std::string* error = nullptr) const;

private:
    struct Passes;
    explicit Renderer(GraphicsContext& context);
    bool init(std::string& error, ProgramCache* programs);
    bool ready(const char* what);
    void drawSky(const FrameSettings& settings, bool groundCleared);
    void checkErrors();

    GraphicsContext& context_;
    bool keepsBuffers_ = false; // FrameClear::keepsBuffers of this GL
    // Depth tests of this frame (the order flips in FrameClear's upper half).
    unsigned depthLess_ = 0, depthLessOrEqual_ = 0;
    std::weak_ptr<const void> alive_;
    std::unique_ptr<Passes> passes_;
    std::unique_ptr<RenderView> view_;
    FrameSettings settings_;
    FrameStats stats_;
    std::string rendererName_;
    bool inFrame_ = false;
    bool misuseLogged_ = false;
    int errorsLogged_ = 0;
};

} // namespace engine
