/*
 * Draws a frame in two phases: after beginFrame the submission calls collect meshes, effects and
 * UI in three batches, and endFrame then draws those batches in a fixed pass order. beginFrame has
 * to come first because it works out the RenderView that the batches and the sky read; submissions
 * outside a frame are dropped by ready. endFrame chooses the window or a smaller off-screen
 * target, asks FrameClear how to clear it and which way depth runs, and gathers the statistics on
 * the way. The weak pointer alive_ tells endFrame, finish, capture and the destructor whether the
 * context still exists.
 */
#include "Engine/Render/Renderer.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/EffectBatch.h"
#include "Engine/Render/FrameClear.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/MeshBatch.h"
#include "Engine/Render/RenderView.h"
#include "Engine/Render/Shaders.h"
#include "Engine/Render/SkyStrips.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/UiBatch.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

// The off-screen target a scaled-down scene is drawn into: colour and depth (no stencil, which
// nothing uses) at the scene's size.
struct SceneTarget {
    // A non-zero framebuffer stands for all three names: release tests it alone, and ensure trusts
    // size only together with it.
    GLuint framebuffer = 0, colour = 0, depth = 0;
    glm::ivec2 size{0};

    // Rebuilds the target only when the size differs. On failure everything is released, so the
    // names are 0 again. A rebuild leaves framebuffer 0 bound, so the caller has to bind the
    // target itself after a true result.
    bool ensure(glm::ivec2 wanted) {
        if (framebuffer && size == wanted) {
            return true;
        }
        release();
        glGenFramebuffers(1, &framebuffer);
        // Renderbuffers are enough, since the scene is blitted out of this target and never
        // sampled as a texture.
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, wanted.x, wanted.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, wanted.x, wanted.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            release();
            return false;
        }
        size = wanted;
        return true;
    }
    // Deletes the GL objects, so their context must be current; a second call does nothing because
    // abandon has zeroed the names.
    void release() {
        if (framebuffer) {
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(1, &colour);
            glDeleteRenderbuffers(1, &depth);
        }
        abandon();
    }
    // Drops the names without a GL call, for a context that is already gone and has taken its
    // objects along.
    void abandon() {
        framebuffer = colour = depth = 0;
        size = glm::ivec2(0);
    }
};

// The renderer's GL state in one place, so that the destructor can either free it or abandon it as
// a whole. A new member that owns GL objects needs a line in abandon, and one without a destructor
// of its own also needs freeing in ~Renderer, as emptyVao and scaled do.
struct Renderer::Passes {
    MeshBatch meshes;
    EffectBatch effects;
    UiBatch ui;
    ShaderProgram sky;
    int skyInverseViewProjection = -1, skyCameraPosition = -1, skyZenith = -1, skyHorizon = -1,
        skyGround = -1, skyStrips = -1;
    // The sky has no vertex attributes, its vertex shader works from gl_VertexID; this array
    // object keeps the draw away from the attribute setup of the other passes.
    GLuint emptyVao = 0;
    SceneTarget scaled;
    bool scaledFailed = false; // logged once; the scene is then drawn at full size
    FrameClear windowClear, scaledClear;

    void abandon() {
        scaled.abandon();
        meshes.abandon();
        effects.abandon();
        ui.abandon();
        sky.abandon();
        emptyVao = 0;
    }
};

// alive_ is a weak pointer, so the renderer can watch the context's lifetime without prolonging
// it.
Renderer::Renderer(GraphicsContext& context)
    : context_(context), alive_(context.lifetime()), passes_(std::make_unique<Passes>()),
      view_(std::make_unique<RenderView>()) {}

// Builds the object first and its GL resources in init, because a constructor could not report a
// reason. If init fails, the unique_ptr runs ~Renderer, which frees whatever was built up to then.
std::unique_ptr<Renderer> Renderer::create(GraphicsContext& context, std::string* error,
                                           ProgramCache* programs) {
    const auto fail = [&](const std::string& reason) {
        if (error) {
            *error = "Renderer: " + reason;
        }
        return nullptr;
    };
    if (context.lifetime().expired() || !context.isCurrent()) {
        return fail("no current GL context");
    }
    std::unique_ptr<Renderer> renderer(new Renderer(context));
    std::string reason;
    if (!renderer->init(reason, programs)) {
        return fail(reason);
    }
    return renderer;
}

