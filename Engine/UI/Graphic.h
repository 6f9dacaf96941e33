#pragma once

#include "Engine/Tween/IFadeable.h"

#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiElement.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

class Canvas;
class Image;
class Text;

// Base of everything a canvas draws (images, texts). The drawn colour is the authored colour
// times a transition tint (cross-faded on unscaled time by buttons and toggles) with the
// alpha of the enclosing canvas groups. raycastTarget elements catch pointers over their
// rect, whatever their alpha.
class Graphic : public UiElement, public IFadeable {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    const glm::vec4& colour() const { return colour_; }
    void setColour(const glm::vec4& colour);
    float alpha() const override { return colour_.a; }
    // Writes the colour's alpha (what fades of an image or text change).
    void setAlpha(float alpha) override;

    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on);

    // Moves the tint from its current value to `target` over `duration` seconds of unscaled
    // time; a duration of 0 or less sets it at once.
    void crossFadeColour(const glm::vec4& target, float duration);
    // The same for the tint's alpha only.
    void crossFadeAlpha(float target, float duration);
    glm::vec4 tint() const;
    const glm::vec4& tintTarget() const { return tintTo_; }
    // The tint has reached its target: tint() stays as it is until the next cross-fade.
    bool tintSettled() const;

    // colour × tint, alpha also times the enclosing canvas groups' alpha.
    glm::vec4 drawColour() const;

    // This graphic as the kind it is (the draw list tells images and texts apart by these).
    virtual const Image* asImage() const { return nullptr; }
    virtual const Text* asText() const { return nullptr; }

    RectTransform* rectTransform() const { return getComponent<RectTransform>(); }
    UiPlacement placement() const { return RectTransform::placementOf(sceneObject()); }
    Canvas* canvas() const { return placement().canvas; }

protected:
    Graphic() = default;
    explicit Graphic(const glm::vec4& colour) : colour_(colour) {}

private:
    friend class UiSystem;

    double now() const;
    void changed();

    glm::vec4 colour_{1.0f};
    bool raycastTarget_ = true;
    glm::vec4 tintFrom_{1.0f};
    glm::vec4 tintTo_{1.0f};
    double tintStart_ = 0.0;
    float tintDuration_ = 0.0f;
    std::uint32_t uiItem_ = ~0u; // its item in the UiSystem's draw list (checked there)
};

} // namespace engine
