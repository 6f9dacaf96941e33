#pragma once

#include "Engine/UI/Graphic.h"
#include "Engine/UI/Sprite.h"

#include <cstdint>
#include <optional>

namespace engine {

enum class ImageType : std::uint8_t {
    Simple, // the sprite stretched over the rect
    Sliced, // 9-slice by the sprite's border
    Filled, // only the fillAmount part shows
};

// Radial360: a sweep clockwise from the top (12 o'clock).
enum class FillMethod : std::uint8_t { Radial360 };

// A sprite (or a plain rectangle without one) tinted by the colour.
class Image : public Graphic {
public:
    const Image* asImage() const override { return this; }

    const Sprite* sprite() const { return sprite_ ? &*sprite_ : nullptr; }
    void setSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Shown instead of sprite() while set (sprite-swap transitions use it).
    const Sprite* overrideSprite() const { return override_ ? &*override_ : nullptr; }
    void setOverrideSprite(std::optional<Sprite> sprite);
    // What is drawn: the override sprite, else the sprite, else nothing (a plain rect).
    const Sprite* activeSprite() const { return override_ ? &*override_ : sprite(); }

    ImageType type() const { return type_; }
    void setType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount); // clamped to 0..1
    // The amount to draw: fillAmount for Filled images, 1 otherwise.
    float drawnFill() const { return type_ == ImageType::Filled ? fillAmount_ : 1.0f; }

    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    // The part of `screenRect` the picture covers: all of it, or, with preserveAspect and a
    // sprite, the largest rect of the sprite's aspect placed inside it by the pivot.
    UiRect drawRect(const UiRect& screenRect) const;

private:
    std::optional<Sprite> sprite_;
    std::optional<Sprite> override_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

} // namespace engine
