/*
 * Turns a canvas's scaling settings and the runtime's screen size into a scale factor and a size
 * in canvas units, and keeps the UiSystem informed. Each setter stores a value only when it
 * differs, then sends a scale or canvas-list notice, so repeating a value costs no notice.
 * scaleFactor() and size() cache nothing here: they work from the current screen and settings on
 * every call.
 */
#include "Engine/UI/Canvas.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/UiSystem.h"

#include <cmath>
#include <string>

namespace engine {

void Canvas::scaleChanged() {
    // Without a UiSystem the notice is dropped, but the setter has already stored its value.
    if (UiSystem* ui = uiSystem()) {
        ui->noteCanvasScaleChanged(*this);
    }
}

void Canvas::canvasesChanged() {
    if (UiSystem* ui = uiSystem()) {
        ui->noteCanvasesChanged();
    }
}

void Canvas::setSortOrder(int order) {
    if (sortOrder_ != order) {
        sortOrder_ = order;
        canvasesChanged();
    }
}

void Canvas::setScaleMode(CanvasScaleMode mode) {
    if (scaleMode_ != mode) {
        scaleMode_ = mode;
        scaleChanged();
    }
}

void Canvas::setReferenceResolution(glm::vec2 resolution) {
    // Negating the whole test also rejects NaN. Both sides must stay positive because
    // scaleFactor() divides by them and takes a logarithm.
    if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
        Log::warning("Canvas '" + name() + "': reference resolution " + std::to_string(resolution.x) + " x " +
                     std::to_string(resolution.y) + " must be positive; kept " +
                     std::to_string(referenceResolution_.x) + " x " + std::to_string(referenceResolution_.y));
        return;
    }
    if (referenceResolution_ != resolution) {
        referenceResolution_ = resolution;
        scaleChanged();
    }
}

void Canvas::setMatchWidthOrHeight(float match) {
    if (!(match >= 0.0f && match <= 1.0f)) {
        // NaN fails the comparison and so becomes 0, which means width alone.
        const float clamped = match > 1.0f ? 1.0f : 0.0f;
        Log::warning("Canvas '" + name() + "': match width or height " + std::to_string(match) +
                     " lies outside 0..1; using " + std::to_string(clamped));
        match = clamped;
    }
    if (match_ != match) {
        match_ = match;
        scaleChanged();
    }
}

void Canvas::setConstantScaleFactor(float factor) {
    if (!(factor > 0.0f)) {
        Log::warning("Canvas '" + name() + "': scale factor " + std::to_string(factor) +
                     " must be positive; kept " + std::to_string(constantScale_));
        return;
    }
    if (constantScale_ != factor) {
        constantScale_ = factor;
        scaleChanged();
    }
}

glm::vec2 Canvas::screenSize() const {
    const Runtime& r = runtime();
    return {static_cast<float>(r.screenWidth()), static_cast<float>(r.screenHeight())};
}

float Canvas::scaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) {
        return constantScale_;
    }
    const glm::vec2 screen = screenSize();
    if (!(screen.x > 0.0f && screen.y > 0.0f)) {
        return 1.0f; // a minimised window: nothing shows, keep the layout finite
    }
    // Blending logarithms weighs ratios evenly: twice the reference width at the reference height
    // gives 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

glm::vec2 Canvas::size() const {
    // A 1920 x 1080 screen at factor 2 gives 960 x 540.
    return screenSize() / scaleFactor();
}

void Canvas::tellUi(UiSystem& ui, UiLifecycle step) {
    switch (step) {
    case UiLifecycle::Enable:
        ui.registerCanvas(*this);
        break;
    case UiLifecycle::Disable:
        ui.unregisterCanvas(*this);
        break;
    // Registration follows enable and disable only; these steps just report that the set of
    // canvases changed.
    case UiLifecycle::Awake:
    case UiLifecycle::Destroy:
        ui.noteCanvasesChanged();
        break;
    }
}

} // namespace engine
