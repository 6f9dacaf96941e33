#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/UiEvent.h"

#include <cstdint>

namespace engine {

class RectTransform;

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

// A value between minValue and maxValue, shown by stretching the fill rect's anchors and
// moving the handle's anchors along the direction. A press or drag sets the value from where
// the pointer is in the handle's parent rect (else the fill's parent, else its own rect).
// The value is always clamped to the range (a range given upside down is read the right way
// round) and rounded to the nearest integer (halves to even) with wholeNumbers.
class Slider : public Selectable, public IDragHandler {
public:
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    // Runs onValueChanged when the (clamped) value changes. NaN is logged and ignored.
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // The value as 0..1 across the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);
    RectTransform* fillRect() const { return fill_.get(); }
    void setFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_.get(); }
    void setHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void onEnable() override;

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void updateVisuals();
    void valueFromPointer(glm::vec2 screen);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    WeakRef<RectTransform> fill_;
    WeakRef<RectTransform> handle_;
};

} // namespace engine