// Stops at the first batch or shader that fails, leaving its reason in error; the members after it
// keep their zero or -1 defaults, which the destructor can handle.
bool Renderer::init(std::string& error, ProgramCache* programs) {
    // glGetString returns null when no context is current, so this also catches a context that
    // only claims to be.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!name || !version) {
        error = "no current GL context";
        return false;
    }
    rendererName_ = name;
    keepsBuffers_ = FrameClear::keepsBuffers(rendererName_);
    Log::info(std::string("Renderer: ") + name + " (" + version + ")");
    if (!passes_->meshes.init(error, programs) || !passes_->effects.init(error, programs) ||
        !passes_->ui.init(error, programs)) {
        return false;
    }
    auto sky = ShaderProgram::build("sky", shaders::kSkyVertex, shaders::kSkyFragment, {}, programs);
    if (!sky) {
        error = "sky shader does not build";
        return false;
    }
    Passes& p = *passes_;
    p.sky = std::move(*sky);
    // Locations stay fixed for a linked program, so they are looked up once here instead of in
    // each frame.
    p.skyInverseViewProjection = p.sky.uniform("uInverseViewProjection");
    p.skyCameraPosition = p.sky.uniform("uCameraPosition");
    p.skyZenith = p.sky.uniform("uZenith");
    p.skyHorizon = p.sky.uniform("uHorizon");
    p.skyGround = p.sky.uniform("uGround");
    p.skyStrips = p.sky.uniform("uStrips");
    glGenVertexArrays(1, &p.emptyVao);
    return true;
}

// The members are destroyed after this body, and the sky program then deletes itself through GL.
// That is why the context is made current here, or the names are zeroed first when it is gone.
Renderer::~Renderer() {
    if (alive_.expired()) {
        // The window went first: its context took every GL object with it.
        passes_->abandon();
        return;
    }
    context_.makeCurrent();
    if (passes_->emptyVao) {
        glDeleteVertexArrays(1, &passes_->emptyVao);
    }
    passes_->scaled.release();
}

glm::ivec2 Renderer::framebufferSize() const {
    return view_->framebuffer;
}

// Guards the submission calls and endFrame. Only the first misuse in the renderer's life is
// logged, so a call repeated each frame does not flood the log.
bool Renderer::ready(const char* what) {
    if (inFrame_) {
        return true;
    }
    if (!misuseLogged_) {
        misuseLogged_ = true;
        Log::error(std::string("Renderer: ") + what + " outside beginFrame/endFrame is ignored");
    }
    return false;
}

// Keeps a copy of the settings, because endFrame draws from them long after the caller's object
// may have changed.
void Renderer::beginFrame(const FrameSettings& settings) {
    settings_ = settings;
    view_->setCamera(settings.camera, context_.framebufferSize());
    const Fog& fog = settings.fog;
    const bool fogOn = fog.enabled && fog.end > fog.start;
    // The shaders compute 1 - (distance - start) * scale, clamped to 0..1. With start 50 and end
    // 150 the scale is 0.01, so a point 100 away keeps half its colour. With fog off both numbers
    // are 0 and the result is 1, no fog; an end not beyond the start counts as off, which also
    // avoids dividing by zero.
    view_->fog = fogOn ? glm::vec2(fog.start, 1.0f / (fog.end - fog.start)) : glm::vec2(0.0f);
    view_->fogColour = fog.colour;
    // 0 turns distance culling off in RenderView::culledByDistance, so nothing vanishes when there
    // is no fog to hide it.
    view_->fogEnd = fogOn && settings.cullBeyondFog ? fog.end : 0.0f;
    view_->detailCull = std::max(settings.detailCull, 0.0f);
    passes_->meshes.begin(*view_);
    passes_->effects.begin(*view_, settings.shadowGroundY);
    passes_->ui.begin();
    inFrame_ = true;
}

void Renderer::submit(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    if (ready("submit")) {
        passes_->meshes.add(mesh, material, model);
    }
}

void Renderer::submitLine(std::span<const LinePoint> points, const glm::mat4& transform,
                          LineAlignment alignment) {
    if (ready("submitLine")) {
        passes_->effects.addLine(points, transform, alignment);
    }
}

void Renderer::submitParticles(std::span<const Particle> particles, const ParticleStyle& style) {
    if (ready("submitParticles")) {
        passes_->effects.addParticles(particles, style);
    }
}

void Renderer::drawBlobShadow(const BlobShadow& shadow) {
    if (ready("drawBlobShadow")) {
        passes_->effects.addShadow(shadow);
    }
}

void Renderer::drawUiQuad(const UiQuad& quad) {
    if (ready("drawUiQuad")) {
        passes_->ui.addQuad(quad);
    }
}

