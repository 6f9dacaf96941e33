#pragma once

namespace engine {

// Something with an opacity that fade tweens can drive: UI images, texts and canvas groups
// implement it beside being components, so `Tweens::fade(component, ...)` and the Fade kind of
// TweenAnimation find it with getComponent<IFadeable>().
class IFadeable {
public:
    virtual ~IFadeable() = default;
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;
};

} // namespace engine
