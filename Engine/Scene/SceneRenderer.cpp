/*
 * Draws one frame of a runtime: render() checks that drawing is possible, drawScene() builds the
 * settings and opens and closes the frame, and drawGame() submits meshes, effects and UI in
 * between. The settings come in layers: a copy of the defaults, then the environment, the camera
 * and last the quality preset. Systems are looked up afresh in each frame, and a missing one means
 * its part is skipped or a default is used.
 */
#include "Engine/Scene/SceneRenderer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Effects/EffectRegistry.h"
#include "Engine/Effects/LineRenderer.h"
#include "Engine/Effects/ParticleEmitter.h"
#include "Engine/Platform/GraphicsContext.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Environment.h"
#include "Engine/Scene/GraphicsQuality.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Engine/Scene/SceneCamera.h"
#include "Engine/Scene/SceneRegistry.h"
#include "Engine/Services/Ads/Adverts.h"
#include "Engine/UI/KeyboardNavigation.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame around the control the keyboard selected, a little outside its rect.
void drawFocusFrame(Renderer& r, const UiRect& rect) {
    constexpr float kGap = 4.0f, kWidth = 4.0f;
    constexpr glm::vec4 kColour{1.0f, 0.78f, 0.1f, 1.0f};
    // A rect at x 100, 50 wide, gets a frame from 92 to 158: 4 pixels of gap and 4 of bar on both
    // sides.
    const float x0 = rect.x - kGap - kWidth, y0 = rect.y - kGap - kWidth;
    const float w = rect.width + 2.0f * (kGap + kWidth), h = rect.height + 2.0f * (kGap + kWidth);
    // The bars overlap at the corners, which doesn't show because the colour is opaque.
    for (const UiRect& edge : {UiRect{x0, y0, w, kWidth}, UiRect{x0, y0 + h - kWidth, w, kWidth},
                               UiRect{x0, y0, kWidth, h}, UiRect{x0 + w - kWidth, y0, kWidth, h}}) {
        UiQuad quad;
        quad.rect = edge;
        quad.colour = kColour;
        r.drawUiQuad(quad);
    }
}

} // namespace

namespace {

// Returns null when loading fails, and the renderer then goes on without a font.
std::unique_ptr<Font> loadUiFont() {
    std::string error;
    auto font = Font::load(Font::kDejaVuSans, Font::kDejaVuSansBold, &error);
    if (!font) {
        Log::error("SceneRenderer: no UI font, texts are not drawn: " + error);
    }
    return font;
}

} // namespace

// font_ is declared before ui_ in the class, so the font is loaded by the time ui_ takes its raw
// pointer. Swapping the two members would break that.
SceneRenderer::SceneRenderer(Renderer& renderer, GraphicsContext& context)
    : renderer_(&renderer), context_(&context), font_(loadUiFont()), ui_(font_.get()) {
    // Fog matched to the default sky's horizon hides the far clip plane.
    defaults_.fog.enabled = true;
    // Copied once: changing defaults().sky later doesn't carry over to the fog colour.
    defaults_.fog.colour = defaults_.sky.horizon;
}

// Defined here, where Font is a complete type, because the unique_ptr member has to delete it.
SceneRenderer::~SceneRenderer() = default;

