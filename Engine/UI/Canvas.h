#pragma once

#include "Engine/UI/UiElement.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

enum class CanvasScaleMode : std::uint8_t {
    ConstantPixelSize,   // one canvas unit is constantScaleFactor() pixels
    ScaleWithScreenSize, // laid out for referenceResolution(), scaled to the screen
};

// A screen-space overlay: the root of a UI hierarchy drawn over the scene. Its rect covers
// the screen (Runtime::screenWidth/Height) in canvas units, origin top-left. With
// ScaleWithScreenSize the scale factor blends the width and height ratios of screen to
// reference resolution in log space: match 0 follows the width, 1 the height.
//
// Canvases draw in ascending sortOrder (ties: the order they were first enabled), so higher
// ones are on top. A Canvas below another canvas is laid out and drawn as part of the outer
// one; its own sort order and scaling do not apply. Elements only receive pointer events
// when the canvas object also carries an enabled TouchReceiver.
class Canvas : public UiElement {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode mode);
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    // Both sides must be positive; otherwise the value is refused with a warning.
    void setReferenceResolution(glm::vec2 resolution);
    float matchWidthOrHeight() const { return match_; }
    // Clamped to 0..1 (a value outside is logged).
    void setMatchWidthOrHeight(float match);
    float constantScaleFactor() const { return constantScale_; }
    // Must be positive; otherwise refused with a warning.
    void setConstantScaleFactor(float factor);

    // Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The screen in canvas units.
    glm::vec2 size() const;
    glm::vec2 screenSize() const;

    // Order of first enabling, the tie-break between equal sort orders (set by the UiSystem).
    std::uint64_t sequence() const { return sequence_; }

protected:
    // Enabling enters the canvas among the UiSystem's canvases, disabling takes it out; its
    // coming or going also changes which canvases below it are root canvases.
    void tellUi(UiSystem& ui, UiLifecycle step) override;

private:
    friend class UiSystem;

    void scaleChanged();
    void canvasesChanged();

    int sortOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1280.0f, 720.0f};
    float match_ = 0.5f;
    float constantScale_ = 1.0f;
    std::uint64_t sequence_ = 0;
    bool sequenced_ = false;
};

} // namespace engine