void Renderer::drawText(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                        const TextOptions& options) {
    if (ready("drawText")) {
        passes_->ui.addText(font, runs, rect, options);
    }
}

// Wraps the text in a single run on the stack, which is enough because the text is consumed during
// the call.
void Renderer::drawText(const Font& font, std::string_view text, const UiRect& rect, float size,
                        const glm::vec4& colour, const TextOptions& options) {
    const TextRun run{text, colour, size, false};
    drawText(font, std::span<const TextRun>(&run, 1), rect, options);
}

void Renderer::drawSky(const FrameSettings& settings, bool groundCleared) {
    Passes& p = *passes_;
    // Drawn at the far plane after the opaque scene, so only uncovered pixels pay for it. It
    // writes that depth, so a frame that FrameClear does not clear finds no older depth there.
    glDepthFunc(depthLessOrEqual_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(p.sky.id());
    // Maps clip space back to the world, so that each sky vertex can find its view direction.
    const glm::mat4 inverse = glm::inverse(view_->viewProjection);
    glUniformMatrix4fv(p.skyInverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(p.skyCameraPosition, 1, glm::value_ptr(view_->cameraPosition));
    glUniform3fv(p.skyZenith, 1, glm::value_ptr(settings.sky.zenith));
    glUniform3fv(p.skyHorizon, 1, glm::value_ptr(settings.sky.horizon));
    glUniform3fv(p.skyGround, 1, glm::value_ptr(settings.sky.ground));
    glUniform1f(p.skyStrips, float(SkyStrips::kCount));
    const SkyStrips strips =
        SkyStrips::toDraw(inverse, view_->cameraPosition, settings.sky.hiddenBelow, groundCleared);
    if (strips.count > 0) {
        glBindVertexArray(p.emptyVao);
        // Each row has two vertices and n strips need n + 1 rows. For first 3 and count 4 this
        // draws 10 vertices from number 6 on, rows 3 to 7; the shader gets the row as gl_VertexID
        // / 2.
        glDrawArrays(GL_TRIANGLE_STRIP, 2 * strips.first, 2 * (strips.count + 1));
        glBindVertexArray(0);
        ++stats_.drawCalls;
    }
    // Back to the strict test and no depth writes, as the blended passes after the sky expect.
    glDepthFunc(depthLess_);
    glDepthMask(GL_FALSE);
}

// Draws what was submitted since beginFrame. The order matters: opaque meshes fill the depth
// buffer, the sky takes the pixels they left, blended passes go on top of both, and the UI comes
// last at full resolution.
void Renderer::endFrame() {
    if (!ready("endFrame")) {
        return;
    }
    // Closed before the early returns below, so a minimised window still ends its frame, with
    // fresh default statistics.
    inFrame_ = false;
    stats_ = FrameStats{};
    // Holding the lock keeps the lifetime token until endFrame returns; the passes are handed the
    // same pointer.
    const std::shared_ptr<const void> context = alive_.lock();
    const glm::ivec2 size = view_->framebuffer;
    if (!context || size.x <= 0 || size.y <= 0) {
        return; // no context, or a minimised window: nothing to draw into
    }
    if (!context_.isCurrent() && !context_.makeCurrent()) {
        return;
    }
    Passes& p = *passes_;
    p.meshes.prepare(settings_, context, stats_);
    p.effects.prepare(stats_);

    // A scaled-down scene is drawn off screen and stretched over the framebuffer before the UI.
    const float scale = std::clamp(settings_.renderScale, 0.25f, 1.0f);
    // A 1280x720 window at scale 0.5 gives 640x360. Rounding can land on the full size, as 100 *
    // 0.999 does, and then no off-screen target is used; the lower bound of 1 keeps a tiny window
    // from giving a zero size.
    const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    bool offscreen = sceneSize != size && !p.scaledFailed;
    // A failure is remembered, so the target is not tried again in later frames.
    if (offscreen && !p.scaled.ensure(sceneSize)) {
        p.scaledFailed = true;
        offscreen = false;
        Log::warning("Renderer: no off-screen target for a scaled scene; drawing it at full size");
    }
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, p.scaled.framebuffer);
    }
    const glm::ivec2 drawn = offscreen ? sceneSize : size;
    stats_.sceneWidth = drawn.x;
    stats_.sceneHeight = drawn.y;
    glViewport(0, 0, drawn.x, drawn.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // A sky with the scene's ground under it sets every pixel: the sky down to where the ground
    // hides it, the ground below.
    const bool covered = settings_.sky.enabled && settings_.sky.hiddenBelow > 0.0f;
    // Each target keeps its own depth contents from frame to frame, so each has a FrameClear of
    // its own.
    const FrameClear::Plan plan =
        (offscreen ? p.scaledClear : p.windowClear).next(drawn, keepsBuffers_, covered);
    // Depth may run either way in a given frame. The comparison, the depth range and the clear
    // depth come from the same plan and must agree, or nearer surfaces would lose to farther ones.
    depthLess_ = plan.nearerIsGreater ? GL_GREATER : GL_LESS;
    depthLessOrEqual_ = plan.nearerIsGreater ? GL_GEQUAL : GL_LEQUAL;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(depthLess_);
    glDepthRangef(plan.nearDepth, plan.farDepth);
    // glClear obeys the write masks, so both are opened before it; the blended passes turn depth
    // writes off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Under a sky the clear shows only where it is the plain ground colour (SkyStrips).
    const glm::vec4 clear =
        settings_.sky.enabled ? glm::vec4(settings_.sky.ground, 1.0f) : settings_.clearColour;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearDepthf(plan.clearDepth);
    // The stencil too where a window has one, though nothing uses it: clearing only the depth of a
    // packed depth-stencil buffer keeps its stencil bits, which a software rasteriser does pixel
    // by pixel.
    const GLbitfield clearBits = (plan.colour ? GL_COLOR_BUFFER_BIT : 0u) |
                                 (plan.depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0u);
    if (clearBits) {
        glClear(clearBits);
    }
    stats_.depthCleared = plan.depth;
    stats_.colourCleared = plan.colour;

    p.meshes.drawOpaque(context, stats_);

    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha itself adds up as coverage: 0.5 drawn over 1
    // gives 0.5 + 1 * 0.5 = 1, so an opaque target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so they cannot
    // cut holes into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    p.effects.drawShadows(stats_);

    if (settings_.sky.enabled) {
        // Tells the sky whether the ground colour is already in the target from the clear, which
        // decides the strips it still has to draw.
        drawSky(settings_, plan.colour);
    }

    // Set again because drawSky switches blending off.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    p.effects.drawLines(stats_);
    p.meshes.drawTransparent(context, stats_);
    glDisable(GL_CULL_FACE);
    p.effects.drawParticles(context, stats_);

    if (offscreen) {
        // The scissor test, which would also clip a blit, was disabled above. GL_LINEAR is allowed
        // here because only colour is copied; a depth blit would need GL_NEAREST.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, p.scaled.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, drawn.x, drawn.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
    }
    glDisable(GL_DEPTH_TEST);
    p.ui.draw(size, context, stats_);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    checkErrors();
}

void Renderer::finish() const {
    if (!alive_.expired()) {
        glFinish();
    }
}

// Empties the whole GL error queue, so an old error is not blamed on a later frame. After ten
// logged errors in the renderer's life the rest are still drained, but silently.
void Renderer::checkErrors() {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (errorsLogged_ < 10) {
            ++errorsLogged_;
            char code[16];
            std::snprintf(code, sizeof(code), "0x%04x", unsigned(e));
            Log::error(std::string("Renderer: GL error ") + code + " during the frame");
        }
    }
}

// Reads the window's framebuffer at the size beginFrame recorded; an empty bitmap means there was
// nothing to read.
Bitmap Renderer::capture() const {
    const glm::ivec2 size = view_->framebuffer;
    if (alive_.expired() || size.x <= 0 || size.y <= 0 ||
        (!context_.isCurrent() && !context_.makeCurrent())) {
        return {};
    }
    Bitmap image(size.x, size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows run bottom to top; images run top to bottom.
    const std::size_t row = std::size_t(size.x) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 is already in place.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* a = &image.pixels[std::size_t(y) * row];
        std::uint8_t* b = &image.pixels[std::size_t(size.y - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255; // the window is opaque whatever the blending left in alpha
    }
    return image;
}

// Passes on the two ways to fail, no frame or a file that can't be written, as a reason when the
// caller wants one.
bool Renderer::saveScreenshot(const std::string& path, std::string* error) const {
    const Bitmap image = capture();
    if (image.empty()) {
        if (error) {
            *error = "Renderer: no frame to capture";
        }
        return false;
    }
    std::string reason;
    if (!writePngFile(path, image, &reason)) {
        if (error) {
            *error = "Renderer: " + reason;
        }
        return false;
    }
    return true;
}

} // namespace engine