FrameSettings SceneRenderer::frameSettings(const SceneCamera* camera, const Environment* environment,
                                           const FrameSettings& defaults, glm::vec2 framebuffer) {
    FrameSettings settings = defaults;
    if (environment) {
        environment->applyTo(settings);
    }
    if (camera) {
        settings.camera = camera->renderCamera();
    } else {
        settings.camera = Camera{};
        // glm's quaternion constructor takes w first, so this is the identity rotation.
        settings.camera.view = Camera::viewFromPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // 1920 x 1080 gives about 1.78. render() turns empty framebuffers away, but this static method
    // can be called directly, so a zero height yields 0 instead of a division by zero.
    settings.camera.aspect = framebuffer.y > 0.0f ? framebuffer.x / framebuffer.y : 0.0f;
    return settings;
}

void SceneRenderer::render(Runtime& runtime) {
    if (!renderer_ || !context_ || suspended_) {
        return;
    }
    const glm::ivec2 fb = context_->framebufferSize();
    if (fb.x <= 0 || fb.y <= 0) {
        return;
    }
    drawScene(runtime, glm::vec2(fb));
    ++framesDrawn_;
}

void SceneRenderer::applyQuality(FrameSettings& settings, const QualityPreset& quality) {
    settings.detailCull = quality.detailCull;
    settings.cullBeyondFog = true; // the scene's fog colour matches its horizon
    // Multiplies in place, so it must run once per freshly built settings: at a view distance of
    // 0.5, fog from 100 to 400 becomes 50 to 200, and a second call would halve it again.
    settings.fog.start *= quality.viewDistance;
    settings.fog.end *= quality.viewDistance;
}

void SceneRenderer::drawScene(Runtime& runtime, glm::vec2 screen) {
    Renderer& r = *renderer_;
    const SceneRegistry* registry = runtime.findSystem<SceneRegistry>();
    const GraphicsQuality* graphics = runtime.findSystem<GraphicsQuality>();
    const QualityPreset& quality =
        graphics ? graphics->settings() : QualityPreset::of(QualityPreset::kHighest);
    FrameSettings settings = frameSettings(registry ? registry->mainCamera() : nullptr,
                                           registry ? registry->environment() : nullptr, defaults_, screen);
    // Has to follow frameSettings(), where the environment's fog would overwrite the scaled
    // distances.
    applyQuality(settings, quality);
    // Read once, so the choice below and drawAdvert() work from the same state.
    const AdvertDisplay advert = Adverts::display();
    if (advert.showing) {
        // The full-screen advert's cover lets a few percent of the game through, a few levels of
        // any pixel: the scene and the UI are not drawn under it, and the clear gives an even tone
        // of the scene's own ground in their place.
        FrameSettings under;
        under.camera = settings.camera;
        under.sky.enabled = false;
        under.clearColour =
            settings.sky.enabled ? glm::vec4(settings.sky.ground, 1.0f) : settings.clearColour;
        r.beginFrame(under);
    } else {
        r.beginFrame(settings);
        drawGame(r, runtime, registry, quality);
    }
    ui_.drawAdvert(r, advert, screen);
    if (overlay) {
        overlay(r, font_.get(), screen);
    }
    r.endFrame();
}

void SceneRenderer::drawGame(Renderer& r, Runtime& runtime, const SceneRegistry* registry,
                             const QualityPreset& quality) {
    if (registry) {
        for (const MeshRenderer* m : registry->meshRenderers()) {
            // The mesh and shadow checks are independent: a renderer without a mesh can still lay
            // a shadow.
            if (m->mesh) {
                r.submit(*m->mesh, m->material, m->transform().localToWorldMatrix());
            }
            if (m->castsBlobShadow && quality.blobShadows) {
                r.drawBlobShadow(m->blobShadow());
            }
        }
    }
    if (const EffectRegistry* effects = runtime.findSystem<EffectRegistry>()) {
        for (const LineRenderer* line : effects->lines()) {
            if (line->positionCount() >= 2) {
                r.submitLine(line->points(), line->drawTransform(), line->alignment());
            }
        }
        for (const ParticleEmitter* emitter : effects->emitters()) {
            if (emitter->particleCount() > 0) {
                const auto particles = emitter->particles();
                // Rounded up, so an emitter with particles keeps at least one at any share above
                // 0: 3 particles at 0.25 give 0.75, so 1 is drawn.
                const auto shown = static_cast<std::size_t>(
                    std::ceil(static_cast<float>(particles.size()) * quality.particleShare));
                // Capped because first() must not be asked for more than the span holds.
                r.submitParticles(particles.first(std::min(shown, particles.size())),
                                  emitter->settings.style);
            }
        }
    }
    if (UiSystem* ui = runtime.findSystem<UiSystem>()) {
        ui_.draw(r, ui->buildDrawList());
        if (const KeyboardNavigation* keys = runtime.findSystem<KeyboardNavigation>()) {
            if (const std::optional<UiRect> focus = keys->focusRect(*ui)) {
                drawFocusFrame(r, *focus);
            }
        }
    }
}

} // namespace engine
