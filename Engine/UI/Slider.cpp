/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle rect. A
 * press or drag runs the other way: the screen point becomes a fraction of the sliding area, then
 * a value. Changes to the range or rounding pass the stored value through the same clamping step,
 * which redraws and notifies only if the value really changed.
 */
#include "Engine/UI/Slider.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::setMinValue(float v) {
    if (std::isnan(v)) {
        Log::warning("Slider '" + name() + "': minimum NaN ignored");
        return;
    }
    min_ = v;
    set(value_, true);
    // Needed even though set() redraws, because set() returns early when the value is unchanged
    // while its fraction has moved: value 5 in 0 to 10 sits at 0.5, and at 0.75 once the minimum
    // is -10.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) {
        Log::warning("Slider '" + name() + "': maximum NaN ignored");
        return;
    }
    max_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // Sorting the bounds permits a minimum above the maximum, which std::clamp does not accept.
    float c = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) {
        c = std::nearbyint(c);
    }
    return c;
}

void Slider::set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::warning("Slider '" + name() + "': value NaN ignored");
        return;
    }
    const float c = clampValue(v);
    // Compared after clamping, so pushing past an end that is already reached notifies nobody.
    if (c == value_) {
        return;
    }
    value_ = c;
    // Value and visuals are both updated before listeners run, so a listener that reads the slider
    // finds the new state.
    updateVisuals();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // Avoids 0 / 0. A reversed range needs no special case: from 10 to 0, value 2.5 gives -7.5 /
    // -10 = 0.75.
    if (min_ == max_) {
        return 0.0f;
    }
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) {
        Log::warning("Slider '" + name() + "': normalized value NaN ignored");
        return;
    }
    setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::setDirection(SliderDirection d) {
    direction_ = d;
    updateVisuals();
}

void Slider::setFillRect(RectTransform* rect) {
    fill_ = rect;
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
    handle_ = rect;
    updateVisuals();
}

void Slider::updateVisuals() {
    const int axis =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
    // With y down, "bottom to top" grows towards smaller y, as "right to left" does in x.
    const bool reversed =
        direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::BottomToTop;
    const float t = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other
        // axis are kept.
        lo[axis] = reversed ? 1.0f - t : 0.0f;
        hi[axis] = reversed ? 1.0f : t;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        // Both anchors meet in one point, so the handle's length along this axis is just its
        // sizeDelta.
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->setAnchors(lo, hi);
    }
}

// Inverse of updateVisuals. Anchors are fractions of the parent's rect, so the handle's parent,
// else the fill's, is the area to measure in.
void Slider::valueFromPointer(glm::vec2 screen) {
    SceneObject* area = nullptr;
    if (RectTransform* h = handle_.get(); h && h->transform().parent()) {
        area = &h->transform().parent()->sceneObject();
    } else if (RectTransform* f = fill_.get(); f && f->transform().parent()) {
        area = &f->transform().parent()->sceneObject();
    } else {
        area = &sceneObject();
    }
    const UiPlacement p = RectTransform::placementOf(*area);
    glm::vec2 local;
    const int axis =
        direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
    if (!p.screenToLocal(screen, local) || !(p.rectSize[axis] > 0.0f)) {
        return;
    }
    // With rectMin -100 and size 200, local 50 gives 0.75, which becomes 0.25 in a reversed
    // direction.
    float t = std::clamp((local[axis] - p.rectMin[axis]) / p.rectSize[axis], 0.0f, 1.0f);
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::BottomToTop) {
        t = 1.0f - t;
    }
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // Repeats the base's test, since the base returns nothing to say whether it took the press.
    if (eventData.button != MouseButton::Left || !isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    eventData.useDragThreshold = false;
    valueFromPointer(eventData.position);
}

// Checked on every move, as the slider may be switched off in the middle of a drag.
void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != MouseButton::Left || !isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    valueFromPointer(eventData.position);
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

} // namespace engine
