#pragma once

#include "Engine/Render/UiTypes.h"
#include "Engine/UI/UiElement.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace engine {

class Canvas;

// Where a UI object lies on screen: its local space mapped to framebuffer pixels and its
// rectangle in that local space (canvas units, relative to its pivot).
struct UiPlacement {
    glm::mat4 toScreen{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectSize{0.0f};
    Canvas* canvas = nullptr; // the root canvas above the object; null: not on a canvas

    // Screen pixels, in the order top-left, top-right, bottom-right, bottom-left of the rect.
    std::array<glm::vec2, 4> corners() const;
    // Axis-aligned bounds of the corners.
    UiRect bounds() const;
    // Screen point to rect coordinates (pivot at 0); false when the mapping is degenerate
    // (a rect scaled to nothing).
    bool screenToLocal(glm::vec2 screen, glm::vec2& local) const;
    // Inside the rect: left and top edges inside, right and bottom edges outside.
    bool contains(glm::vec2 screen) const;
    // Screen pixels per canvas unit along the local y axis (font sizes scale by this).
    float scale() const;
};

// The 2D layout of a UI object, laid out in its parent's rect (or in the canvas, for a
// canvas's direct children). Coordinates are y down: anchor and pivot (0, 0) is the top-left
// corner and (1, 1) the bottom-right; a positive anchoredPosition.y moves down.
//
//   size        = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot point = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                 + anchoredPosition   (in the parent's local space)
//
// The scene object's Transform still holds the hierarchy, rotation and scale; its local
// position is kept equal to the pivot point. anchoredPosition is the stored value, so the
// element follows its anchors when the parent or the screen changes size, and a direct write
// of the Transform's local position (a tween) is taken over into anchoredPosition at the next
// layout query. Layout is worked out on demand, from the root canvas down; for the active
// objects of a root canvas the UiSystem keeps it between queries and redoes only what changed.
//
// An object without a RectTransform inside a canvas passes its parent's rect on to its
// children, moved by its own transform. A canvas object's rect is the canvas itself.
class RectTransform : public UiElement {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(glm::vec2 v);
    void setAnchorMax(glm::vec2 v);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v);
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 v);
    // Edges relative to the anchors: offsetMin is the top-left edge, offsetMax the bottom-right.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void setOffsetMin(glm::vec2 v);
    void setOffsetMax(glm::vec2 v);

    // The rect in local canvas units, relative to the pivot (x, y is its top-left corner).
    UiRect rect() const;
    // Screen pixels: top-left, top-right, bottom-right, bottom-left.
    std::array<glm::vec2, 4> worldCorners() const;
    UiRect screenRect() const;
    glm::vec2 screenPosition() const; // the pivot on screen
    bool containsScreenPoint(glm::vec2 screen) const;
    UiPlacement placement() const;
    Canvas* canvas() const;

    // Layout of any object: its parents first, then itself.
    static UiPlacement placementOf(SceneObject& object);
    // Layout of `object` given its parent's placement (the walk down a canvas uses this).
    static UiPlacement placeChild(SceneObject& object, const UiPlacement& parent);
    // The same below a canvas (parent.canvas set), with the object's layout `rect` (its first
    // RectTransform, or null) already at hand.
    static UiPlacement placeWith(SceneObject& object, const RectTransform* rect, const UiPlacement& parent);

private:
    friend class UiSystem;

    void changed();
    // No direct move of the Transform waits to be taken over into anchoredPosition (it was
    // laid out under the same parent and has not moved since).
    bool moveTakenOver() const;
    // Lays out (taking any direct move over) unless moveTakenOver().
    void takeOverMove() const;
    void syncPosition(const UiPlacement& parent) const;
    glm::vec2 anchorReference(const UiPlacement& parent) const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    // Layout bookkeeping: the truth is anchored_; the Transform's local position mirrors it.
    mutable glm::vec2 anchored_{0.0f};
    mutable glm::vec3 lastLocal_{0.0f};
    mutable glm::vec2 lastReference_{0.0f};
    mutable const Transform* lastParent_ = nullptr;
    mutable bool placed_ = false;
    mutable bool positionDirty_ = false;
    mutable std::uint32_t uiNode_ = ~0u; // its node in the UiSystem's kept tree (checked there)
};

} // namespace engine
